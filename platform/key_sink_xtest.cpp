// Key synthesis on X11 through the XTest extension. Virtual keys become keycodes through the one
// VK-to-keysym table that the hotkey grabs use too, so a combination pressed here is exactly the
// one that a grab made from the same shortcut text waits for.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <vector>

#include "key_sink.h"
#include "vk_keysyms.h"

namespace platform {
namespace {

// Under the evdev numbering of X keycodes, a key's keycode is its scan code plus 8.
constexpr unsigned kKeycodeOffset = 8;

class XTestKeySink final : public KeySink {
 public:
  explicit XTestKeySink(Display* display) : display_(display) { ReadKeyboardMapping(); }
  ~XTestKeySink() override {
    XSync(display_, False);
    XCloseDisplay(display_);
  }
  XTestKeySink(const XTestKeySink&) = delete;
  XTestKeySink& operator=(const XTestKeySink&) = delete;

  std::uint32_t MapVirtualKey(std::uint32_t code) override {
    const unsigned keycode = KeycodeOf(code);
    return keycode >= kKeycodeOffset ? keycode - kKeycodeOffset : 0;
  }

  void KeyEvent(std::uint8_t vk, std::uint8_t /*scan*/, std::uint32_t flags) override {
    const unsigned keycode = KeycodeOf(vk);
    if (keycode == 0) return;  // the display has no such key: nothing to press
    XTestFakeKeyEvent(display_, keycode, (flags & kKeyEventKeyUp) ? False : True, CurrentTime);
  }

 private:
  void ReadKeyboardMapping() {
    int max_keycode = 0;
    XDisplayKeycodes(display_, &min_keycode_, &max_keycode);
    int per_keycode = 0;
    KeySym* syms = XGetKeyboardMapping(display_, static_cast<KeyCode>(min_keycode_),
                                       max_keycode - min_keycode_ + 1, &per_keycode);
    if (syms == nullptr) return;
    keysyms_.assign(syms, syms + (max_keycode - min_keycode_ + 1) * per_keycode);
    per_keycode_ = static_cast<std::size_t>(per_keycode);
    XFree(syms);
  }

  // The first keycode that carries the key's keysym in any column, 0 when none does: the rule
  // by which the hotkey grabs choose their keycode, so that both sides meet on the same key.
  unsigned KeycodeOf(std::uint32_t code) const {
    if (code > 0xFFFF || per_keycode_ == 0) return 0;
    const unsigned long keysym = KeysymOfVirtualKey(static_cast<std::uint16_t>(code));
    if (keysym == 0) return 0;
    for (std::size_t i = 0; i < keysyms_.size(); ++i)
      if (keysyms_[i] == keysym)
        return static_cast<unsigned>(min_keycode_) + static_cast<unsigned>(i / per_keycode_);
    return 0;
  }

  Display* display_;
  int min_keycode_ = 0;
  std::size_t per_keycode_ = 0;
  std::vector<KeySym> keysyms_;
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
