// A whole score screen drawn with GDI into a picture.
#include "screen_draw_gdi.h"

#include <algorithm>
#include <array>

#include "built_in_marks.h"
#include "label_colour.h"
#include "logo_geometry.h"
#include "score_type_gdi.h"

namespace win {
namespace {

using screen::ScoreLabel;

// The horizontal place comes from label.left while the top, width and height come from label.box,
// all in window coordinates.
RECT RectOf(const screen::LabelState& label) {
  return {label.left, label.box.top, label.left + label.box.width, label.box.top + label.box.height};
}

// A memory DC, deleted when it goes.
class MemoryDc {
 public:
  // A DC compatible with the screen; it can be drawn into only after a bitmap is selected, as
  // SelectedBitmap does in each caller.
  MemoryDc() : dc_(CreateCompatibleDC(nullptr)) {}
  ~MemoryDc() { DeleteDC(dc_); }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

}  // namespace

std::wstring CaptionText(std::string_view gbk) {
  if (gbk.empty()) return {};
  // A first call with no buffer returns the needed count of wide characters; a failed conversion
  // gives 0 and, through the max, an empty string.
  const int length = MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), wide.data(), length);
  return wide;
}

DibPicture DrawScreen(const screen::ScreenState& state, ScreenLayers& pictures, const LabelColours& colours) {
  const int width = state.ScreenWidth();
  const int height = state.ScreenHeight();
  DibPicture picture(width, height);
  // When the DIB section cannot be made, the empty picture is returned as it is and nothing is
  // drawn.
  if (picture.Empty()) return picture;
  MemoryDc canvas;
  SelectedBitmap selected(canvas.Get(), picture.Bitmap());

  PaintedScreen screen;
  screen.width = width;
  screen.height = height;
  for (const auto image :
       {screen::Background::kUnitAndScore, screen::Background::kSplash, screen::Background::kScoreAlone})
    screen.backgrounds_visible[static_cast<std::size_t>(image)] = state.BackgroundVisible(image);
  const pictures::BgraImage& logo = pictures.Logo();
  const bool has_logo = logo.width > 0 && logo.height > 0;
  // The logo's place is worked out only when there is a logo picture; the clearance counts it only
  // when that logo is also the built-in one.
  const screen::Rect place = has_logo ? screen::CentredLogo(width, height, logo.width, logo.height) : screen::Rect{};
  const screen::Clearance clearance = screen::BuiltInClearance(
      width, height, pictures.BuiltInScorePictures(),
      has_logo && pictures.BuiltInLogo() ? std::optional<screen::Rect>(place) : std::nullopt);
  // These wide texts must live until Paint returns, because each PaintedLabel.text is only a view
  // into them.
  std::array<std::wstring, 3> texts;
  for (const ScoreLabel which : {ScoreLabel::kUnitName, ScoreLabel::kScore, ScoreLabel::kScoreAlone}) {
    const auto i = static_cast<std::size_t>(which);
    const screen::LabelState& label = state.Label(which);
    texts[i] = CaptionText(label.caption);
    PaintedLabel& painted = screen.labels[i];
    painted.rect = RectOf(label);
    painted.text = texts[i];
    // PlaceCaption measures on the canvas DC; the fitted height replaces the designed one, and the
    // drop moves the whole rect down by that many pixels before painting.
    const screen::PlacedText placed =
        PlaceCaption(canvas.Get(), texts[i], label.box.font_height, painted.rect, width, clearance);
    painted.font_height = placed.font_height;
    OffsetRect(&painted.rect, 0, placed.drop);
    painted.colour = screen::LabelColour(colours, which);
  }
  if (has_logo) {
    screen.logo = {place.left, place.top, place.left + place.width, place.top + place.height};
  }
  const RECT all{0, 0, width, height};
  pictures.Paint(canvas.Get(), all, screen);
  // Flushes GDI's batched drawing so the DIB's pixels are complete before a caller reads them.
  GdiFlush();
  return picture;
}

DibPicture DrawTile(const screen::ScreenState& state, ScreenLayers& pictures, const LabelColours& colours,
                    int tile_width, int tile_height) {
  const DibPicture whole = DrawScreen(state, pictures, colours);
  DibPicture tile(tile_width, tile_height);
  if (whole.Empty() || tile.Empty()) return tile;
  MemoryDc from;
  MemoryDc to;
  SelectedBitmap source(from.Get(), whole.Bitmap());
  SelectedBitmap target(to.Get(), tile.Bitmap());
  // Averaged, not sampled: a tile is an eighth of the screen across, and sampling drops thin strokes.
  SetStretchBltMode(to.Get(), HALFTONE);
  // After HALFTONE is chosen, Win32 requires the brush origin to be set again before stretching.
  SetBrushOrgEx(to.Get(), 0, 0, nullptr);
  StretchBlt(to.Get(), 0, 0, tile_width, tile_height, from.Get(), 0, 0, whole.Width(), whole.Height(),
             SRCCOPY);
  GdiFlush();
  return tile;
}

bool CaptionShrinks(const screen::LabelState& label, int screen_width) {
  if (label.caption.empty()) return false;
  MemoryDc measure;
  // Measures with a fresh memory DC; a fitted height that differs from the designed one means the
  // caption is shrunk.
  return FittedFontHeight(measure.Get(), CaptionText(label.caption), label.box.font_height, RectOf(label),
                          screen_width) != label.box.font_height;
}

}  // namespace win
