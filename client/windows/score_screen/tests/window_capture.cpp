/*
 * Takes 32-bit, top-down pictures of a window's client area and compares them. A picture comes
 * either from asking the window to paint itself into memory or from copying what it currently
 * shows on screen. Both capture functions go through CaptureWith, which sets up a DIB section,
 * lets a callback draw into it, then copies out the pixels with the top byte cleared.
 * DifferingPixels, Corners and InkBetween read those pixels through ColourOf and judge a pixel
 * changed when its three channel differences add up to 96 or more.
 */
#include "window_capture.h"

#include <algorithm>
#include <cstdlib>

namespace score_test {

namespace {

// Copies the client area into a fresh picture with `copy`, which draws into the DC it is given.
template <typename Copy>
Capture CaptureWith(HWND window, Copy copy) {
  // Client coordinates start at 0,0, so right and bottom are the width and height.
  RECT client{};
  GetClientRect(window, &client);
  Capture shot;
  shot.width = client.right;
  shot.height = client.bottom;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = shot.width;
  // A negative height makes the DIB top-down, so row 0 is the top row, as Capture::At expects.
  info.bmiHeader.biHeight = -shot.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  copy(dc, shot.width, shot.height);
  // Pending GDI drawing must be finished before the DIB's memory is read directly.
  GdiFlush();
  const auto* from = static_cast<const std::uint32_t*>(bits);
  shot.pixels.assign(from, from + std::size_t(shot.width) * shot.height);
  // Only RGB is kept, so the top byte the copy leaves behind never affects a comparison.
  for (std::uint32_t& p : shot.pixels) p &= 0x00FFFFFFu;
  // The bitmap is selected out again before the DC and the bitmap are deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return shot;
}

}  // namespace

Capture CaptureWindow(HWND window) {
  // The size arguments go unused, because PrintWindow paints the whole client area itself.
  return CaptureWith(window, [&](HDC dc, int, int) { PrintWindow(window, dc, PW_CLIENTONLY); });
}

Capture CaptureScreen(HWND window) {
  return CaptureWith(window, [&](HDC dc, int width, int height) {
    HDC screen = GetDC(window);
    BitBlt(dc, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    ReleaseDC(window, screen);
  });
}

int DifferingPixels(const Capture& a, const Capture& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    const Colour x = ColourOf(a.pixels[i]);
    const Colour y = ColourOf(b.pixels[i]);
    // The comparison adds 0 or 1; for example, (200,0,0) against (100,0,0) differs by 100 and
    // counts.
    count += std::abs(x.red - y.red) + std::abs(x.green - y.green) + std::abs(x.blue - y.blue) >= 96;
  }
  return count;
}

Colour ColourOf(std::uint32_t pixel) {
  return {double((pixel >> 16) & 0xFF), double((pixel >> 8) & 0xFF), double(pixel & 0xFF)};
}

Colour Corners(const Capture& shot) {
  // A picture 640 wide gives 19-pixel squares, and a very narrow one still gives 1 pixel.
  const int side = std::max(1, shot.width * 3 / 100);
  Colour sum;
  int count = 0;
  for (const int top : {0, shot.height - side}) {
    for (const int left : {0, shot.width - side}) {
      for (int y = top; y < top + side; ++y) {
        for (int x = left; x < left + side; ++x) {
          const Colour c = ColourOf(shot.At(x, y));
          sum.red += c.red;
          sum.green += c.green;
          sum.blue += c.blue;
          ++count;
        }
      }
    }
  }
  // The count is 4 × side² pixels, because each corner adds one full square.
  return {sum.red / count, sum.green / count, sum.blue / count};
}

Ink InkBetween(const Capture& with_text, const Capture& without_text, const RECT& area) {
  Ink ink;
  Colour sum;
  // The bounds start inverted, so the first ink pixel's min and max set all four edges.
  RECT bounds{area.right, area.bottom, area.left, area.top};
  // The area is clipped to the picture, so an area reaching outside it only reads the part inside.
  for (int y = std::max(0, int(area.top)); y < std::min(with_text.height, int(area.bottom)); ++y) {
    for (int x = std::max(0, int(area.left)); x < std::min(with_text.width, int(area.right)); ++x) {
      const Colour a = ColourOf(with_text.At(x, y));
      const Colour b = ColourOf(without_text.At(x, y));
      if (std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) < 96) continue;
      ++ink.count;
      sum.red += a.red;
      sum.green += a.green;
      sum.blue += a.blue;
      bounds = {std::min<LONG>(bounds.left, x), std::min<LONG>(bounds.top, y),
                std::max<LONG>(bounds.right, x + 1), std::max<LONG>(bounds.bottom, y + 1)};
    }
  }
  // With no ink, the bounds stay 0,0,0,0 and the average keeps its default.
  if (ink.count > 0) {
    ink.bounds = bounds;
    ink.average = {sum.red / ink.count, sum.green / ink.count, sum.blue / ink.count};
  }
  return ink;
}

}  // namespace score_test
