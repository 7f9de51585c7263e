// Registering a hotkey from its two texts, the same way in every program and on every system.
#include "hotkeys.h"
#include "shortcut.h"

namespace platform {

HotKeyAtom RegisterShortCut(HotKeyRegistrar& registrar, const std::string& shortcut_text,
                            const std::string& hotkey_name, bool* held) {
  std::uint16_t modifiers = 0;
  std::uint16_t key = 0;
  shortcut::ShortCutToHotKey(shortcut::ShortCutFromText(shortcut_text), modifiers, key);
  const HotKeyAtom atom = AddHotKeyAtom(hotkey_name);
  const bool had = registrar.Register(atom, modifiers, key);
  if (held != nullptr) *held = had;
  return atom;
}

}  // namespace platform
