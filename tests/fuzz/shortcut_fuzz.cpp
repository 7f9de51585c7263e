// The shortcut notation: any text gives 0 or a value whose key has a name, the value's own
// spelling reads back to it, and the hotkey mask never holds the Windows key.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "shortcut.h"

namespace {

// Spells a shortcut value in the notation, with its modifiers in one fixed order.
std::string Spell(shortcut::ShortCut value) {
  std::uint16_t key = 0;
  shortcut::Modifiers modifiers;
  shortcut::SplitShortCut(value, key, modifiers);
  std::string text;
  if (modifiers.shift) text += "Shift+";
  if (modifiers.ctrl) text += "Ctrl+";
  if (modifiers.alt) text += "Alt+";
  const std::optional<std::string> name = shortcut::KeyName(key);
  FUZZ_CHECK(name.has_value());
  return text + *name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const shortcut::ShortCut value = shortcut::ShortCutFromText(text);

  std::uint16_t mask = 0;
  std::uint16_t key = 0;
  shortcut::ShortCutToHotKey(value, mask, key);
  FUZZ_CHECK(mask <= 7);
  FUZZ_CHECK(key == (value & shortcut::kKeyMask));
  if (value == 0) return 0;

  FUZZ_CHECK(key >= 8 && key <= 255);
  const std::string spelled = Spell(value);
  // Digits name the main keyboard's keys, never the numeric pad's.
  FUZZ_CHECK(!(key >= 96 && key <= 105));
  FUZZ_CHECK(shortcut::ShortCutFromText(spelled) == value);
  return 0;
}
