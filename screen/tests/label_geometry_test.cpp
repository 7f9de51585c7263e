#include "label_geometry.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace screen {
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

TEST(LabelGeometryTest, DropsTheFraction) {
  EXPECT_EQ(ScaleToScreen(452, 297), 296);  // 134244 / 453 = 296.34
  EXPECT_EQ(ScaleToScreen(1, 453), 1);
  EXPECT_EQ(ScaleToScreen(1, 452), 0);
}

// A font whose every character is `per_size` / 10 of its font height wide (of either sign).
TextWidthAt Characters(int count, int per_size = 10) {
  return [=](int font_height) { return count * std::abs(font_height) * per_size / 10; };
}

struct FitCase {
  const char* name;
  int font_height;
  LabelSpan span;
  int characters;
  int fitted;
};

TEST(FittedFontHeightTest, ShrinksOnlyTextThatWouldNotShowWhole) {
  const FitCase cases[] = {
      // The score labels start 16 pixels left of the screen: on 1920, text centred at 944 shows whole
      // up to 1888 pixels wide (three characters of 629) and then must keep 20 pixels (1 %, rounded up)
      // from the left edge: 1848 pixels, three characters at 616.
      {"ScoreShowingWholeKeepsItsSize", 619, {-16, 1920, 1920}, 3, 619},
      {"ScoreAtTheScreenEdgeKeepsItsSize", 629, {-16, 1920, 1920}, 3, 629},
      {"ScoreOnePixelOffShrinksToTheMargin", 630, {-16, 1920, 1920}, 3, 616},
      {"TwelveCharacterScore", 619, {-16, 1920, 1920}, 12, 154},
      {"ScoreAloneOn1024", 503, {-16, 1024, 1024}, 5, 194},  // 11 px margin: 2 x (496 - 11) = 970
      // The unit name's label runs from 8 to 2 pixels short of the right edge.
      {"UnitNameShowingWhole", 171, {8, 1910, 1920}, 11, 171},
      {"FourteenCharacterUnitName",
       171,
       {8, 1910, 1920},
       14,
       133},  // right edge 1900: 2 x (1900 - 963) = 1874
      {"CharacterHeightKeepsItsSign", -72, {8, 614, 624}, 10, -60},  // 7 px margin: 2 x (315 - 7) = 616
      {"NothingFitsLeavesTheSmallest", 10, {-16, 30, 30}, 4, 1},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FittedFontHeight(c.font_height, c.span, Characters(c.characters)), c.fitted);
  }
}

TEST(FittedFontHeightTest, FittedTextIsTheLargestThatKeepsTheMargins) {
  for (const LabelSpan span :
       {LabelSpan{-16, 1920, 1920}, LabelSpan{-16, 1366, 1366}, LabelSpan{8, 1014, 1024}}) {
    for (int characters : {3, 7, 12, 14}) {
      const TextWidthAt width_at = Characters(characters, 11);
      const int fitted = FittedFontHeight(700, span, width_at);
      const int margin = (span.screen_width + 99) / 100;
      const auto text_left = [&](int size) { return span.left + (span.width - width_at(size)) / 2; };
      const auto text_right = [&](int size) { return text_left(size) + width_at(size); };
      SCOPED_TRACE(testing::Message()
                   << span.left << "+" << span.width << ", " << characters << " characters");
      EXPECT_GE(text_left(fitted), margin);
      EXPECT_LE(text_right(fitted), span.screen_width - margin);
      EXPECT_TRUE(text_left(fitted + 1) < margin || text_right(fitted + 1) > span.screen_width - margin ||
                  text_right(fitted + 1) > span.left + span.width);
    }
  }
}

// Text of `characters` glyphs half as wide as high, its ink the middle half of its height.
TextExtentAt HalfWideGlyphs(int characters, int label_width) {
  return [=](int height) {
    const int width = characters * height / 2;
    return TextExtent{width, Rect{(label_width - width) / 2, height / 4, width, height / 2}};
  };
}

TEST(PlaceTextTest, TextKeepsClearShrinkingAndDroppingAsLittleAsItMust) {
  // A label 1000 wide on a screen as wide, its top at 100; at 200 its ink spans rows 149 to 250
  // with the pixel around it.
  const LabelSpan span{0, 1000, 1000};
  const Rect plate{450, 160, 100, 20};
  const std::vector<Rect> marks{{0, 150, 100, 100}, {900, 150, 100, 100}};
  struct Case {
    const char* name;
    int characters;
    Clearance clearance;
    PlacedText placed;
  } const cases[] = {
      {"nothing to keep clear of", 4, {}, {200, 0}},
      {"a cover above the ink", 4, {{}, {Rect{0, 100, 1000, 40}}}, {200, 0}},
      {"a cover across the ink: dropped below it", 4, {{}, {plate}}, {200, 31}},
      // Dropped below the plate, the ink must end by row 270: 177 is the largest that does.
      {"no room below the cover: shrunk as well", 4, {{Rect{0, 0, 1000, 270}}, {plate}}, {177, 37}},
      {"narrow text between the marks", 4, {{}, marks}, {200, 0}},
      {"wide text below the marks", 10, {{}, marks}, {200, 101}},
      {"within the second rectangle of the panel", 4, {{Rect{400, 0, 200, 1000}, Rect{0, 200, 1000, 800}}, {}},
       {200, 51}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceText(200, span, 100, c.clearance, HalfWideGlyphs(c.characters, span.width)), c.placed);
  }
}

}  // namespace
}  // namespace screen
