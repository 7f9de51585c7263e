// Where a page draws a screen of its own size: the labels' boxes and fitting stretches and the
// logo, from the screens' own geometry, as JSON for the page's script.
#pragma once

#include <string>

namespace web {

// The largest side a page may ask for; larger or smaller sizes are refused.
inline constexpr int kMaxPageSide = 16384;

// `width` and `height` in pixels, 1 to kMaxPageSide. Labels: left, top, width, height, the font's
// cell height in pixels, and the stretches [low, high] where the centred text keeps its height
// ("whole") or must lie once shrunk ("shrunk"). "clear": the rectangles [left, top, width,
// height] that the labels' ink lies within one of ("panel", none: anywhere) and under none of
// ("covers"): the built-in score pictures' panel and the built-in logo's marks, when the page
// shows those pictures.
std::string LayoutJson(int width, int height, bool built_in_score_pictures = true, bool built_in_logo = true);

}  // namespace web
