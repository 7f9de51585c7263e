// Where the score window's labels go for a screen of W x H pixels. The window was designed
// 453 pixels high; every top and height scales from that design.
#pragma once

namespace client {

// Font heights follow the Windows convention: a positive value is the font's cell height
// (character plus internal leading), a negative one the character height.
struct LabelBox {
  int width = 0;
  int top = 0;
  int height = 0;
  int font_height = 0;
  friend bool operator==(const LabelBox&, const LabelBox&) = default;
};

constexpr int kDesignHeight = 453;

// Products are taken in 32-bit integers and divided with the fraction dropped.
int ScaleToScreen(int screen_height, int design_value);

struct UnitAndScoreBoxes {
  LabelBox unit;   // Label1
  LabelBox score;  // Label2
};

UnitAndScoreBoxes UnitAndScoreGeometry(int screen_width, int screen_height);
LabelBox ScoreAloneGeometry(int screen_width, int screen_height);  // Label3

}  // namespace client
