// Key synthesis on X11 through the XTest extension. Virtual keys become keycodes through the one
// VK-to-keysym table that the hotkey grabs use too, so a combination pressed here is exactly the
// one that a grab made from the same shortcut text waits for.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "key_sink.h"
#include "x11_keyboard_map.h"

namespace platform {
namespace {

// Under the evdev numbering of X keycodes, a key's keycode is its scan code plus 8.
constexpr unsigned kKeycodeOffset = 8;

class XTestKeySink final : public KeySink {
 public:
  explicit XTestKeySink(Display* display) : display_(display), keys_(ReadKeyboardMap(display)) {}
  ~XTestKeySink() override {
    XSync(display_, False);
    XCloseDisplay(display_);
  }
  XTestKeySink(const XTestKeySink&) = delete;
  XTestKeySink& operator=(const XTestKeySink&) = delete;

  std::uint32_t MapVirtualKey(std::uint32_t code) override {
    const unsigned keycode = code > 0xFFFF ? 0 : keys_.KeycodeOfVirtualKey(static_cast<std::uint16_t>(code));
    return keycode >= kKeycodeOffset ? keycode - kKeycodeOffset : 0;
  }

  void KeyEvent(std::uint8_t vk, std::uint8_t /*scan*/, std::uint32_t flags) override {
    const unsigned keycode = keys_.KeycodeOfVirtualKey(vk);
    if (keycode == 0) return;  // the display has no such key: nothing to press
    XTestFakeKeyEvent(display_, keycode, (flags & kKeyEventKeyUp) ? False : True, CurrentTime);
  }

 private:
  Display* display_;
  X11KeyboardMap keys_;
};

}  // namespace

std::unique_ptr<KeySink> OpenSystemKeySink() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
    XCloseDisplay(display);
    return nullptr;
  }
  return std::make_unique<XTestKeySink>(display);
}

}  // namespace platform
