// Key names on X11: the current keyboard mapping of the display, read afresh at most once a
// second, so that one text parse sees one layout and a layout switch is seen soon after.
#include <X11/Xlib.h>

#include <chrono>
#include <mutex>
#include <optional>

#include "layout_key_names.h"
#include "x11_keyboard_map.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

X11KeyboardMap ReadDisplayKeyboardMap() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return {};
  X11KeyboardMap map = ReadKeyboardMap(display);
  XCloseDisplay(display);
  return map;
}

class X11LayoutKeyNames final : public shortcut::KeyNameProvider {
 public:
  std::optional<std::string> NameOf(std::uint16_t vk) const override {
    // SendKey may be called from any thread of its host.
    const std::lock_guard lock(mutex_);
    const Clock::time_point now = Clock::now();
    if (!read_at_ || now - *read_at_ > std::chrono::seconds(1)) {
      map_ = ReadDisplayKeyboardMap();
      read_at_ = now;
    }
    return map_.KeyNameOf(vk);
  }

 private:
  mutable std::mutex mutex_;
  mutable std::optional<Clock::time_point> read_at_;
  mutable X11KeyboardMap map_;
};

}  // namespace

const shortcut::KeyNameProvider& LayoutKeyNames() {
  static const X11LayoutKeyNames names;
  return names;
}

}  // namespace platform
