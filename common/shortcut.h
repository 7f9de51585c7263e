// The menu-shortcut notation ("Ctrl+Alt+F5", "^Q", "Shift+Del") and its translation into the
// key and modifier mask that a global hotkey registration takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shortcut {

using ShortCut = std::uint16_t;  // bits 0-12 virtual key, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt

constexpr ShortCut kShiftBit = 0x2000;
constexpr ShortCut kCtrlBit = 0x4000;
constexpr ShortCut kAltBit = 0x8000;
constexpr ShortCut kKeyMask = 0x1FFF;

// Hotkey modifier mask bits, as the registration takes them.
constexpr std::uint16_t kModAlt = 1;
constexpr std::uint16_t kModControl = 2;
constexpr std::uint16_t kModShift = 4;

// Windows virtual-key codes of the modifiers; the key-sending library presses these.
constexpr std::uint16_t kVkShift = 0x10;
constexpr std::uint16_t kVkControl = 0x11;
constexpr std::uint16_t kVkMenu = 0x12;

// Names of keys outside the fixed table come from the keyboard layout. The platform layer
// installs a provider; without one such keys have no name (and are never matched).
class KeyNameProvider {
 public:
  virtual ~KeyNameProvider() = default;
  // The layout's name of virtual key `vk`, or nullopt when the key has no scan code.
  virtual std::optional<std::string> NameOf(std::uint16_t vk) const = 0;
};
void SetKeyNameProvider(const KeyNameProvider* provider);  // nullptr: none

// The name of a key code: the fixed table, else the provider's.
std::optional<std::string> KeyName(std::uint16_t vk);

// 0 when the text is not in the notation.
ShortCut ShortCutFromText(std::string_view text);

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

void SplitShortCut(ShortCut value, std::uint16_t& key, Modifiers& modifiers);

// The shortcut value first, then the hotkey modifier mask and the virtual key as results.
void ShortCutToHotKey(ShortCut value, std::uint16_t& modifiers, std::uint16_t& key);

}  // namespace shortcut
