// The tray icons of the Windows server, drawn with GDI as the Linux window draws its own: a
// small screen with bars, in the two colours that the tray alternates between.
#pragma once

#include <windows.h>

#include <vector>

namespace win {

// Two 16 x 16 icons; index 1 is the one shown while stopped. The caller owns them.
std::vector<HICON> TrayPictures();

}  // namespace win
