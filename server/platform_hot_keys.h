// The server's system-wide hotkeys over the platform's registrar, the same for both windows.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/hotkeys.h"
#include "server_session.h"

namespace server {

class PlatformHotKeys : public ServerHotKeys {
 public:
  // `on_press` runs on the GUI thread with the atom pressed; a window passes it already wrapped
  // in its own handler guard, so that nothing thrown reaches the toolkit.
  explicit PlatformHotKeys(std::function<void(platform::HotKeyAtom)> on_press);

  HotKeyRegistration RegisterHotKey(const std::string& shortcut_text, const std::string& name) override;
  void UnregisterHotKey(platform::HotKeyAtom atom) override;

 private:
  std::function<void(platform::HotKeyAtom)> on_press_;
  // None until the first registration.
  std::unique_ptr<platform::HotKeyRegistrar> registrar_;
};

}  // namespace server
