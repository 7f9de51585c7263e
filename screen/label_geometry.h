// Where the score window's labels go for a screen of W x H pixels. The window was designed
// 453 pixels high; every top and height scales from that design.
#pragma once

#include <compare>
#include <functional>
#include <vector>

#include "logo_geometry.h"

namespace screen {

// Font heights follow the Windows convention: a positive value is the font's cell height
// (character plus internal leading), a negative one the character height.
struct LabelBox {
  int width = 0;
  int top = 0;
  int height = 0;
  int font_height = 0;
  friend bool operator==(const LabelBox&, const LabelBox&) = default;
  friend auto operator<=>(const LabelBox&, const LabelBox&) = default;
};

constexpr int kDesignHeight = 453;

// Products are taken in 32-bit integers and divided with the fraction dropped.
int ScaleToScreen(int screen_height, int design_value);

struct UnitAndScoreBoxes {
  LabelBox unit;   // the unit name
  LabelBox score;  // the score beside it
};

UnitAndScoreBoxes UnitAndScoreGeometry(int screen_width, int screen_height);
LabelBox ScoreAloneGeometry(int screen_width, int screen_height);  // the lone score

// The width in pixels of a label's text drawn at `font_height` (the widest line, if several).
using TextWidthAt = std::function<int(int font_height)>;

// Where a label lies across the screen, in screen pixels. A label may start left of the screen
// (the score labels do, by 16 pixels) and reach beyond it.
struct LabelSpan {
  int left = 0;
  int width = 0;
  int screen_width = 0;
};

// The font height at which a label's text, centred in the label, shows whole. Text that shows
// whole at `font_height` keeps it exactly. Text that would run off the screen or out of its label
// gets the largest height (of the same sign) at which it lies within the label and at least 1 % of
// the screen's width from each screen edge; at worst a height of 1.
int FittedFontHeight(int font_height, const LabelSpan& span, const TextWidthAt& width_at);

// The two stretches of the screen that fitting measures a centred text against: the one where it
// keeps its designed height (within the label and the screen) and the one where shrunk text must
// lie (within the label and 1 % of the screen's width from each edge). A browser that measures
// its own type fits it by the same stretches.
struct TextStretch {
  int low = 0;
  int high = 0;
  friend bool operator==(const TextStretch&, const TextStretch&) = default;
};
TextStretch WholeTextStretch(const LabelSpan& span);
TextStretch ShrunkTextStretch(const LabelSpan& span);

// What the pictures under and over a label ask of its text, in screen pixels: its ink lies within
// one of the panel's rectangles (none: anywhere) and reaches under none of the covers.
struct Clearance {
  std::vector<Rect> panel;
  std::vector<Rect> covers;
};

// A label's text laid out at a font height: the width of its advances (what the label centres)
// and its ink, relative to the label's top left corner.
struct TextExtent {
  int width = 0;
  Rect ink;
};
using TextExtentAt = std::function<TextExtent(int font_height)>;

// Where a label paints its text: at a font height, `drop` pixels below the label's top.
struct PlacedText {
  int font_height = 0;
  int drop = 0;
  friend bool operator==(const PlacedText&, const PlacedText&) = default;
};

// FittedFontHeight with the pictures' clearance as well: text that shows whole and clear at
// `font_height` keeps it; otherwise it gets the largest height at which it lies within the
// shrunk stretch and clear. Either way it moves down from its label's top as little as it can
// (never up, where the label above it lies). `label_top` is the label's top on the screen.
PlacedText PlaceText(int font_height, const LabelSpan& span, int label_top, const Clearance& clearance,
                     const TextExtentAt& extent_at);

}  // namespace screen
