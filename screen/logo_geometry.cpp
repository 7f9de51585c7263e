#include "logo_geometry.h"

#include <cstdint>

namespace screen {

Rect CentredLogo(int screen_width, int screen_height, int picture_width, int picture_height) {
  Rect logo;
  logo.width = screen_width / 2;
  // In 64 bits: a picture file may be thousands of pixels high.
  const std::int64_t height =
      picture_width > 0 ? std::int64_t{logo.width} * picture_height / picture_width : 0;
  logo.height = static_cast<int>(height);
  // A logo file far taller than wide is kept on the screen, still in its proportions (the built-in
  // logo is never that tall: it would take a screen 5 times wider than high).
  if (height > screen_height && picture_height > 0) {
    logo.height = screen_height;
    logo.width = static_cast<int>(std::int64_t{screen_height} * picture_width / picture_height);
  }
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

}  // namespace screen
