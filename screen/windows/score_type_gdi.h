// The score labels' type on Windows: the bold Hei face at a font height, the size at which a
// label's text shows whole on the screen, and the part of a label that its text covers.
#pragma once

#include <windows.h>

#include <string_view>

#include "label_geometry.h"

namespace win {

// How the labels lay out their text: centred, at the top, tabs expanded, "&" drawn as it stands;
// lines break only where the text breaks them.
constexpr UINT kCaptionFormat = DT_CENTER | DT_TOP | DT_NOPREFIX | DT_EXPANDTABS;

// The bold Hei face ("黑体", GB2312) with the given font height (Windows convention: positive is
// the cell height, negative the character height). The caller deletes it.
HFONT CreateScoreFont(int font_height);

// The font height at which a label designed with `font_height`, lying at `label` (window
// coordinates) in a window `screen_width` wide, paints `text`: the designed one when the text
// shows whole, else the largest that keeps it on the screen with a margin. `dc` measures.
int FittedFontHeight(HDC dc, std::wstring_view text, int font_height, const RECT& label, int screen_width);

// Where `text` is painted by a label designed with `font_height` lying at `label` on a screen
// `screen_width` wide: at the designed height where it shows whole and keeps `clearance`,
// otherwise smaller, and dropped below the label's top as far as it must to keep clear.
screen::PlacedText PlaceCaption(HDC dc, std::wstring_view text, int font_height, const RECT& label,
                                int screen_width, const screen::Clearance& clearance);

// The part of `label` that `text` painted at `font_height` covers, with room for ink beyond the
// glyphs' advances; empty for an empty text.
RECT TextArea(HDC dc, std::wstring_view text, int font_height, const RECT& label);

// Paints `text` in `label` (clipped to it) at `font_height` in `colour` (a COLORREF), only its ink.
void PaintCaption(HDC dc, std::wstring_view text, int font_height, const RECT& label, COLORREF colour);

}  // namespace win
