// Names of the keys outside the shortcut notation's fixed table ("Ctrl+;"), as the system's
// keyboard layout gives them. Windows only: elsewhere such keys have no name.
#pragma once

#include "shortcut.h"

namespace publics {

const shortcut::KeyNameProvider& LayoutKeyNames();

}  // namespace publics
