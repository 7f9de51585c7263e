// The score window as it is created: its size, its logo, the colours from the settings file and
// the picture files beside the program.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

#include <filesystem>

#include "client_read.h"
#include "client_windows.h"
#include "logo_geometry.h"
#include "message_bytes.h"
#include "screen/pictures/tests/bad_picture_files.h"

namespace client {
namespace {

using namespace screen;
using namespace testing_support;

// Expected values for the settings names clRed and clBlue. The Names case pairs them that way, and
// the last case shows "$0000ff" also reading as kRed.
constexpr colour::Colour kRed = 0x000000FF;
constexpr colour::Colour kBlue = 0x00FF0000;

// Covers the whole primary screen in global coordinates, including its offset from any other
// screen. The first test needs that offset to be non-zero, so a window left at the origin cannot
// pass.
QRect ScreenArea() {
  return QGuiApplication::primaryScreen()->geometry();
}
QSize Screen() {
  return ScreenArea().size();
}

// Rebuilds a label's rectangle from two sources: the left edge comes from LabelState::left, and
// top, width and height come from its box. One comparison therefore checks both.
QRect Bounds(const client::ScoreWindow& window, ScoreLabel label) {
  const LabelState& shown = window.Shown().Label(label);
  return QRect(shown.left, shown.box.top, shown.box.width, shown.box.height);
}

// Averages an image by smoothly scaling it to one pixel. Tests compare this mean colour rather
// than single pixels, so JPEG compression noise does not matter.
QRgb MeanOf(const QImage& image) {
  const QImage small = image.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return small.pixel(0, 0);
}

// Writes a solid-colour JPEG at quality 95. ASSERT_TRUE inside a void helper returns only from the
// helper, so a failed save marks the test failed while the caller goes on.
void WriteJpeg(const std::string& path, QColor fill, QSize size = QSize(64, 48)) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(fill);
  ASSERT_TRUE(image.save(QString::fromStdString(path), "JPEG", 95));
}

// Each channel may differ by less than 12 to absorb JPEG rounding. For example, a fill of (250,
// 250, 0) read back as (246, 252, 5) still counts as near.
bool Near(QRgb a, QColor b) {
  return std::abs(qRed(a) - b.red()) < 12 && std::abs(qGreen(a) - b.green()) < 12 &&
         std::abs(qBlue(a) - b.blue()) < 12;
}

// Each test gets a fresh ProgramFolder, and ClientWindows is built from folder_.program(). Tests
// that need settings or picture files therefore write them before building the windows.
class ScoreWindowTest : public testing::Test {
 protected:
  ProgramFolder folder_;
};

TEST_F(ScoreWindowTest, CoversThePrimaryScreenHiddenWithTheLogoCentred) {
  // With the screen away from the origin, geometry equal to ScreenArea proves the window follows
  // the screen's position, not just its size.
  ASSERT_NE(ScreenArea().topLeft(), QPoint(0, 0)) << "the test screen lies beside another";
  ClientWindows windows(folder_.program());
  client::ScoreWindow& form = *windows.score;
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.geometry(), ScreenArea());
  // Right after construction every background is flagged visible, although the window itself is
  // hidden.
  for (const Background image : kBackgrounds) EXPECT_TRUE(form.Shown().BackgroundVisible(image));
  const Rect logo = CentredLogo(Screen().width(), Screen().height());
  EXPECT_EQ(form.Surface().LogoPlace(), QRect(logo.left, logo.top, logo.width, logo.height));
  // The labels keep their design bounds until a reply lays them out.
  EXPECT_EQ(Bounds(form, ScoreLabel::kUnitName), QRect(8, 32, 608, 72));
  // A negative left is allowed: both score boxes start 16 pixels left of the window's edge, so
  // part of them lies outside it.
  EXPECT_EQ(Bounds(form, ScoreLabel::kScore), QRect(-16, 75, 624, 260));
  EXPECT_EQ(Bounds(form, ScoreLabel::kScoreAlone), QRect(-16, 31, 624, 297));
}

