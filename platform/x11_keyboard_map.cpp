// The keyboard-mapping rules of the X11 backends.
#include "x11_keyboard_map.h"

#include <utility>

#include "vk_keysyms.h"

namespace platform {

X11KeyboardMap::X11KeyboardMap(unsigned min_keycode, std::size_t per_keycode,
                               std::vector<std::uint32_t> keysyms)
    : min_keycode_(min_keycode), per_keycode_(per_keycode), keysyms_(std::move(keysyms)) {}

unsigned X11KeyboardMap::KeycodeOf(std::uint32_t keysym) const {
  if (keysym == 0 || per_keycode_ == 0) return 0;
  for (std::size_t i = 0; i < keysyms_.size(); ++i)
    if (keysyms_[i] == keysym) return min_keycode_ + static_cast<unsigned>(i / per_keycode_);
  return 0;
}

bool X11KeyboardMap::HasKeysym(unsigned keycode, std::uint32_t keysym) const {
  if (keycode < min_keycode_ || per_keycode_ == 0) return false;
  const std::size_t first = static_cast<std::size_t>(keycode - min_keycode_) * per_keycode_;
  for (std::size_t i = first; i < first + per_keycode_ && i < keysyms_.size(); ++i)
    if (keysyms_[i] == keysym) return true;
  return false;
}

unsigned X11KeyboardMap::KeycodeOfVirtualKey(std::uint16_t vk) const {
  return KeycodeOf(static_cast<std::uint32_t>(KeysymOfVirtualKey(vk)));
}

std::optional<std::string> X11KeyboardMap::KeyNameOf(std::uint16_t vk) const {
  const unsigned keycode = KeycodeOfVirtualKey(vk);
  if (keycode == 0) return std::nullopt;
  const std::size_t first = static_cast<std::size_t>(keycode - min_keycode_) * per_keycode_;
  const std::uint32_t base = keysyms_[first];
  // Latin-1 keysyms are the characters themselves; only ASCII is the same byte in GBK.
  if (base < 0x21 || base > 0x7e) return std::nullopt;
  char name = static_cast<char>(base);
  if (name >= 'a' && name <= 'z') name = static_cast<char>(name - 'a' + 'A');
  return std::string(1, name);
}

}  // namespace platform
