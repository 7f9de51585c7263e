// The server's hotkeys: a registrar made on first use, shortcuts registered by their texts.
#include "server/platform_hot_keys.h"

#include <utility>

namespace server {

PlatformHotKeys::PlatformHotKeys(std::function<void(platform::HotKeyAtom)> on_press)
    : on_press_(std::move(on_press)) {}

HotKeyRegistration PlatformHotKeys::RegisterHotKey(const std::string& shortcut_text,
                                                   const std::string& name) {
  if (!registrar_)
    registrar_ = platform::CreateHotKeyRegistrar([this](platform::HotKeyAtom atom) { on_press_(atom); });
  HotKeyRegistration registration;
  registration.atom = platform::RegisterShortCut(*registrar_, shortcut_text, name, &registration.held);
  return registration;
}

void PlatformHotKeys::UnregisterHotKey(platform::HotKeyAtom atom) {
  if (registrar_) registrar_->Unregister(atom);
}

}  // namespace server
