/*
 * Draws the tray's 16 x 16 icons with GDI. Each icon paints a colour bitmap and a one-bit mask
 * with the same rectangles in one memory DC, then CreateIconIndirect joins the two into an icon.
 */
#include "tray_pictures.h"

namespace win {
namespace {

constexpr int kSize = 16;

void Fill(HDC dc, int x, int y, int width, int height, COLORREF colour) {
  const RECT area{x, y, x + width, y + height};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

HICON ScreenIcon(COLORREF face, COLORREF bars) {
  const COLORREF frame = RGB(40, 40, 40);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP colour = CreateCompatibleBitmap(screen, kSize, kSize);
  // The mask: white is transparent, black is the picture.
  HBITMAP mask = CreateBitmap(kSize, kSize, 1, 1, nullptr);
  ReleaseDC(nullptr, screen);

  HGDIOBJ old = SelectObject(dc, colour);
  // Black colour under a white mask leaves those pixels transparent.
  Fill(dc, 0, 0, kSize, kSize, RGB(0, 0, 0));
  Fill(dc, 1, 2, 14, 10, frame);
  Fill(dc, 2, 3, 12, 8, face);
  Fill(dc, 4, 5, 2, 4, bars);
  Fill(dc, 7, 4, 2, 5, bars);
  Fill(dc, 10, 6, 2, 3, bars);
  Fill(dc, 6, 12, 4, 1, frame);
  Fill(dc, 4, 13, 8, 2, frame);
  SelectObject(dc, mask);
  Fill(dc, 0, 0, kSize, kSize, RGB(255, 255, 255));
  // Frame and stand rectangles match the colour ones, so just the drawn shape is opaque.
  Fill(dc, 1, 2, 14, 10, RGB(0, 0, 0));
  Fill(dc, 6, 12, 4, 1, RGB(0, 0, 0));
  Fill(dc, 4, 13, 8, 2, RGB(0, 0, 0));
  // The old bitmap goes back before DeleteDC.
  SelectObject(dc, old);
  DeleteDC(dc);

  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = colour;
  info.hbmMask = mask;
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies the bitmaps, so both are freed here.
  DeleteObject(colour);
  DeleteObject(mask);
  return icon;
}

}  // namespace

std::vector<HICON> TrayPictures() {
  // Index 0 has a yellow face with red bars, index 1 a blue one with white bars.
  return {ScreenIcon(RGB(255, 214, 0), RGB(200, 0, 0)), ScreenIcon(RGB(120, 170, 255), RGB(255, 255, 255))};
}

}  // namespace win
