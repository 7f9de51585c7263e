/*
 * Checks how label boxes are scaled to the screen for each worked screen size. Heights scale by
 * the screen height over 453, and the fraction is dropped. For example, at 768 lines the unit's
 * top is 32*768/453 = 54.25, giving 54, and its font is 72*768/453 = 122.06, giving 122. The
 * 624x453 case returns the design sizes themselves, except that the unit's width is always the
 * screen width minus 10.
 */
#include "label_geometry.h"

#include <gtest/gtest.h>

namespace client {
namespace {

struct Worked {
  int w, h;
  LabelBox unit, score, alone;
};

TEST(LabelGeometryTest, WorkedValues) {
  const Worked cases[] = {
      {1024, 768, {1014, 54, 122, 122}, {1024, 237, 440, 440}, {1024, 162, 503, 503}},
      {1920, 1080, {1910, 76, 171, 171}, {1920, 333, 619, 619}, {1920, 228, 708, 708}},
      {624, 453, {614, 32, 72, 72}, {624, 140, 260, 260}, {624, 96, 297, 297}},
  };
  for (const Worked& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const UnitAndScoreBoxes boxes = UnitAndScoreGeometry(c.w, c.h);
    EXPECT_EQ(boxes.unit, c.unit);
    EXPECT_EQ(boxes.score, c.score);
    EXPECT_EQ(ScoreAloneGeometry(c.w, c.h), c.alone);
  }
}

// The last two cases pin the rounding: 1*453/453 is 1, while 1*452/453 is below 1 and drops to 0.
TEST(LabelGeometryTest, DropsTheFraction) {
  EXPECT_EQ(ScaleToScreen(452, 297), 296);  // 134244 / 453 = 296.34
  EXPECT_EQ(ScaleToScreen(1, 453), 1);
  EXPECT_EQ(ScaleToScreen(1, 452), 0);
}

}  // namespace
}  // namespace client
