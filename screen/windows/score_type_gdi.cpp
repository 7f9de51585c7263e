// The score labels' bold type with GDI: the font, its fitting to the screen, the text's area, its ink.
#include "score_type_gdi.h"

#include <algorithm>
#include <cstdlib>

#include "label_geometry.h"

namespace win {
namespace {

// A font selected into a DC for as long as it lives, and deleted after.
class FontInUse {
 public:
  FontInUse(HDC dc, int font_height) : dc_(dc), font_(CreateScoreFont(font_height)) {
    old_ = SelectObject(dc_, font_);
  }
  ~FontInUse() {
    SelectObject(dc_, old_);
    DeleteObject(font_);
  }
  FontInUse(const FontInUse&) = delete;
  FontInUse& operator=(const FontInUse&) = delete;

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

// The text's box as the label lays it out: as wide as its widest line.
SIZE LaidOut(HDC dc, std::wstring_view text, int font_height) {
  if (text.empty()) return {0, 0};
  FontInUse font(dc, font_height);
  RECT box{0, 0, 0, 0};
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &box, kCaptionFormat | DT_CALCRECT);
  return {box.right - box.left, box.bottom - box.top};
}

}  // namespace

HFONT CreateScoreFont(int font_height) {
  return CreateFontW(font_height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"黑体");
}

int FittedFontHeight(HDC dc, std::wstring_view text, int font_height, const RECT& label, int screen_width) {
  if (text.empty()) return font_height;
  const auto width_at = [&](int height) { return static_cast<int>(LaidOut(dc, text, height).cx); };
  return screen::FittedFontHeight(
      font_height, screen::LabelSpan{label.left, label.right - label.left, screen_width}, width_at);
}

screen::PlacedText PlaceCaption(HDC dc, std::wstring_view text, int font_height, const RECT& label,
                                int screen_width, const screen::Clearance& clearance) {
  if (text.empty()) return {font_height, 0};
  const bool one_line = text.find_first_of(L"\r\n\t") == std::wstring_view::npos;
  const auto extent_at = [&](int height) {
    const SIZE size = LaidOut(dc, text, height);
    const int left = ((label.right - label.left) - size.cx) / 2;
    screen::TextExtent extent{static_cast<int>(size.cx), screen::Rect{left, 0, size.cx, size.cy}};
    if (!one_line) return extent;
    // The glyphs' own rows, from the baseline of a line at the label's top; across, the advances
    // with room for bold strokes.
    FontInUse font(dc, height);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    int top = size.cy, bottom = 0;
    for (const wchar_t c : text) {
      GLYPHMETRICS glyph{};
      if (c == L' ' || GetGlyphOutlineW(dc, c, GGO_METRICS, &glyph, 0, nullptr, &identity) == GDI_ERROR) continue;
      const int glyph_top = metrics.tmAscent - glyph.gmptGlyphOrigin.y;
      top = std::min(top, glyph_top);
      bottom = std::max(bottom, glyph_top + static_cast<int>(glyph.gmBlackBoxY));
    }
    if (bottom > top) {
      const int overhang = std::max(2, std::abs(height) / 50);
      extent.ink = screen::Rect{left - overhang, top, size.cx + 2 * overhang, bottom - top};
    }
    return extent;
  };
  return screen::PlaceText(font_height, screen::LabelSpan{label.left, label.right - label.left, screen_width},
                           label.top, clearance, extent_at);
}

RECT TextArea(HDC dc, std::wstring_view text, int font_height, const RECT& label) {
  if (text.empty()) return {0, 0, 0, 0};
  const SIZE size = LaidOut(dc, text, font_height);
  const int left = label.left + ((label.right - label.left) - size.cx) / 2;
  RECT area{left, label.top, left + size.cx, label.top + size.cy};
  // Bold strokes and some glyphs reach a little past their advance and their line.
  const int overhang = std::max(2, std::abs(font_height) / 6);
  InflateRect(&area, overhang, overhang);
  RECT within{};
  IntersectRect(&within, &area, &label);
  return within;
}

void PaintCaption(HDC dc, std::wstring_view text, int font_height, const RECT& label, COLORREF colour) {
  if (text.empty()) return;
  FontInUse font(dc, font_height);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  RECT box = label;
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &box, kCaptionFormat);
}

}  // namespace win
