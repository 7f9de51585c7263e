// Long names and scores over the built-in pictures, measured on the rendered screens: no text pixel
// under the logo's plate or corner marks, and every text pixel inside its rounded panel.
#include "screen_renderer.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message_bytes.h"
#include "reply_state.h"
#include "screen/tests/text_clearance_cases.h"

namespace screen {
namespace {

using namespace clearance_test;
using testsupport::bytes::Reply;

// The same pictures with a logo that draws nothing: text shows where the logo would hide it.
ScreenPictures WithUnseenLogo(ScreenPictures pictures) {
  pictures.logo.fill(Qt::transparent);
  return pictures;
}

// The logo's parts on a screen of `size` showing a unit and score.
std::vector<Box> LogoPartsOn(QSize size, const ScreenPictures& pictures) {
  ScreenState state(size.width(), size.height());
  HandleReply(state, testsupport::bytes::Reply('1', 15, "Team A,1"));
  const QImage with = DrawScreen(state, pictures, {});
  const QImage without = DrawScreen(state, WithUnseenLogo(pictures), {});
  return LogoParts(size.width(), size.height(),
                   [&](int x, int y) { return with.pixel(x, y) != without.pixel(x, y); });
}

TEST(TextClearanceRenderTest, LongTextsKeepClearOfTheLogoWithinTheirPanel) {
  for (const ScreenSize& screen_size : kScreenSizes) {
    const QSize size(screen_size.width, screen_size.height);
    const ScreenPictures pictures = BuiltInPictures(size);
    const ScreenPictures unseen_logo = WithUnseenLogo(pictures);
    const std::vector<Box> parts = LogoPartsOn(size, pictures);
    ASSERT_FALSE(parts[1].Empty()) << screen_size.Name() << ": no plate found";
    for (const ClearanceCase& c : kLongTexts) {
      SCOPED_TRACE(screen_size.Name() + " " + c.name);
      ScreenState shown(size.width(), size.height()), bare(size.width(), size.height());
      HandleReply(shown, Reply('1', 15, c.result));
      HandleReply(bare, Reply('1', 15, c.BareResult()));
      const QImage with = DrawScreen(shown, unseen_logo, {});
      const QImage without = DrawScreen(bare, unseen_logo, {});
      const InkPlaces ink = PlaceInk(size.width(), size.height(), parts,
                                     [&](int x, int y) { return with.pixel(x, y) != without.pixel(x, y); });
      EXPECT_GT(ink.text, 500);
      EXPECT_EQ(ink.under_logo, 0);
      EXPECT_EQ(ink.outside_panel, 0);
    }
  }
}

// The splash's title and name, told from its red field and gold bands by their colour.
TEST(TextClearanceRenderTest, TheSplashCaptionsKeepClearOfTheLogo) {
  for (const ScreenSize& screen_size : kScreenSizes) {
    SCOPED_TRACE(screen_size.Name());
    const QSize size(screen_size.width, screen_size.height);
    const ScreenPictures pictures = BuiltInPictures(size);
    const std::vector<Box> parts = LogoPartsOn(size, pictures);
    const QImage splash = DrawScreen(ScreenState(size.width(), size.height()), WithUnseenLogo(pictures), {});
    int caption = 0, under_logo = 0;
    for (int y = 0; y < size.height(); ++y) {
      // The bands: rows 70 to 84 and 684 to 698 of the picture, a row to spare.
      const int row = y * 768 / size.height();
      if ((row >= 68 && row <= 86) || (row >= 682 && row <= 700)) continue;
      for (int x = 0; x < size.width(); ++x) {
        if (qGreen(splash.pixel(x, y)) <= 60) continue;
        ++caption;
        for (const Box& part : parts)
          if (part.Contains(x, y)) ++under_logo;
      }
    }
    EXPECT_GT(caption, 5000);
    EXPECT_EQ(under_logo, 0);
  }
}

}  // namespace
}  // namespace screen
