// The built-in pictures' panel and logo marks, from the pictures' own pixels to a screen's.
#include "built_in_marks.h"

#include <cstdint>

namespace screen {
namespace {

// The score pictures are 1024 x 768; the panel's rim is 2 pixels wide around 10,46 - 1013,693
// with corners of radius 22, so its inside runs from 12,48 to 1011,691.
constexpr int kPictureWidth = 1024;
constexpr int kPictureHeight = 768;
constexpr int kInsideLeft = 12, kInsideTop = 48, kInsideRight = 1012, kInsideBottom = 692;
constexpr int kCorner = 20;  // past the corners' arcs on both axes

// Edges [low, high) in picture pixels to a screen's, rounded inwards.
int Inward(int value, int screen, int picture, bool low) {
  const std::int64_t scaled = std::int64_t{value} * screen;
  return static_cast<int>(low ? (scaled + picture - 1) / picture : scaled / picture);
}

Rect PanelPart(int left, int top, int right, int bottom, int width, int height) {
  const int l = Inward(left, width, kPictureWidth, true), t = Inward(top, height, kPictureHeight, true);
  const int r = Inward(right, width, kPictureWidth, false), b = Inward(bottom, height, kPictureHeight, false);
  return Rect{l, t, r - l, b - t};
}

// The logo's opaque parts in its picture's pixels (515 x 193), outlines included and a pixel to
// spare: the name plate on the top edge and the four corner marks.
struct PictureRect {
  int left, top, right, bottom;
};
constexpr PictureRect kLogoParts[] = {
    {155, 0, 360, 29},   // the name plate
    {0, 0, 65, 41},      // top left
    {450, 0, 515, 41},   // top right
    {0, 152, 65, 193},   // bottom left
    {450, 152, 515, 193},  // bottom right
};

// A logo edge at `value` picture pixels, rounded outwards (down for a low edge, up for a high one).
int Outward(int origin, int value, int extent, int picture, bool low) {
  const std::int64_t scaled = std::int64_t{value} * extent;
  return origin + static_cast<int>(low ? scaled / picture : (scaled + picture - 1) / picture);
}

}  // namespace

std::vector<Rect> BuiltInPanel(int screen_width, int screen_height) {
  return {PanelPart(kInsideLeft + kCorner, kInsideTop, kInsideRight - kCorner, kInsideBottom, screen_width,
                    screen_height),
          PanelPart(kInsideLeft, kInsideTop + kCorner, kInsideRight, kInsideBottom - kCorner, screen_width,
                    screen_height)};
}

std::vector<Rect> BuiltInLogoMarks(const Rect& logo) {
  std::vector<Rect> marks;
  for (const PictureRect& part : kLogoParts) {
    const int left = Outward(logo.left, part.left, logo.width, kLogoPictureWidth, true);
    const int top = Outward(logo.top, part.top, logo.height, kLogoPictureHeight, true);
    const int right = Outward(logo.left, part.right, logo.width, kLogoPictureWidth, false);
    const int bottom = Outward(logo.top, part.bottom, logo.height, kLogoPictureHeight, false);
    // A screen pixel more for the smoothing of the stretched picture.
    marks.push_back(Rect{left - 1, top - 1, right - left + 2, bottom - top + 2});
  }
  return marks;
}

Clearance BuiltInClearance(int screen_width, int screen_height, bool built_in_panel,
                           std::optional<Rect> built_in_logo) {
  Clearance clearance;
  if (!built_in_panel && !built_in_logo) return clearance;
  clearance.panel = built_in_panel ? BuiltInPanel(screen_width, screen_height)
                                   : std::vector<Rect>{Rect{0, 0, screen_width, screen_height}};
  if (built_in_logo) clearance.covers = BuiltInLogoMarks(*built_in_logo);
  return clearance;
}

}  // namespace screen