// The stack, bottom to top: the unit-and-score picture, its two labels, the score-alone picture,
// its label, the splash, the logo. Each layer shows only where nothing above it is shown.
TEST_F(ScoreWindowTest, PaintsItsLayersInTheirStackingOrder) {
  ClientWindows windows(folder_.program());
  client::ScoreWindow& form = *windows.score;
  const ScreenPictures& pictures = form.Surface().Pictures();
  const QRect unit = Bounds(form, ScoreLabel::kUnitName);
  const QRect logo = form.Surface().LogoPlace();
  // Works on a copy of the shown state; nothing changes on screen until the copy is passed back
  // through Show.
  ScreenState state = form.Shown();
  state.SetCaption(ScoreLabel::kUnitName, "WW");
  state.SetCaption(ScoreLabel::kScoreAlone, "8888");
  // Sets the three background flags, shows the state and grabs the widget as RGB32. This puts its
  // pixels in the same format as the stretched pictures.
  const auto shown = [&](bool unit_and_score, bool score_alone, bool splash) {
    state.SetBackgroundVisible(Background::kUnitAndScore, unit_and_score);
    state.SetBackgroundVisible(Background::kScoreAlone, score_alone);
    state.SetBackgroundVisible(Background::kSplash, splash);
    form.Show(state);
    return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
  };
  // Stretches a picture over the full screen, ignoring aspect ratio. Areas where nothing above the
  // picture is drawn should then match the grab pixel for pixel.
  const auto stretched = [&](const QImage& picture) {
    return picture.scaled(Screen(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
  };
  // Counts the pixels in the area whose colour differs from the picture underneath. QRect's
  // bottom() and right() are the last pixel, hence the inclusive loops. Zero means the area shows
  // the picture untouched.
  const auto ink = [](const QImage& drawn, const QImage& under, const QRect& area) {
    int differing = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) differing += drawn.pixel(x, y) != under.pixel(x, y);
    return differing;
  };
  // The splash covers both other pictures and every label; the logo lies over it.
  const QImage splash = stretched(pictures.splash);
  const QImage all = shown(true, true, true);
  EXPECT_EQ(ink(all, splash, unit), 0);
  // More than one logo pixel in twenty must differ from the splash, so the logo is really drawn
  // above it.
  EXPECT_GT(ink(all, splash, logo), logo.width() * logo.height() / 20);
  // The score-alone picture covers the unit name, its own label lies over it.
  const QImage score_alone = stretched(pictures.score_alone);
  const QImage lone = shown(true, true, false);
  EXPECT_EQ(ink(lone, score_alone, unit), 0);
  // The score-alone bounds start at x = -16, outside the grabbed image, so they are clipped to the
  // window first. For example, the design bounds (-16, 31, 624, 297) become (0, 31, 608, 297).
  EXPECT_GT(ink(lone, score_alone, Bounds(form, ScoreLabel::kScoreAlone).intersected(form.rect())), 0);
  // Over the unit-and-score picture the unit name shows.
  const QImage unit_and_score = stretched(pictures.unit_and_score);
  EXPECT_GT(ink(shown(true, false, false), unit_and_score, unit), 0);
  // A point two pixels inside the unit label's corner, taken to lie clear of the "WW" glyphs.
  // Matching the picture there shows the label fills no background.
  const QPoint beside_text = unit.topLeft() + QPoint(2, 2);
  EXPECT_EQ(shown(true, false, false).pixel(beside_text), unit_and_score.pixel(beside_text))
      << "a label paints only its text";
}

// The three built-in pictures lean to different colours: unit-and-score is bluer than green,
// score-alone is greener than blue, and the splash is redder than green. Later tests use these
// leanings to tell a built-in picture from a replaced one.
TEST_F(ScoreWindowTest, BuiltInPicturesTellTheStatesApart) {
  ClientWindows windows(folder_.program());
  client::ScoreWindow& form = *windows.score;
  const QRgb unit_score = MeanOf(form.Surface().Pictures().unit_and_score);
  const QRgb score = MeanOf(form.Surface().Pictures().score_alone);
  const QRgb splash = MeanOf(form.Surface().Pictures().splash);
  EXPECT_GT(qBlue(unit_score), qGreen(unit_score));
  EXPECT_GT(qGreen(score), qBlue(score));
  EXPECT_GT(qRed(splash), qGreen(splash));
  const QImage& logo = form.Surface().Pictures().logo;
  ASSERT_EQ(logo.size(), QSize(515, 193));
  EXPECT_EQ(qAlpha(logo.pixel(0, 0)), 0);  // the transparent colour is left out
}

struct ColourCase {
  const char* name;
  QString settings;  // empty: no settings file
  colour::Colour label1, label2, label3;
};

// Combines the folder fixture with the parameter, so each colour case reads its own fresh folder.
class ScoreWindowColourTest : public ScoreWindowTest, public testing::WithParamInterface<ColourCase> {};

TEST_P(ScoreWindowColourTest, ReadsTheColoursOfTheSettingsFile) {
  // An empty settings string writes no file at all, which is the NoFile case.
  if (!GetParam().settings.isEmpty()) folder_.WriteSettings(GetParam().settings);
  ClientWindows windows(folder_.program());
  EXPECT_EQ(windows.score->FontColour(ScoreLabel::kUnitName), GetParam().label1);
  EXPECT_EQ(windows.score->FontColour(ScoreLabel::kScore), GetParam().label2);
  EXPECT_EQ(windows.score->FontColour(ScoreLabel::kScoreAlone), GetParam().label3);
}

// The rules of reading them are client/score_colours' (score_colours_test.cpp); here, that the
// window takes what they give, to each of its three labels.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreWindowColourTest,
    testing::Values(
        ColourCase{"NoFile", "", colour::clBlack, colour::clBlack, colour::clBlack},
        ColourCase{"Names", "[设置]\r\n单位字体颜色=clRed\r\n分数字体颜色=clBlue\r\n", kRed, kBlue, kRed},
        ColourCase{"BadUnitColourChangesNothing", "[设置]\r\n单位字体颜色=#FF0000\r\n分数字体颜色=clBlue\r\n",
                   colour::clBlack, colour::clWindowText, colour::clWindowText},
        ColourCase{"BadScoreColourKeepsTheUnitColour",
                   "[设置]\r\n单位字体颜色=$0000ff\r\n分数字体颜色=red\r\n", kRed, colour::clWindowText,
                   kRed}),
    [](const testing::TestParamInfo<ColourCase>& param_info) { return param_info.param.name; });

