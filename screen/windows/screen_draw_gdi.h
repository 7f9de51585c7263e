// A whole score screen drawn with GDI into a picture, at its own size or stretched to a tile: what
// a screen shows, for anything that wants it as a picture (the server's preview of every screen).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "dib_picture.h"
#include "screen_layers_gdi.h"
#include "screen_state.h"

namespace win {

// The font colours of the three labels.
struct LabelColours {
  COLORREF unit_name = RGB(0, 0, 0);
  COLORREF score = RGB(0, 0, 0);
  COLORREF score_alone = RGB(0, 0, 0);
};

// A received caption (GBK bytes) as the text drawn: code page 936 named, never the system's guessed.
std::wstring CaptionText(std::string_view gbk);

// The whole screen as the score window shows it, at the state's screen size, the logo centred in
// its picture's proportions. Empty when no picture of that size can be made.
DibPicture DrawScreen(const screen::ScreenState& state, ScreenLayers& pictures, const LabelColours& colours);

// The whole screen drawn at its own size, then stretched smoothly to tile_width x tile_height.
DibPicture DrawTile(const screen::ScreenState& state, ScreenLayers& pictures, const LabelColours& colours,
                    int tile_width, int tile_height);

// True when the screen has to shrink the label's caption to show it whole.
bool CaptionShrinks(const screen::LabelState& label, int screen_width);

}  // namespace win
