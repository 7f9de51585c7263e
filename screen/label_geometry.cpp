#include "label_geometry.h"

#include <algorithm>
#include <cstdint>

namespace screen {

int ScaleToScreen(int screen_height, int design_value) {
  const std::int32_t product = static_cast<std::int32_t>(screen_height) * design_value;
  return product / kDesignHeight;
}

UnitAndScoreBoxes UnitAndScoreGeometry(int screen_width, int screen_height) {
  UnitAndScoreBoxes boxes;
  boxes.unit.width = screen_width - 10;
  boxes.score.width = screen_width;
  boxes.unit.top = ScaleToScreen(screen_height, 32);
  boxes.score.top = ScaleToScreen(screen_height, 140);
  boxes.unit.height = ScaleToScreen(screen_height, 72);
  boxes.score.height = ScaleToScreen(screen_height, 260);
  boxes.unit.font_height = boxes.unit.height;
  boxes.score.font_height = boxes.score.height;
  return boxes;
}

LabelBox ScoreAloneGeometry(int screen_width, int screen_height) {
  LabelBox box;
  box.width = screen_width;
  box.top = ScaleToScreen(screen_height, 96);
  box.height = ScaleToScreen(screen_height, 297);
  box.font_height = box.height;
  return box;
}

namespace {

// Text of `text_width` centred in the label lies within [low, high]. Everything is doubled so that
// the half pixel of an odd centre is not lost.
bool LiesWithin(const LabelSpan& span, int text_width, int low, int high) {
  const std::int64_t centre2 = 2LL * span.left + span.width;
  return centre2 - text_width >= 2LL * low && centre2 + text_width <= 2LL * high;
}

}  // namespace

TextStretch WholeTextStretch(const LabelSpan& span) {
  return {std::max(span.left, 0), std::min(span.left + span.width, span.screen_width)};
}

TextStretch ShrunkTextStretch(const LabelSpan& span) {
  const int margin = (span.screen_width + 99) / 100;
  return {std::max(span.left, margin), std::min(span.left + span.width, span.screen_width - margin)};
}

int FittedFontHeight(int font_height, const LabelSpan& span, const TextWidthAt& width_at) {
  const TextStretch whole = WholeTextStretch(span);
  if (LiesWithin(span, width_at(font_height), whole.low, whole.high)) return font_height;

  const TextStretch shrunk = ShrunkTextStretch(span);
  const int sign = font_height < 0 ? -1 : 1;
  const auto fits = [&](int size) { return LiesWithin(span, width_at(sign * size), shrunk.low, shrunk.high); };
  // Widths grow with the size (give or take a pixel of hinting, which the margin absorbs). Every
  // size kept in `fitting` but the first has been measured to fit.
  int fitting = 1;
  int too_big = std::max(1, sign * font_height);
  while (too_big - fitting > 1) {
    const int mid = fitting + (too_big - fitting) / 2;
    (fits(mid) ? fitting : too_big) = mid;
  }
  return sign * fitting;
}

}  // namespace screen
