// System-wide hotkeys: the one thing a program outside ours can press to drive the server and
// the screens. A window names each hotkey by an atom made from a hotkey name, registers a key
// combination under it, and is told the atom when the combination is pressed anywhere.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

using HotKeyAtom = std::uint32_t;  // a 16-bit atom, zero-extended

// The atom of a hotkey name: the same name gives the same atom in every process of the session.
HotKeyAtom AddHotKeyAtom(const std::string& name);

// One per window. Destroying the registrar releases whatever it still holds.
class HotKeyRegistrar {
 public:
  using Handler = std::function<void(HotKeyAtom)>;
  virtual ~HotKeyRegistrar() = default;
  // `modifiers` is the mask of shortcut::kModAlt/kModControl/kModShift; `vk` a Windows virtual key.
  // False when the combination cannot be had (another program holds it, or it names no key): it
  // then never arrives.
  virtual bool Register(HotKeyAtom atom, std::uint16_t modifiers, std::uint16_t vk) = 0;
  virtual void Unregister(HotKeyAtom atom) = 0;
};

// `on_hotkey` runs on the GUI thread with the atom of the pressed hotkey. Without a display
// (offscreen) the registrar does nothing. Installs the layout's key names (layout_key_names.h) for
// the shortcut texts parsed after it.
std::unique_ptr<HotKeyRegistrar> CreateHotKeyRegistrar(HotKeyRegistrar::Handler on_hotkey);

// A program's hotkey as its texts give it: the combination of `shortcut_text` (in the shortcut
// notation) registered under the atom of `hotkey_name`, which it returns. A text outside the
// notation registers key 0 with no modifiers, which never arrives. `held` tells whether the
// combination was had.
HotKeyAtom RegisterShortCut(HotKeyRegistrar& registrar, const std::string& shortcut_text,
                            const std::string& hotkey_name, bool* held = nullptr);

}  // namespace platform
