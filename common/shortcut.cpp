/*
 * Converts menu-shortcut text into the packed ShortCut value, and that value into a hotkey key and
 * modifier mask. A key's name comes first from the fixed table in FixedName, and otherwise from
 * the provider whose pointer SetKeyNameProvider stores for KeyName and ShortCutFromText to share.
 * ShortCutFromText strips modifier prefixes without regard to ASCII case, then looks for the
 * lowest code from 8 to 255 whose name matches what is left. SplitShortCut unpacks the bits, and
 * ShortCutToHotKey builds on it to produce the registration's mask.
 */
#include "shortcut.h"

#include <string>

namespace shortcut {
namespace {

// Only the pointer is kept, so a provider must stay alive for as long as it is installed.
const KeyNameProvider* g_provider = nullptr;

// Only ASCII letters fold: texts are GBK bytes, and a locale-aware toupper could turn a byte of
// a double-byte character into another (the programs run under the user's locale).
char AsciiUpper(char c) {
  // For example, 'q' becomes 'Q'. A byte such as 0xA1 falls outside 'a'..'z' however char is
  // signed, so it passes through unchanged.
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Texts of different lengths never match. Otherwise "ctrl+" matches "Ctrl+", but non-letter bytes
// must be equal.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// On a match, text is advanced past the prefix ("ctrl+Q" with "Ctrl+" leaves "Q"). On a mismatch,
// text is left untouched, so the caller can try another prefix.
bool TakePrefix(std::string_view& text, std::string_view prefix) {
  if (text.size() < prefix.size() || !EqualNoCase(text.substr(0, prefix.size()), prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

std::optional<std::string> FixedName(std::uint16_t vk) {
  switch (vk) {
    case 8:
      return "BkSp";
    case 9:
      return "Tab";
    case 13:
      return "Enter";
    case 27:
      return "Esc";
    case 32:
      return "Space";
    case 33:
      return "PgUp";
    case 34:
      return "PgDn";
    case 35:
      return "End";
    case 36:
      return "Home";
    case 37:
      return "Left";
    case 38:
      return "Up";
    case 39:
      return "Right";
    case 40:
      return "Down";
    case 45:
      return "Ins";
    case 46:
      return "Del";
    default:
      break;
  }
  if (vk >= '0' && vk <= '9') return std::string(1, static_cast<char>(vk));
  if (vk >= 'A' && vk <= 'Z') return std::string(1, static_cast<char>(vk));
  // Codes 96-105 are named like the main digits: 101 gives '0' + 5, which is "5".
  if (vk >= 96 && vk <= 105) return std::string(1, static_cast<char>('0' + vk - 96));
  // 112-111 = 1 and 135-111 = 24, so this range names F1 to F24.
  if (vk >= 112 && vk <= 135) {
    std::string name(1, 'F');  // appended, not "F" + ...: g++ 12 warns falsely on that at -O3
    name += std::to_string(vk - 111);
    return name;
  }
  return std::nullopt;
}

bool InFixedTable(std::uint16_t vk) {
  return FixedName(vk).has_value();
}

}  // namespace

void SetKeyNameProvider(const KeyNameProvider* provider) {
  g_provider = provider;
}

// The fixed table is checked first, so a provider cannot rename a key that the table already
// names.
std::optional<std::string> KeyName(std::uint16_t vk) {
  if (auto name = FixedName(vk)) return name;
  if (g_provider) return g_provider->NameOf(vk);
  return std::nullopt;
}

ShortCut ShortCutFromText(std::string_view text) {
  ShortCut modifiers = 0;
  // Prefixes may come in any order and may repeat. "Ctrl+^A" sets the Ctrl bit only once.
  for (;;) {
    if (TakePrefix(text, "Shift+"))
      modifiers |= kShiftBit;
    else if (TakePrefix(text, "^") || TakePrefix(text, "Ctrl+"))
      modifiers |= kCtrlBit;
    else if (TakePrefix(text, "Alt+"))
      modifiers |= kAltBit;
    else
      break;
  }
  // Text made only of modifiers, such as "Ctrl+", is refused the same way as empty text.
  if (text.empty()) return 0;
  // Codes from 8 upward, first match wins: the main keyboard's digits (48-57) come before the
  // numeric pad's (96-105), which carry the same names.
  for (std::uint32_t vk = 8; vk <= 255; ++vk) {
    const auto code = static_cast<std::uint16_t>(vk);
    const std::optional<std::string> name =
        InFixedTable(code) ? FixedName(code) : (g_provider ? g_provider->NameOf(code) : std::nullopt);
    if (name && EqualNoCase(*name, text)) return static_cast<ShortCut>(modifiers | code);
  }
  return 0;
}

// For 0x4051, key gets the low 13 bits (0x51) and only ctrl is set.
void SplitShortCut(ShortCut value, std::uint16_t& key, Modifiers& modifiers) {
  key = value & kKeyMask;
  modifiers.shift = (value & kShiftBit) != 0;
  modifiers.ctrl = (value & kCtrlBit) != 0;
  modifiers.alt = (value & kAltBit) != 0;
}

// 0xA070 (Alt and Shift with key 0x70) gives key 0x70 and the mask kModAlt | kModShift = 5.
void ShortCutToHotKey(ShortCut value, std::uint16_t& modifiers, std::uint16_t& key) {
  Modifiers set;
  SplitShortCut(value, key, set);
  modifiers = 0;
  if (set.shift) modifiers |= kModShift;
  if (set.ctrl) modifiers |= kModControl;
  if (set.alt) modifiers |= kModAlt;
}

}  // namespace shortcut
