// What a reply repaints in the score window: a new score or name in the same view repaints only
// where its old and new text lie (and what lies above), and what shows is then the same as a
// repaint of the whole window would show.
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include "client_windows.h"
#include "client_read.h"

namespace client {
namespace {

using namespace screen;
using namespace testing_support;

// Every region painted in the window, in its own coordinates.
class PaintRecorder : public QObject {
 public:
  explicit PaintRecorder(QWidget& window) : window_(window) {
    window.installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Paint)
      painted |= static_cast<QPaintEvent*>(event)->region();
    return false;
  }
  QRegion painted;

 private:
  QWidget& window_;
};

std::string ResultReply(const std::string& text) {
  std::string message;
  for (int i = 0; i < 8; ++i) message += "\x0F\x0A";
  return message + "1\x0F" + text;
}

class ScoreRepaintTest : public testing::Test {
 protected:
  // Handles a reply and waits until what it changed is painted.
  QRegion Repainted(const std::string& text) {
    recorder_.painted = QRegion();
    client::ClientRead(ResultReply(text), nullptr, &window_);
    Pump([&] { return !recorder_.painted.isEmpty(); });
    PumpFor(50ms);
    return recorder_.painted;
  }

  // What the screen shows, against the window painted whole.
  void ExpectTheScreenShowsTheWholeWindow() {
    const QImage shown =
        window_.screen()->grabWindow(window_.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage whole = window_.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), whole.size());
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
      for (int x = 0; x < whole.width(); ++x) differing += shown.pixel(x, y) != whole.pixel(x, y);
    EXPECT_EQ(differing, 0);
  }

  QRect LabelArea(ScoreLabel label) const {
    const LabelState& shown = window_.Shown().Label(label);
    return QRect(shown.left, shown.box.top, shown.box.width, shown.box.height).intersected(window_.rect());
  }

  ProgramFolder folder_;
  ClientWindows windows_{folder_.program()};
  client::ScoreWindow& window_ = *windows_.score;
  PaintRecorder recorder_{window_};
};

TEST_F(ScoreRepaintTest, ANewScoreRepaintsOnlyWhereTheScoresLie) {
  Repainted("Team A,95");
  ASSERT_TRUE(Pump([&] { return window_.windowHandle() && window_.windowHandle()->isExposed(); }));
  const QRect score = LabelArea(ScoreLabel::kScore);

  const QRegion painted = Repainted("Team A,96");
  EXPECT_TRUE(QRegion(score).contains(painted.boundingRect())) << "beyond the score label";
  EXPECT_FALSE(painted.intersects(LabelArea(ScoreLabel::kUnitName)));
  // Two digits take a small part of a label as wide as the screen.
  EXPECT_LT(painted.boundingRect().width(), score.width() / 2);
  ExpectTheScreenShowsTheWholeWindow();

  // A long score, made smaller to fit, and back.
  EXPECT_TRUE(QRegion(score).contains(Repainted("Team A,123456789.50").boundingRect()));
  ExpectTheScreenShowsTheWholeWindow();
  EXPECT_TRUE(QRegion(score).contains(Repainted("Team A,7").boundingRect()));
  ExpectTheScreenShowsTheWholeWindow();
}

TEST_F(ScoreRepaintTest, ANewNameRepaintsOnlyWhereTheNamesLie) {
  Repainted("Team A,95");
  ASSERT_TRUE(Pump([&] { return window_.windowHandle() && window_.windowHandle()->isExposed(); }));
  const QRegion painted = Repainted("Team Blue,95");
  EXPECT_TRUE(QRegion(LabelArea(ScoreLabel::kUnitName)).contains(painted.boundingRect()));
  EXPECT_FALSE(painted.intersects(LabelArea(ScoreLabel::kScore)));
  ExpectTheScreenShowsTheWholeWindow();
}

TEST_F(ScoreRepaintTest, AChangeOfViewShowsTheNewView) {
  Repainted("Team A,95");
  ASSERT_TRUE(Pump([&] { return window_.windowHandle() && window_.windowHandle()->isExposed(); }));
  EXPECT_FALSE(Repainted("-1,88").isEmpty());
  ExpectTheScreenShowsTheWholeWindow();
  EXPECT_FALSE(Repainted("Team A,95").isEmpty());
  ExpectTheScreenShowsTheWholeWindow();
}

}  // namespace
}  // namespace client
