// Windows virtual-key codes (the shortcut notation's key codes) and their X11 keysyms: the one
// table that both the hotkey grabs and the key synthesis use.
#pragma once

#include <cstdint>

namespace platform {

// The X keysym of `vk`, or 0 when the key has none.
unsigned long KeysymOfVirtualKey(std::uint16_t vk);

}  // namespace platform
