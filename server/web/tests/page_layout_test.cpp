// The layout a page draws at its size: the screens' own worked values.
#include <gtest/gtest.h>

#include "server/web/page_layout.h"

namespace web {
namespace {

// The whole string is compared, so any change to key order, spacing or the screen geometry breaks
// this test. For example, the score box starts at -16 yet is 1024 wide, and the clearance's panel
// list holds two rectangles when the default flags are used.
TEST(PageLayoutTest, WorkedValuesAt1024By768) {
  EXPECT_EQ(LayoutJson(1024, 768),
            R"({"width":1024,"height":768,)"
            R"("unit":{"left":8,"top":54,"width":1014,"height":122,"cell":122,"whole":[8,1022],"shrunk":[11,1013]},)"
            R"("score":{"left":-16,"top":237,"width":1024,"height":440,"cell":440,"whole":[0,1008],"shrunk":[11,1008]},)"
            R"("alone":{"left":-16,"top":162,"width":1024,"height":503,"cell":503,"whole":[0,1008],"shrunk":[11,1008]},)"
            R"("logo":{"left":256,"top":289,"width":512,"height":191},)"
            R"("clear":{"panel":[[32,48,960,644],[12,68,1000,604]],)"
            R"("covers":[[409,288,206,31],[255,288,67,43],[702,288,67,43],[255,438,67,43],[702,438,67,43]]}})");
}

// Each case checks only the "clear" member, or its start. With score pictures off and the logo on,
// the panel is the whole 1024 x 768 screen and the covers begin with the first logo mark; with
// both off, both lists are empty.
TEST(PageLayoutTest, AHallsOwnPicturesAskNothingOfTheText) {
  struct Case {
    bool score_pictures, logo;
    const char* clear;
  } const cases[] = {
      {false, false, R"("clear":{"panel":[],"covers":[]}})"},
      {false, true, R"("clear":{"panel":[[0,0,1024,768]],"covers":[[409,288,206,31],)"},
      {true, false, R"("clear":{"panel":[[32,48,960,644],[12,68,1000,604]],"covers":[]}})"},
  };
  // Each case passes its expected text to the failure message, so a failing case names itself.
  for (const Case& c : cases)
    EXPECT_NE(LayoutJson(1024, 768, c.score_pictures, c.logo).find(c.clear), std::string::npos) << c.clear;
}

// Only the box prefixes and the logo are checked at this size; the logo is half the screen's width
// here, 960 of 1920, just as it is 512 of 1024 at the smaller size.
TEST(PageLayoutTest, WorkedValuesAt1920By1080) {
  const std::string layout = LayoutJson(1920, 1080);
  // Only this first check prints the whole layout when it fails.
  EXPECT_NE(layout.find(R"("unit":{"left":8,"top":76,"width":1910,"height":171,)"), std::string::npos) << layout;
  EXPECT_NE(layout.find(R"("score":{"left":-16,"top":333,"width":1920,"height":619,)"), std::string::npos);
  EXPECT_NE(layout.find(R"("alone":{"left":-16,"top":228,"width":1920,"height":708,)"), std::string::npos);
  EXPECT_NE(layout.find(R"("logo":{"left":480,"top":361,"width":960,"height":359})"), std::string::npos);
}

}  // namespace
}  // namespace web
