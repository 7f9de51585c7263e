// What a hall sees with nothing configured: the real client program on private X displays of three
// sizes, a scripted server on 127.0.0.1:6688, and figures measured from screenshots: how well the
// default type reads on the built-in pictures, that the score keeps clear of the centred logo,
// whether long texts show whole, and the logo file beside the program.
#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "child_process.h"
#include "gbk_text.h"
#include "messages.h"
#include "raw_peer.h"
#include "wait.h"
#include "x11_tools.h"
#include "xvfb.h"

namespace client {
namespace {

using namespace std::chrono_literals;
using namespace testsupport;

constexpr std::uint16_t kPort = 6688;
// Blanks draw nothing; an empty field would not count, and the reply would show the splash.
const QString kBlankUnitAndScore = QStringLiteral(" , ");
const QString kBlankScoreAlone = QStringLiteral("-1, ");

// WCAG 2 relative luminance and contrast ratio.
double Luminance(QColor c) {
  const auto linear = [](int channel) {
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}
double Contrast(QColor a, QColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool Differs(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 96;
}

// The pixels of `area` where a screen with text differs clearly from the same screen without it:
// the glyphs. Also their bounds and the mean colour of the plain screen beneath them.
struct Glyphs {
  std::vector<QPoint> pixels;
  QRect bounds;
  QColor beneath;
};

Glyphs GlyphsOf(const QImage& with_text, const QImage& without, const QRect& area) {
  Glyphs g;
  long long r = 0, gr = 0, b = 0;
  const QRect clipped = area.intersected(with_text.rect());
  for (int y = clipped.top(); y <= clipped.bottom(); ++y)
    for (int x = clipped.left(); x <= clipped.right(); ++x) {
      const QRgb plain = without.pixel(x, y);
      if (!Differs(with_text.pixel(x, y), plain)) continue;
      g.pixels.emplace_back(x, y);
      g.bounds |= QRect(x, y, 1, 1);
      r += qRed(plain);
      gr += qGreen(plain);
      b += qBlue(plain);
    }
  const auto n = static_cast<long long>(std::max<std::size_t>(g.pixels.size(), 1));
  g.beneath = QColor(static_cast<int>(r / n), static_cast<int>(gr / n), static_cast<int>(b / n));
  return g;
}

// The logo's opaque parts where it starts (centred, half the screen wide, 515 x 193 in proportion),
// found as the pixels it changes on a blank screen and boxed by where they lie on it: the plate in
// the middle of its top edge, a mark in each corner. Text that ran under a part would show through
// its smoothed edges and beside its strokes, inside the part's box.
std::vector<QRect> LogoParts(const QImage& with_logo, const QImage& without) {
  const int w = with_logo.width() / 2;
  const int h = w * 193 / 515;
  const int left = with_logo.width() / 2 - w / 2, top = with_logo.height() / 2 - h / 2;
  std::vector<QRect> parts(6);
  for (int y = top; y < top + h; ++y)
    for (int x = left; x < left + w; ++x)
      if (Differs(with_logo.pixel(x, y), without.pixel(x, y))) {
        const int column = (x - left) * 4 < w ? 0 : (x - left) * 4 < 3 * w ? 1 : 2;
        const int row = (y - top) * 2 < h ? 0 : 1;
        parts[static_cast<std::size_t>(row * 3 + column)] |= QRect(x, y, 1, 1);
      }
  return parts;
}

// How many of `glyphs` lie within the logo's parts.
int UnderLogo(const Glyphs& glyphs, const std::vector<QRect>& parts) {
  int under = 0;
  for (const QPoint& p : glyphs.pixels)
    for (const QRect& part : parts) under += part.contains(p) ? 1 : 0;
  return under;
}

struct ScreenSize {
  int width, height;
};

void PrintTo(const ScreenSize& s, std::ostream* os) {
  *os << s.width << "x" << s.height;
}

// Rows of the labels as the client lays them out (design height 453). The scores may lie lower, to
// keep clear of the logo: FromTop runs from a label's top to the screen's bottom.
QRect UnitRows(ScreenSize s) {
  return QRect(0, s.height * 32 / 453, s.width, s.height * 72 / 453);
}
QRect ScoreRows(ScreenSize s) {
  return QRect(0, s.height * 140 / 453, s.width, s.height * 260 / 453);
}
QRect ScoreAloneRows(ScreenSize s) {
  return QRect(0, s.height * 96 / 453, s.width, s.height * 297 / 453);
}
QRect FromTop(const QRect& rows, ScreenSize s) {
  return QRect(0, rows.top(), s.width, s.height - rows.top());
}

// The background's hue, read in the bottom left corner: the logo starts in the middle and is
// dragged to the top left, so it never lies there. None while the window is still dark or grey
// (not yet painted), so that a blank first frame is never taken for a blue view.
std::optional<Hue> ViewHue(const QImage& shot) {
  const QColor c = MeanColour(shot, QRect(0, shot.height() - 30, 30, 30));
  const int top = std::max({c.red(), c.green(), c.blue()});
  const int rest = c.red() + c.green() + c.blue() - top - std::min({c.red(), c.green(), c.blue()});
  if (top < 60 || top - rest < 30) return std::nullopt;
  if (top == c.red()) return Hue::Red;
  if (top == c.green()) return Hue::Green;
  return Hue::Blue;
}

class ScoreScreenTest : public testing::TestWithParam<ScreenSize> {
 protected:
  void SetUp() override {
    program_ = CopyInto(CLIENT_PROGRAM, folder_.path());
    std::filesystem::create_directory(runtime_.path() + "/rt");
    std::filesystem::permissions(runtime_.path() + "/rt", std::filesystem::perms::owner_all);
  }

  ScreenSize Size() const { return {x_->width(), x_->height()}; }

  void Start() {
    client_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{program_, "--connect", "127.0.0.1", "--seat", "2"},
        std::map<std::string, std::string>{{"DISPLAY", x_->display()},
                                           {"QT_QPA_PLATFORM", "xcb"},
                                           {"XDG_RUNTIME_DIR", runtime_.path() + "/rt"}},
        folder_.path(), folder_ / "client.log");
  }

  void TakeConnection() {
    peer_ = listener_.Accept(30s);
    ASSERT_GE(peer_.fd(), 0) << "no connection; log: " << ReadFile(folder_ / "client.log");
    ASSERT_EQ(peer_.ReceiveExactly(18, 30s), testmsg::Register('2'));
  }

  // Answers the next poll with a result reply (UTF-8 here, GBK on the wire) and returns the screen
  // once it shows `hue` in its corner, differs from `before` and has stopped changing.
  QImage Show(const QString& result, Hue hue, const QImage& before = {}) {
    EXPECT_EQ(peer_.ReceiveExactly(18, 15s), testmsg::Poll('2'));
    peer_.Send(testsupport::bytes::Reply('2', 15, platform::ToGbk(result)));
    return Settled([&](const QImage& shot) { return ViewHue(shot) == hue && shot != before; });
  }

  QImage Settled(const std::function<bool(const QImage&)>& condition) {
    QImage last, shot;
    WaitUntil(
        [&] {
          last = shot;
          shot = Screenshot(x_->display());
          return !shot.isNull() && condition(shot) && shot == last;
        },
        30s, 150ms);
    return shot;
  }

  // Drags the logo from the centre of the screen to its top left corner, where no score lies.
  void DragLogoAway() {
    const ScreenSize s = Size();
    ASSERT_TRUE(DragWithLeftButton(x_->display(), s.width / 2, s.height / 2, 0, 0));
  }

  TempDir folder_;
  TempDir runtime_;
  std::string program_;
  std::unique_ptr<Xvfb> x_ = std::make_unique<Xvfb>(GetParam().width, GetParam().height);
  RawListener listener_{kPort};
  RawPeer peer_;
  std::unique_ptr<ChildProcess> client_;
};

// The default black type on the built-in pictures, and the logo centred as the screen starts.
TEST_P(ScoreScreenTest, DefaultTypeReadsAndTheLogoLeavesTheScoreVisible) {
  Start();
  TakeConnection();
  const ScreenSize s = Size();
  const QString unit = QStringLiteral("北京红队"), score = QStringLiteral("98.50");

  // With the logo where it starts: blank and written screens of both views.
  const QImage unit_blank = Show(kBlankUnitAndScore, Hue::Blue);
  const QImage unit_written = Show(unit + "," + score, Hue::Blue, unit_blank);
  const QImage alone_blank = Show(kBlankScoreAlone, Hue::Green);
  const QImage alone_written = Show("-1," + score, Hue::Green, alone_blank);
  // The same with the logo dragged away.
  DragLogoAway();
  const QImage alone_written_free = Settled([&](const QImage& shot) { return shot != alone_written; });
  const QImage alone_blank_free = Show(kBlankScoreAlone, Hue::Green, alone_written_free);
  const QImage unit_blank_free = Show(kBlankUnitAndScore, Hue::Blue);
  const QImage unit_written_free = Show(unit + "," + score, Hue::Blue, unit_blank_free);

  const Glyphs unit_glyphs = GlyphsOf(unit_written, unit_blank, UnitRows(s));
  const Glyphs score_glyphs = GlyphsOf(unit_written_free, unit_blank_free, ScoreRows(s));
  const Glyphs alone_glyphs = GlyphsOf(alone_written_free, alone_blank_free, ScoreAloneRows(s));
  ASSERT_GT(unit_glyphs.pixels.size(), 500u);
  EXPECT_GE(Contrast(Qt::black, unit_glyphs.beneath), 4.5);
  std::cout << "  " << s.width << "x" << s.height << " unit name: contrast "
            << Contrast(Qt::black, unit_glyphs.beneath) << " : 1\n";
  // The logo starts below the unit name, where the scores would lie: they keep clear of it.
  const struct {
    const char* label;
    const Glyphs& glyphs;
    Glyphs with_logo;
    std::vector<QRect> logo;
  } scores[] = {{"score", score_glyphs, GlyphsOf(unit_written, unit_blank, FromTop(ScoreRows(s), s)),
                 LogoParts(unit_blank, unit_blank_free)},
                {"score alone", alone_glyphs, GlyphsOf(alone_written, alone_blank, FromTop(ScoreAloneRows(s), s)),
                 LogoParts(alone_blank, alone_blank_free)}};
  for (const auto& view : scores) {
    SCOPED_TRACE(view.label);
    ASSERT_GT(view.glyphs.pixels.size(), 500u);
    ASSERT_GT(view.with_logo.pixels.size(), 500u);
    ASSERT_FALSE(view.logo[1].isEmpty()) << "no plate found";
    const double contrast = Contrast(Qt::black, view.glyphs.beneath);
    const int under = UnderLogo(view.with_logo, view.logo);
    std::cout << "  " << s.width << "x" << s.height << " " << view.label << ": contrast " << contrast
              << " : 1, " << under << " of its pixels under the logo\n";
    EXPECT_GE(contrast, 4.5);
    EXPECT_EQ(under, 0);
  }
}

// Texts too wide for the screen are drawn smaller and whole; short ones keep their size.
TEST_P(ScoreScreenTest, LongTextsShowWholeAndShortOnesKeepTheirSize) {
  Start();
  TakeConnection();
  const ScreenSize s = Size();
  const QImage first = Show(kBlankUnitAndScore, Hue::Blue);
  DragLogoAway();
  const QImage blank = Settled([&](const QImage& shot) { return shot != first; });
  const QImage short_score = Show(QStringLiteral("x,95"), Hue::Blue, blank);
  const QImage five_score = Show(QStringLiteral("x,98.50"), Hue::Blue, short_score);
  const QImage long_texts =
      Show(QStringLiteral("中华人民共和国第十四届运动会,123456789.50"), Hue::Blue, five_score);
  const int margin = (s.width + 99) / 100;

  const Glyphs name = GlyphsOf(long_texts, blank, UnitRows(s));
  const Glyphs twelve = GlyphsOf(long_texts, blank, ScoreRows(s));
  const Glyphs two = GlyphsOf(short_score, blank, ScoreRows(s));
  const Glyphs five = GlyphsOf(five_score, blank, ScoreRows(s));
  // Whole: within the margins, and centred where the label is (a text cut at one end would not be).
  const struct {
    const char* what;
    const Glyphs& glyphs;
    int centre;  // of the label on the screen
  } wide[] = {{"fourteen-character unit name", name, (8 + s.width - 2) / 2},
              {"twelve-character score", twelve, (s.width - 32) / 2}};
  for (const auto& text : wide) {
    SCOPED_TRACE(text.what);
    ASSERT_FALSE(text.glyphs.bounds.isEmpty());
    EXPECT_GE(text.glyphs.bounds.left(), margin - 2);
    EXPECT_LE(text.glyphs.bounds.right(), s.width - margin + 1);
    // (ink is not quite symmetric: a "1" stands right of its advance's middle).
    EXPECT_NEAR(text.glyphs.bounds.center().x(), text.centre, s.width / 100);
    // Cut short it would have run to an edge; drawn whole it fills most of the width.
    EXPECT_GT(text.glyphs.bounds.width(), s.width * 80 / 100);
  }
  // The two-character score fits: its digits are as tall as those of a five-character score,
  // which fits too, and taller than the twelve that had to shrink.
  EXPECT_NEAR(two.bounds.height(), five.bounds.height(), 2);
  EXPECT_LT(twelve.bounds.height(), two.bounds.height() * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScoreScreenTest,
                         testing::Values(ScreenSize{1920, 1080}, ScreenSize{1366, 768},
                                         ScreenSize{1024, 768}),
                         [](const auto& p) {
                           return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

// A logo file beside the program, on one screen size.
class LogoFileTest : public ScoreScreenTest {
 protected:
  // The built-in logo's top right corner bracket, in gold, where the logo starts on 1024 x 768.
  static int BuiltInBracket(const QImage& shot) {
    return CountNear(shot, QRect(708, 292, 56, 4), QColor(212, 160, 23));
  }
};

TEST_P(LogoFileTest, PngBesideTheProgramReplacesTheLogo) {
  // 200 x 100: a magenta rim 20 pixels wide around a see-through middle.
  QImage logo(200, 100, QImage::Format_ARGB32);
  logo.fill(QColor(230, 0, 230));
  for (int y = 20; y < 80; ++y)
    for (int x = 20; x < 180; ++x) logo.setPixel(x, y, qRgba(0, 0, 0, 0));
  ASSERT_TRUE(logo.save(QString::fromStdString(folder_ / "标志.png"), "PNG"));
  Start();
  TakeConnection();
  const QImage shot = Show(kBlankUnitAndScore, Hue::Blue);
  // Half the screen wide in the picture's own proportions, centred: 512 x 256 at 256, 256.
  EXPECT_GT(CountNear(shot, QRect(256, 256, 512, 20), QColor(230, 0, 230)), 512 * 18);
  EXPECT_GT(CountNear(shot, QRect(256, 492, 512, 20), QColor(230, 0, 230)), 512 * 18);
  EXPECT_EQ(CountNear(shot, QRect(320, 320, 384, 128), QColor(230, 0, 230)), 0);  // see-through
  EXPECT_EQ(BuiltInBracket(shot), 0);
}

TEST_P(LogoFileTest, BrokenLogoFileIsLoggedAndTheBuiltInLogoShows) {
  WriteFile(folder_ / "标志.png", "\x89PNG\r\n\x1a\nnot really");
  // No box waits for a person: the screen connects at once and shows the built-in logo.
  Start();
  TakeConnection();
  const QImage shot = Show(kBlankUnitAndScore, Hue::Blue);
  EXPECT_GT(BuiltInBracket(shot), 150);
  const std::string log = ReadFile(folder_ / "scoreboard-client.log");
  EXPECT_NE(log.find("标志.png"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Screen, LogoFileTest, testing::Values(ScreenSize{1024, 768}),
                         [](const auto&) { return std::string("1024x768"); });

}  // namespace
}  // namespace client
