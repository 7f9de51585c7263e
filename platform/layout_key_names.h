// Names of the keys outside the shortcut notation's fixed table ("Ctrl+;"), as the system's
// keyboard layout gives them: what both the hotkey registration and SendKey parse key texts with.
#pragma once

#include "shortcut.h"

namespace platform {

// The provider to install with shortcut::SetKeyNameProvider. Without a keyboard to ask (on X11:
// no display reachable) it names no key.
const shortcut::KeyNameProvider& LayoutKeyNames();

}  // namespace platform