TEST_F(ScoreWindowTest, ScorePictureFileReplacesBothScoreBackgrounds) {
  // The picture file is written before ClientWindows is built, which is where the pictures are
  // read.
  WriteJpeg(folder_ / "分值.jpg", QColor(250, 250, 0));
  ClientWindows windows(folder_.program());
  EXPECT_TRUE(
      Near(MeanOf(windows.score->Surface().Pictures().unit_and_score), QColor(250, 250, 0)));
  EXPECT_TRUE(Near(MeanOf(windows.score->Surface().Pictures().score_alone), QColor(250, 250, 0)));
  EXPECT_GT(qRed(MeanOf(windows.score->Surface().Pictures().splash)), 100);  // built-in splash
}

TEST_F(ScoreWindowTest, SplashPictureFileReplacesOnlyTheSplash) {
  WriteJpeg(folder_ / "竞赛.jpg", QColor(0, 250, 250));
  ClientWindows windows(folder_.program());
  EXPECT_TRUE(Near(MeanOf(windows.score->Surface().Pictures().splash), QColor(0, 250, 250)));
  const QRgb unit_score = MeanOf(windows.score->Surface().Pictures().unit_and_score);
  EXPECT_GT(qBlue(unit_score), qGreen(unit_score));  // built-in
}

