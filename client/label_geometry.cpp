/*
 * Places the score window's labels by scaling each top and height from the 453-pixel design to the
 * screen's height. Widths follow the screen width, and each font height equals its label's height,
 * which is a positive value and so a cell height.
 */
#include "label_geometry.h"

#include <cstdint>

namespace client {

// For a 1080-pixel screen and a design value of 260, the product is 280,800, and 280,800 / 453 =
// 619, with the fraction .86 dropped.
int ScaleToScreen(int screen_height, int design_value) {
  const std::int32_t product = static_cast<std::int32_t>(screen_height) * design_value;
  return product / kDesignHeight;
}

UnitAndScoreBoxes UnitAndScoreGeometry(int screen_width, int screen_height) {
  UnitAndScoreBoxes boxes;
  // The unit label is 10 pixels narrower than the screen, while the score label spans the full
  // width.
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

}  // namespace client
