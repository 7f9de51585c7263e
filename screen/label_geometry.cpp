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

namespace {

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top &&
         inner.left + inner.width <= outer.left + outer.width && inner.top + inner.height <= outer.top + outer.height;
}

bool Clear(const Rect& ink, const Clearance& clearance) {
  bool within = clearance.panel.empty();
  for (const Rect& part : clearance.panel) within = within || Inside(ink, part);
  if (!within) return false;
  for (const Rect& cover : clearance.covers)
    if (Overlap(ink, cover)) return false;
  return true;
}

// The least drop at which `ink` (on the screen, undropped) lies clear, or -1. The drops that are
// clear form stretches, each starting at 0, at a panel rectangle's top or just below a cover.
int LeastDrop(const Rect& ink, const Clearance& clearance) {
  if (ink.width <= 0 || ink.height <= 0) return 0;
  std::vector<int> drops{0};
  for (const Rect& part : clearance.panel) drops.push_back(part.top - ink.top);
  for (const Rect& cover : clearance.covers) drops.push_back(cover.top + cover.height - ink.top);
  std::sort(drops.begin(), drops.end());
  for (const int drop : drops) {
    if (drop < 0) continue;
    Rect dropped = ink;
    dropped.top += drop;
    if (Clear(dropped, clearance)) return drop;
  }
  return -1;
}

}  // namespace

PlacedText PlaceText(int font_height, const LabelSpan& span, int label_top, const Clearance& clearance,
                     const TextExtentAt& extent_at) {
  const bool clear_anywhere = clearance.panel.empty() && clearance.covers.empty();
  // The drop at which the text lies within `stretch` and clear, or -1.
  const auto drop_at = [&](int height, const TextStretch& stretch) {
    const TextExtent extent = extent_at(height);
    if (!LiesWithin(span, extent.width, stretch.low, stretch.high)) return -1;
    if (clear_anywhere) return 0;
    // A pixel around the ink for its smoothing.
    const Rect ink{span.left + extent.ink.left - 1, label_top + extent.ink.top - 1, extent.ink.width + 2,
                   extent.ink.height + 2};
    return LeastDrop(ink, clearance);
  };
  if (const int drop = drop_at(font_height, WholeTextStretch(span)); drop >= 0) return {font_height, drop};

  const TextStretch shrunk = ShrunkTextStretch(span);
  const int sign = font_height < 0 ? -1 : 1;
  // Widths grow with the size (give or take a pixel of hinting, which the margin absorbs), and text
  // that lies clear lies clear smaller, dropped to keep its top. Every size kept in `fitting` but
  // the first has been measured to fit.
  int fitting = 1;
  int too_big = std::max(1, sign * font_height);
  while (too_big - fitting > 1) {
    const int mid = fitting + (too_big - fitting) / 2;
    (drop_at(sign * mid, shrunk) >= 0 ? fitting : too_big) = mid;
  }
  return {sign * fitting, std::max(0, drop_at(sign * fitting, shrunk))};
}

int FittedFontHeight(int font_height, const LabelSpan& span, const TextWidthAt& width_at) {
  const auto extent_at = [&](int height) { return TextExtent{width_at(height), Rect{}}; };
  return PlaceText(font_height, span, 0, Clearance{}, extent_at).font_height;
}

}  // namespace screen