// Each picture file stands alone: a bad score picture keeps the built-in one, with no box, and the
// good splash file beside it is still used; the refusal names the file and why.
TEST_F(ScoreWindowTest, ABadPictureFileKeepsOnlyItsOwnPictureBuiltIn) {
  // A valid 320x240 JPEG whose bytes seed the bad-file cases. Each case carries a name, its bytes
  // and the fault expected for it.
  WriteJpeg(folder_ / "whole.jpg", QColor(250, 250, 0), QSize(320, 240));
  const std::vector<pictures::test::BadPictureFile> cases =
      pictures::test::BadPictureFiles(testsupport::ReadFile(folder_ / "whole.jpg"));
  ASSERT_FALSE(cases.empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all clears what the previous case left, which may be a directory rather than a file.
    std::filesystem::remove_all(folder_ / "分值.jpg");
    // Empty bytes mean a directory is put where the picture file should be.
    if (c.bytes.empty())
      std::filesystem::create_directory(folder_ / "分值.jpg");
    else
      testsupport::WriteFile(folder_ / "分值.jpg", c.bytes);
    WriteJpeg(folder_ / "竞赛.jpg", QColor(0, 250, 250));
    // Counts error boxes raised while it lives. The expected count of zero means a refused picture
    // is reported only through the status line.
    ErrorBoxCatcher errors;
    ClientWindows windows(folder_.program());
    // The window's picture problems are handed to the connection window explicitly; its status
    // text must then name the refused file in quotes.
    windows.connection->TellPictureProblems(windows.score->PictureProblems());
    EXPECT_EQ(errors.count, 0);
    const std::vector<screen::RefusedPicture>& refused = windows.score->PictureProblems().Refused();
    // Exactly one refusal is expected, so the good splash file written beside the bad one must not
    // add a second.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].name, "分值.jpg");
    EXPECT_EQ(refused[0].fault, c.fault);
    EXPECT_TRUE(windows.connection->StatusText().contains(QString::fromUtf8("图片“分值.jpg”")))
        << windows.connection->StatusText().toStdString();
    EXPECT_TRUE(Near(MeanOf(windows.score->Surface().Pictures().splash), QColor(0, 250, 250)));
    const QRgb unit_score = MeanOf(windows.score->Surface().Pictures().unit_and_score);
    EXPECT_GT(qBlue(unit_score), qGreen(unit_score));  // built-in
  }
}

TEST_F(ScoreWindowTest, LogoDragsWithTheLeftButtonWithinTheScreen) {
  ClientWindows windows(folder_.program());
  client::ScoreWindow& form = *windows.score;
  const QRect start = form.Surface().LogoPlace();
  const int max_left = Screen().width() - start.width();
  const int max_top = Screen().height() - start.height();

  // Dragging only starts with the left button. Later moves are measured from this start point of
  // (10, 10), not from the previous move.
  form.StartLogoDrag(Qt::LeftButton, 10, 10);
  form.DragLogo(Qt::LeftButton, 30, 15);  // 20 right, 5 down
  EXPECT_EQ(form.Surface().LogoPlace().topLeft(), start.topLeft() + QPoint(20, 5));

  // An offset of about 5000 up and left would put the logo far off screen, so it is clamped to the
  // top-left corner.
  form.DragLogo(Qt::LeftButton, 10 - 5000, 15 - 5000);
  EXPECT_EQ(form.Surface().LogoPlace().topLeft(), QPoint(0, 0));
  // Clamped on the other side to the screen size minus the logo size, so the logo stays wholly on
  // screen.
  form.DragLogo(Qt::LeftButton, 10 + 9000, 10 + 9000);
  EXPECT_EQ(form.Surface().LogoPlace().topLeft(), QPoint(max_left, max_top));

  // Other buttons do nothing.
  const QPoint before = form.Surface().LogoPlace().topLeft();
  // Neither starting nor moving with the right button changes the logo's place, and no drag
  // changes its size.
  form.StartLogoDrag(Qt::RightButton, 0, 0);
  form.DragLogo(Qt::RightButton, -200, -200);
  EXPECT_EQ(form.Surface().LogoPlace().topLeft(), before);
  EXPECT_EQ(form.Surface().LogoPlace().size(), start.size());
}

TEST_F(ScoreWindowTest, CloseRequestOnlyHides) {
  ClientWindows windows(folder_.program());
  // A splash reply read through ClientRead makes the hidden window visible.
  client::ClientRead(testsupport::bytes::SplashReply('1'), nullptr, windows.score.get());
  EXPECT_TRUE(windows.score->isVisible());
  windows.score->close();
  EXPECT_FALSE(windows.score->isVisible());
  // Closing must clear the visible flag in the shown state as well as hiding the widget.
  EXPECT_FALSE(windows.score->Shown().WindowVisible()) << "the next reply shows it again";
  client::ClientRead(testsupport::bytes::SplashReply('1'), nullptr, windows.score.get());
  EXPECT_TRUE(windows.score->isVisible());
}

