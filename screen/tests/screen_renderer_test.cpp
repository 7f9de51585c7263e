// The drawing of a whole screen: which picture shows for each state, the text on it, a long text
// that shrinks, and replacement pictures from a folder.
#include "screen_renderer.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include "message_bytes.h"
#include "reply_state.h"

namespace screen {
namespace {

using testsupport::bytes::Reply;

// Wraps the text in a code 15 reply, as the result replies of the other screen tests do.
std::string Result(const std::string& gbk_text) {
  return Reply('1', 15, gbk_text);
}

// Averages the top-left 20 x 20 pixels, so the image must be at least that large; n ends at 400.
QColor CornerColour(const QImage& image) {
  long r = 0, g = 0, b = 0, n = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x, ++n) {
      const QRgb p = image.pixel(x, y);
      r += qRed(p), g += qGreen(p), b += qBlue(p);
    }
  return QColor(int(r / n), int(g / n), int(b / n));
}

// The picture under the labels, told by its corner as the pictures' README says.
char CornerHue(const QImage& image) {
  // Red must beat both other channels to give R. Otherwise the larger of green and blue decides,
  // and a tie gives B.
  const QColor c = CornerColour(image);
  if (c.red() > c.green() && c.red() > c.blue()) return 'R';
  return c.green() > c.blue() ? 'G' : 'B';
}

// Each state drawn with the built-in pictures at 640 x 360 must keep the screen's size and show
// its picture's corner hue.
TEST(ScreenRendererTest, EachStateShowsItsPicture) {
  const QSize size(640, 360);
  const ScreenPictures pictures = BuiltInPictures(size);
  struct Case {
    const char* name;
    std::string reply;
    char hue;
  } const cases[] = {
      {"splash", Reply('1', 10, std::string(1, '\0')), 'R'},
      {"unit and score", Result("Team A,95"), 'B'},
      {"score alone", Result("-1,95"), 'G'},
  };
  for (const Case& c : cases) {
    ScreenState state(size.width(), size.height());
    HandleReply(state, c.reply);
    const QImage image = DrawScreen(state, pictures, {});
    EXPECT_EQ(image.size(), size) << c.name;
    EXPECT_EQ(CornerHue(image), c.hue) << c.name;
  }
}

// The blank and written states differ only in the score-alone caption. So pixels that change
// between the two drawings and are strongly red come from 88 drawn in score_alone's red, and more
// than 2000 are required.
TEST(ScreenRendererTest, TheScoreIsDrawnInItsColour) {
  ScreenState blank(640, 360), written(640, 360);
  HandleReply(blank, Result("-1, "));
  HandleReply(written, Result("-1,88"));
  const ScreenPictures pictures = BuiltInPictures(QSize(640, 360));
  LabelColours colours;
  colours.score_alone = QColor(255, 0, 0);
  const QImage without = DrawScreen(blank, pictures, colours, QRect());
  const QImage with = DrawScreen(written, pictures, colours, QRect());
  int red = 0;
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 640; ++x)
      if (with.pixel(x, y) != without.pixel(x, y) && qRed(with.pixel(x, y)) > 200 &&
          qGreen(with.pixel(x, y)) < 60)
        ++red;
  EXPECT_GT(red, 2000);
}

// The same labels are judged against a 1920 wide screen. Team A,95 fits, while 40 W's and a
// 12-digit score both shrink.
TEST(ScreenRendererTest, OnlyTextTooWideForTheScreenShrinks) {
  ScreenState state(1920, 1080);
  HandleReply(state, Result("Team A,95"));
  EXPECT_FALSE(CaptionShrinks(state.Label(ScoreLabel::kUnitName), 1920));
  EXPECT_FALSE(CaptionShrinks(state.Label(ScoreLabel::kScore), 1920));
  HandleReply(state, Result(std::string(40, 'W') + ",123456789012"));
  EXPECT_TRUE(CaptionShrinks(state.Label(ScoreLabel::kUnitName), 1920));
  EXPECT_TRUE(CaptionShrinks(state.Label(ScoreLabel::kScore), 1920));
}

// The folder holds a readable JPEG under the splash picture's name and plain text under the score
// picture's name. PicturesIn must use the first and refuse the second.
TEST(ScreenRendererTest, PictureFilesInTheFolderReplaceTheBuiltInOnes) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QImage yellow(64, 48, QImage::Format_RGB32);
  yellow.fill(QColor(250, 250, 0));
  ASSERT_TRUE(yellow.save(folder.filePath(QString::fromUtf8(kSplashPictureFile)), "JPG"));
  QFile broken(folder.filePath(QString::fromUtf8(kScorePictureFile)));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a picture");
  broken.close();

  PictureReport report;
  const QSize size(320, 180);
  const ScreenPictures pictures = PicturesIn(folder.path() + "/", size, &report);
  ScreenState splash(size.width(), size.height());
  HandleReply(splash, Reply('1', 10, std::string(1, '\0')));
  // Red and green both above 200 means the yellow file was drawn instead of the built-in splash.
  const QColor corner = CornerColour(DrawScreen(splash, pictures, {}));
  EXPECT_GT(corner.red(), 200);
  EXPECT_GT(corner.green(), 200);
  // The broken score picture keeps the built-in one, and says why.
  EXPECT_EQ(report.Refused().size(), 1u);
  EXPECT_EQ(pictures.unit_and_score, BuiltInPictures(size).unit_and_score);
}

}  // namespace
}  // namespace screen
