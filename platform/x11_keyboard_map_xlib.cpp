// Reading a display's keyboard mapping through Xlib, for the backends that hold an Xlib connection.
#include <X11/Xlib.h>

#include "x11_keyboard_map.h"

namespace platform {

X11KeyboardMap ReadKeyboardMap(Display* display) {
  int min_keycode = 0, max_keycode = 0, per_keycode = 0;
  XDisplayKeycodes(display, &min_keycode, &max_keycode);
  KeySym* syms = XGetKeyboardMapping(display, static_cast<KeyCode>(min_keycode),
                                     max_keycode - min_keycode + 1, &per_keycode);
  if (syms == nullptr) return {};
  const auto count = static_cast<std::size_t>(max_keycode - min_keycode + 1) * per_keycode;
  X11KeyboardMap map(static_cast<unsigned>(min_keycode), static_cast<std::size_t>(per_keycode),
                     std::vector<std::uint32_t>(syms, syms + count));
  XFree(syms);
  return map;
}

}  // namespace platform