// Pixels of the unit name's bounds that its text painted, with no picture under it.
int InkOf(client::ScoreWindow& window, const std::string& caption) {
  ScreenState state = window.Shown();
  // All backgrounds are hidden, so any pixel differing from the window colour can only come from
  // the label's text.
  for (const Background image : kBackgrounds) state.SetBackgroundVisible(image, false);
  state.SetCaption(ScoreLabel::kUnitName, caption);
  window.Show(state);
  const QImage shown = window.grab().toImage();
  const QRect label = Bounds(window, ScoreLabel::kUnitName);
  // The window's own palette colour, which unpainted parts of the grab are compared against.
  const QRgb empty = window.palette().color(QPalette::Window).rgb();
  int ink = 0;
  for (int y = label.top(); y <= label.bottom(); ++y)
    for (int x = label.left(); x <= label.right(); ++x) ink += shown.pixel(x, y) != empty;
  return ink;
}

TEST_F(ScoreWindowTest, LabelsDrawTheirTextAsItStands) {
  ClientWindows windows(folder_.program());
  client::ScoreWindow& form = *windows.score;
  const int one = InkOf(form, "&");
  EXPECT_GT(one, 0);  // not taken for a mnemonic prefix
  // If "&&" were read as an escaped single ampersand, it would give about the same ink as "&".
  // More than one and a half times that amount shows two characters are drawn.
  EXPECT_GT(InkOf(form, "&&"), one * 3 / 2);  // two ampersands, not one
  const int markup = InkOf(form, "<b>x</b>");
  // If the tags were taken as markup, only a bold "x" would show. More than three times the ink of
  // a plain "x" shows the tags themselves are drawn.
  EXPECT_GT(markup, InkOf(form, "x") * 3);  // the tags are drawn as text
  // An empty caption leaves no ink at all, so a label draws no box or border of its own.
  EXPECT_EQ(InkOf(form, ""), 0);  // only the text is painted
}

TEST_F(ScoreWindowTest, ResultReplyLaysOutForTheScreen) {
  ClientWindows windows(folder_.program());
  client::ScoreWindow& form = *windows.score;
  std::string message;
  // Eight repetitions of the two-byte pair come before the fields this reply is about.
  for (int i = 0; i < 8; ++i) message += "\x0F\x0A";
  // The last field splits at its comma: "Team & <b>A</b>" becomes the unit name and "95" the
  // score, with the ampersand and tags kept as they are.
  message +=
      "1\x0F"
      "Team & <b>A</b>,95";
  client::ClientRead(message, nullptr, &form);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.geometry(), ScreenArea());
  EXPECT_EQ(form.Shown().Label(ScoreLabel::kUnitName).caption, "Team & <b>A</b>");
  EXPECT_EQ(form.Shown().Label(ScoreLabel::kScore).caption, "95");
  // The score box is laid out from the screen height. With h = 1080, its top is 1080 * 140 / 453 =
  // 333 and its height is 1080 * 260 / 453 = 619. It keeps its left of -16 and takes the full
  // screen width.
  const int h = Screen().height();
  EXPECT_EQ(Bounds(form, ScoreLabel::kScore),
            QRect(-16, h * 140 / 453, Screen().width(), h * 260 / 453));
  EXPECT_EQ(form.Shown().Box(ScoreLabel::kScore).font_height, h * 260 / 453);
  // The label font is sized so its line height comes within one pixel of the box height.
  EXPECT_NEAR(QFontMetricsF(form.Surface().LabelFont(ScoreLabel::kScore)).height(), h * 260 / 453, 1.0);
  // A result reply shows only the unit-and-score background and hides the other two.
  EXPECT_FALSE(form.Shown().BackgroundVisible(Background::kSplash));
  EXPECT_FALSE(form.Shown().BackgroundVisible(Background::kScoreAlone));
  EXPECT_TRUE(form.Shown().BackgroundVisible(Background::kUnitAndScore));
}

}  // namespace
}  // namespace client
