// Pictures of a window for the score window's tests, and loose judgements of them: which
// background family a screen shows, where text ink lies, what colour it has.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "colour_family.h"

namespace score_test {

struct Capture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows top to bottom
  std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// The client area as the window paints it when asked (PrintWindow).
Capture CaptureWindow(HWND window);
// The client area as its paints so far have left it on the screen.
Capture CaptureScreen(HWND window);

// How many pixels of two pictures of one size differ clearly.
int DifferingPixels(const Capture& a, const Capture& b);

using testsupport::Colour;
using testsupport::Family;
using testsupport::IsOfFamily;

Colour ColourOf(std::uint32_t pixel);

// The mean colour of the four corner squares of 3 % of the width, which neither labels nor the
// centred logo ever cover.
Colour Corners(const Capture& shot);

// Pixels of `area` that differ clearly between two pictures of the same screen, one with text
// and one without: the text's ink.
struct Ink {
  int count = 0;
  RECT bounds{0, 0, 0, 0};  // of the ink found; empty when none
  Colour average;           // of the ink pixels in the picture with text
};
Ink InkBetween(const Capture& with_text, const Capture& without_text, const RECT& area);

}  // namespace score_test
