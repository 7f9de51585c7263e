// The one face every window of the Win32 programs writes its texts in.
#pragma once

#include <windows.h>

namespace win {

// "宋体", the face the windows' Chinese texts are laid out for, `pixel_height` pixels high (12 at
// 96 DPI; a window that scales to the screen passes its scaled height). The caller owns the font
// and deletes it with its window.
inline HFONT CreateWindowFont(int weight = FW_NORMAL, int pixel_height = 12) {
  return CreateFontW(-pixel_height, 0, 0, 0, weight, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"\u5B8B\u4F53");
}

}  // namespace win
