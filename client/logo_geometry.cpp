/*
 * Places the logo: half the screen wide, centred, and kept inside the screen while it is dragged,
 * one axis at a time.
 */
#include "logo_geometry.h"

namespace client {

Rect CentredLogo(int screen_width, int screen_height) {
  Rect logo;
  logo.width = screen_width / 2;
  // Keeps the picture's proportions, multiplying before dividing so that integer division loses
  // less.
  logo.height = logo.width * kLogoPictureHeight / kLogoPictureWidth;
  logo.left = screen_width / 2 - logo.width / 2;
  logo.top = screen_height / 2 - logo.height / 2;
  return logo;
}

int PlaceWithinScreen(int position, int delta, int logo_extent, int screen_extent) {
  const int moved = position + delta;
  if (moved < 0) return 0;
  if (moved > screen_extent - logo_extent) return screen_extent - logo_extent;
  return moved;
}

}  // namespace client
