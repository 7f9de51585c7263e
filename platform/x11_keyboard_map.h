// An X server's keyboard mapping (keysyms per keycode) and what our X11 backends ask of it: the
// key a virtual key lands on, and the name the layout gives that key. Qt-free and X-free, so the
// hotkey grabs (xcb), the key synthesis (Xlib) and the tests share one rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;  // Xlib's Display

namespace platform {

class X11KeyboardMap {
 public:
  X11KeyboardMap() = default;
  // `keysyms` holds `per_keycode` columns for each keycode from `min_keycode` on, as
  // GetKeyboardMapping returns them.
  X11KeyboardMap(unsigned min_keycode, std::size_t per_keycode, std::vector<std::uint32_t> keysyms);

  // The first keycode that carries `keysym` in any column; 0 when none does.
  unsigned KeycodeOf(std::uint32_t keysym) const;
  bool HasKeysym(unsigned keycode, std::uint32_t keysym) const;

  // The key that virtual key `vk` presses: the first keycode carrying its keysym (vk_keysyms),
  // so that a grab and a synthesized press made from the same text meet on the same key.
  unsigned KeycodeOfVirtualKey(std::uint16_t vk) const;

  // The layout's name of the key `vk` presses, as Windows names a key by its scan code: the
  // character of the key's unshifted keysym, letters in upper case. nullopt when the layout has
  // no such key or its unshifted keysym is not a printable ASCII character.
  std::optional<std::string> KeyNameOf(std::uint16_t vk) const;

 private:
  unsigned min_keycode_ = 0;
  std::size_t per_keycode_ = 0;
  std::vector<std::uint32_t> keysyms_;
};

// The current mapping of an open Xlib display; empty when the server gives none.
X11KeyboardMap ReadKeyboardMap(_XDisplay* display);

}  // namespace platform
