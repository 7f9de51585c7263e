// Long names and scores over the built-in pictures, measured on the rendered screens: no text pixel
// under the logo's plate or corner marks, and every text pixel inside its rounded panel.
#include "screen_renderer.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gbk_text.h"
#include "message_bytes.h"
#include "reply_state.h"

namespace screen {
namespace {

using testsupport::bytes::Reply;

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  bool Empty() const { return right < left; }
  void Add(int x, int y) {
    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
  }
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The logo's opaque parts, found as the pixels that the logo changes, boxed by where they lie on
// it: the plate in the middle of its top edge, a mark in each corner.
std::vector<Box> LogoParts(const QImage& with, const QImage& without, QSize screen) {
  const int w = screen.width() / 2;
  const int h = w * 193 / 515;
  const int left = screen.width() / 2 - w / 2, top = screen.height() / 2 - h / 2;
  std::vector<Box> parts(6);
  for (int y = top; y < top + h; ++y)
    for (int x = left; x < left + w; ++x)
      if (with.pixel(x, y) != without.pixel(x, y)) {
        const int column = (x - left) * 4 < w ? 0 : (x - left) * 4 < 3 * w ? 1 : 2;
        const int row = (y - top) * 2 < h ? 0 : 1;
        parts[static_cast<std::size_t>(row * 3 + column)].Add(x, y);
      }
  return parts;
}

// Inside the panel's rim (2 pixels around 10,46 - 1013,693 of the 1024 x 768 picture, corners of
// radius 22), for a pixel of a screen the picture is stretched over.
bool InsidePanel(int x, int y, QSize screen) {
  const double px = (x + 0.5) * 1024 / screen.width(), py = (y + 0.5) * 768 / screen.height();
  if (px < 11 || px > 1012 || py < 47 || py > 692) return false;
  const double cx = px < 32 ? 32 : px > 991 ? 991 : px;
  const double cy = py < 68 ? 68 : py > 671 ? 671 : py;
  return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= 21.0 * 21.0;
}

// The same pictures with a logo that draws nothing: text shows where the logo would hide it.
ScreenPictures WithUnseenLogo(ScreenPictures pictures) {
  pictures.logo.fill(Qt::transparent);
  return pictures;
}

// The logo's parts on a screen of `size` showing a unit and score.
std::vector<Box> LogoPartsOn(QSize size, const ScreenPictures& pictures) {
  ScreenState state(size.width(), size.height());
  HandleReply(state, testsupport::bytes::Reply('1', 15, "Team A,1"));
  return LogoParts(DrawScreen(state, pictures, {}), DrawScreen(state, WithUnseenLogo(pictures), {}), size);
}

const char* const kSizes[] = {"1024x768", "1366x768", "1920x1080"};

QSize SizeOf(const char* text) {
  const QStringList parts = QString::fromLatin1(text).split('x');
  return QSize(parts[0].toInt(), parts[1].toInt());
}

std::string Gbk(const char* utf8) { return platform::ToGbk(QString::fromUtf8(utf8)); }

TEST(TextClearanceRenderTest, LongTextsKeepClearOfTheLogoWithinTheirPanel) {
  const std::string unit22 = Gbk("中华人民共和国北京市海淀区第一实验中学代表队");   // 22 characters
  const std::string unit24 = Gbk("中华人民共和国北京市海淀区第一实验中学代表队第一");  // 24 characters
  struct Case {
    const char* name;
    std::string result;  // the result text of the reply
  } const cases[] = {
      {"long score with a unit", "Team A,1234567890.123456789"},
      {"short score with a unit", "Team A,123.456"},
      {"two digits with a unit", "Team A,95"},
      {"22-character unit", unit22 + ",98.50"},
      {"24-character unit", unit24 + ",1234567890.123456789"},
      {"long score alone", "-1,1234567890.123456789"},
      {"short score alone", "-1,123.456"},
      {"two digits alone", "-1,95"},
  };
  for (const char* size_text : kSizes) {
    const QSize size = SizeOf(size_text);
    const ScreenPictures pictures = BuiltInPictures(size);
    const ScreenPictures unseen_logo = WithUnseenLogo(pictures);
    const std::vector<Box> parts = LogoPartsOn(size, pictures);
    ASSERT_FALSE(parts[1].Empty()) << size_text << ": no plate found";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(size_text) + " " + c.name);
      ScreenState shown(size.width(), size.height()), bare(size.width(), size.height());
      HandleReply(shown, Reply('1', 15, c.result));
      HandleReply(bare, Reply('1', 15, c.result.substr(0, c.result.find(',')) == "-1" ? "-1, " : " , "));
      const QImage with = DrawScreen(shown, unseen_logo, {});
      const QImage without = DrawScreen(bare, unseen_logo, {});
      int text = 0, under_logo = 0, outside_panel = 0;
      for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
          if (with.pixel(x, y) == without.pixel(x, y)) continue;
          ++text;
          for (const Box& part : parts)
            if (part.Contains(x, y)) ++under_logo;
          if (!InsidePanel(x, y, size)) ++outside_panel;
        }
      EXPECT_GT(text, 500);
      EXPECT_EQ(under_logo, 0);
      EXPECT_EQ(outside_panel, 0);
    }
  }
}

// The splash's title and name, told from its red field and gold bands by their colour.
TEST(TextClearanceRenderTest, TheSplashCaptionsKeepClearOfTheLogo) {
  for (const char* size_text : kSizes) {
    SCOPED_TRACE(size_text);
    const QSize size = SizeOf(size_text);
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
