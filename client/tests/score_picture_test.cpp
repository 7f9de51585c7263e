// The score window and the shared screen drawing give the same pixels: the same replies shown by
// the window and drawn into an image, at the screen's size and stretched to a preview tile.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

#include <string>

#include "client/score_window.h"
#include "client_read.h"
#include "gbk_text.h"
#include "message_bytes.h"
#include "reply_state.h"
#include "screen_renderer.h"
#include "widget_support.h"

namespace client {
namespace {

using namespace screen;
using namespace testing_support;
using testsupport::bytes::Reply;

// Forces alpha to 0xFF so the colour handed to the drawing is opaque.
QColor Shown(colour::Colour c) {
  return QColor::fromRgb(static_cast<QRgb>(colour::ToRgb(c) | 0xFF000000u));
}

// The number of pixels that differ, and the first of them.
struct Difference {
  int count = 0;
  QPoint first;
};

Difference Compare(const QImage& a, const QImage& b) {
  Difference d;
  // Images of different sizes give a count of -1 with no pixel comparison.
  if (a.size() != b.size()) return {-1, {}};
  // Both images are converted to RGB32, so a difference in format or alpha alone is not counted.
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col)
      if (x.pixel(col, row) != y.pixel(col, row) && d.count++ == 0) d.first = QPoint(col, row);
  return d;
}

class ScorePictureTest : public testing::Test {
 protected:
  // This relies on folder_ being declared before window_, so folder_ is constructed first.
  ScorePictureTest() : window_(QString::fromStdString(folder_.program()), nullptr) {}

  QSize Screen() const { return QGuiApplication::primaryScreen()->geometry().size(); }

  // Shows `reply` in the window and in a screen state, and returns both pictures of it.
  std::pair<QImage, QImage> Both(const std::string& reply) {
    client::ClientRead(reply, nullptr, &window_);
    HandleReply(state_, reply);
    // Runs pending events so the window's change is done before grab takes its picture.
    QCoreApplication::processEvents();
    // Colours are read back from the window, so the drawing uses exactly the colours the window
    // shows.
    const LabelColours colours{Shown(window_.UnitColour()), Shown(window_.ScoreColour()),
                               Shown(window_.FontColour(ScoreLabel::kScoreAlone))};
    return {window_.grab().toImage(), DrawScreen(state_, pictures_, colours)};
  }

  ProgramFolder folder_;
  client::ScoreWindow window_;
  // The state and pictures are sized to the primary screen, which the window must fill (checked
  // below).
  ScreenState state_{Screen().width(), Screen().height()};
  ScreenPictures pictures_ = BuiltInPictures(Screen());
};

// Applied in this order to one window and one state, so each case is drawn on top of what the
// earlier cases left.
const struct ShownReply {
  const char* name;
  std::string reply;
} kReplies[] = {
    {"splash", Reply('2', 10, std::string(1, '\0'))},
    {"unit and score", Reply('2', 15, platform::ToGbk(QStringLiteral("北京红队,98.50")))},
    {"a longer unit", Reply('2', 15, platform::ToGbk(QStringLiteral("Team & <b>A</b>,7")))},
    {"score alone", Reply('2', 15, "-1,95")},
    {"text too wide for the screen", Reply('2', 15, std::string(60, 'W') + ",123456789")},
    {"the splash again, captions cleared", Reply('2', 11, std::string(1, '\0'))},
};

TEST_F(ScorePictureTest, TheWindowAndTheDrawingAgreeOnEveryPixel) {
  for (const auto& shown : kReplies) {
    const auto [window, drawn] = Both(shown.reply);
    ASSERT_EQ(window.size(), Screen()) << shown.name;
    const Difference d = Compare(window, drawn);
    EXPECT_EQ(d.count, 0) << shown.name << ": first at " << d.first.x() << "," << d.first.y();
  }
}

TEST_F(ScorePictureTest, TheTileIsTheScreenStretched) {
  const QSize tile(320, 180);
  for (const auto& shown : kReplies) {
    const auto [window, drawn] = Both(shown.reply);
    // Stretched with smooth scaling and no kept aspect. DrawTile must reach the same pixels on its
    // own.
    const QImage window_tile = window.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                   .scaled(tile, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Taken again after this reply, as Both does.
    const LabelColours colours{Shown(window_.UnitColour()), Shown(window_.ScoreColour()),
                               Shown(window_.FontColour(ScoreLabel::kScoreAlone))};
    const QImage drawn_tile = DrawTile(state_, pictures_, colours, tile);
    ASSERT_EQ(drawn_tile.size(), tile);
    EXPECT_EQ(Compare(window_tile, drawn_tile).count, 0) << shown.name;
  }
}

}  // namespace
}  // namespace client
