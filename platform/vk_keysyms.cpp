#include "vk_keysyms.h"

namespace platform {
namespace {

// Keysym values are fixed by the X protocol's keysym encoding; written out here so that this
// table needs no X headers and serves the Windows-free builds of every deliverable.
struct Entry {
  std::uint16_t vk;
  unsigned long keysym;
};

constexpr Entry kTable[] = {
    {0x08, 0xff08},  // BackSpace
    {0x09, 0xff09},  // Tab
    {0x0C, 0xff0b},  // Clear
    {0x0D, 0xff0d},  // Return
    {0x10, 0xffe1},  // Shift: the left one, as the generic code means
    {0x11, 0xffe3},  // Control
    {0x12, 0xffe9},  // Alt
    {0x13, 0xff13},  // Pause
    {0x14, 0xffe5},  // Caps_Lock
    {0x1B, 0xff1b},  // Escape
    {0x20, 0x0020},  // space
    {0x21, 0xff55},  // Prior (PgUp)
    {0x22, 0xff56},  // Next (PgDn)
    {0x23, 0xff57},  // End
    {0x24, 0xff50},  // Home
    {0x25, 0xff51},  // Left
    {0x26, 0xff52},  // Up
    {0x27, 0xff53},  // Right
    {0x28, 0xff54},  // Down
    {0x2C, 0xff61},  // Print
    {0x2D, 0xff63},  // Insert
    {0x2E, 0xffff},  // Delete
    {0x5B, 0xffeb},  // Super_L
    {0x5C, 0xffec},  // Super_R
    {0x5D, 0xff67},  // Menu
    {0x6A, 0xffaa},  // KP_Multiply
    {0x6B, 0xffab},  // KP_Add
    {0x6C, 0xffac},  // KP_Separator
    {0x6D, 0xffad},  // KP_Subtract
    {0x6E, 0xffae},  // KP_Decimal
    {0x6F, 0xffaf},  // KP_Divide
    {0x90, 0xff7f},  // Num_Lock
    {0x91, 0xff14},  // Scroll_Lock
    {0xA0, 0xffe1},  // Shift_L
    {0xA1, 0xffe2},  // Shift_R
    {0xA2, 0xffe3},  // Control_L
    {0xA3, 0xffe4},  // Control_R
    {0xA4, 0xffe9},  // Alt_L
    {0xA5, 0xffea},  // Alt_R
    {0xBA, 0x003b},  // semicolon
    {0xBB, 0x003d},  // equal
    {0xBC, 0x002c},  // comma
    {0xBD, 0x002d},  // minus
    {0xBE, 0x002e},  // period
    {0xBF, 0x002f},  // slash
    {0xC0, 0x0060},  // grave
    {0xDB, 0x005b},  // bracketleft
    {0xDC, 0x005c},  // backslash
    {0xDD, 0x005d},  // bracketright
    {0xDE, 0x0027},  // apostrophe
};

}  // namespace

unsigned long KeysymOfVirtualKey(std::uint16_t vk) {
  if (vk >= '0' && vk <= '9') return vk;                      // digits of the main keyboard
  if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 'a';          // letters: the unshifted keysym
  if (vk >= 0x60 && vk <= 0x69) return 0xffb0 + (vk - 0x60);  // KP_0 .. KP_9
  if (vk >= 0x70 && vk <= 0x87) return 0xffbe + (vk - 0x70);  // F1 .. F24
  for (const Entry& entry : kTable)
    if (entry.vk == vk) return entry.keysym;
  return 0;
}

}  // namespace platform
