// The logo over the score window: half the screen wide (no taller than the screen), in the
// picture's proportions, centred, and dragged with the left button without leaving the screen.
#pragma once

namespace screen {

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The built-in logo picture's own size; the control keeps the proportions of the picture it shows
// (a logo file beside the program may have others).
constexpr int kLogoPictureWidth = 515;
constexpr int kLogoPictureHeight = 193;

Rect CentredLogo(int screen_width, int screen_height, int picture_width = kLogoPictureWidth,
                 int picture_height = kLogoPictureHeight);

// A coordinate moved by `delta`, kept within 0 .. screen_extent - logo_extent. The lower bound
// is tested first, so a logo larger than the screen sits at 0.
int PlaceWithinScreen(int position, int delta, int logo_extent, int screen_extent);

}  // namespace screen
