// Where the built-in pictures put what text must keep clear of: the inside of the score pictures'
// rounded panel and the built-in logo's name plate and corner marks, on a screen of any size.
#pragma once

#include <optional>
#include <vector>

#include "label_geometry.h"
#include "logo_geometry.h"

namespace screen {

// The inside of the built-in score pictures' panel (within its rim), stretched over a screen of
// W x H. A text box lies within the panel when it lies within one of the two rectangles: one
// clear of the rounded corners across, the other clear of them down.
std::vector<Rect> BuiltInPanel(int screen_width, int screen_height);

// The opaque parts of the built-in logo lying at `logo`: the name plate on its top edge and its
// four corner marks, each widened to whole pixels and a pixel of smoothing.
std::vector<Rect> BuiltInLogoMarks(const Rect& logo);

// What the labels' text keeps clear of on a screen of W x H: the built-in panel when the score
// pictures are the built-in ones (otherwise the screen), and the built-in logo's marks where it
// lies. A hall's own pictures ask nothing: they are the hall's choice.
Clearance BuiltInClearance(int screen_width, int screen_height, bool built_in_panel,
                           std::optional<Rect> built_in_logo);

}  // namespace screen
