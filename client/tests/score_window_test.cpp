// The score window as it is created: its size, its logo, the colours from the settings file and
// the picture files beside the program.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <gtest/gtest.h>

#include "client_read.h"
#include "client_windows.h"
#include "logo_geometry.h"
#include "message_bytes.h"

namespace client {
namespace {

using namespace screen;
using namespace testing_support;

constexpr colour::Colour kRed = 0x000000FF;
constexpr colour::Colour kBlue = 0x00FF0000;

QRect ScreenArea() {
  return QGuiApplication::primaryScreen()->geometry();
}
QSize Screen() {
  return ScreenArea().size();
}

QRgb MeanOf(const QImage& image) {
  const QImage small = image.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return small.pixel(0, 0);
}

void WriteJpeg(const std::string& path, QColor fill, QSize size = QSize(64, 48)) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(fill);
  ASSERT_TRUE(image.save(QString::fromStdString(path), "JPEG", 95));
}

bool Near(QRgb a, QColor b) {
  return std::abs(qRed(a) - b.red()) < 12 && std::abs(qGreen(a) - b.green()) < 12 &&
         std::abs(qBlue(a) - b.blue()) < 12;
}

class ScoreWindowTest : public testing::Test {
 protected:
  ProgramFolder folder_;
};

TEST_F(ScoreWindowTest, CoversThePrimaryScreenHiddenWithTheLogoCentred) {
  ASSERT_NE(ScreenArea().topLeft(), QPoint(0, 0)) << "the test screen lies beside another";
  ClientWindows windows(folder_.program());
  ScoreWindow& form = *windows.score;
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.geometry(), ScreenArea());
  for (const BackgroundPicture* background :
       {form.Picture(Background::kUnitAndScore), form.Picture(Background::kSplash),
        form.Picture(Background::kScoreAlone)}) {
    EXPECT_EQ(background->geometry(), form.rect());
    EXPECT_FALSE(background->isHidden());
  }
  const Rect logo = CentredLogo(Screen().width(), Screen().height());
  EXPECT_EQ(form.Logo()->geometry(), QRect(logo.left, logo.top, logo.width, logo.height));
  // The labels keep their design bounds until a reply lays them out.
  EXPECT_EQ(form.Label(ScoreLabel::kUnitName)->geometry(), QRect(8, 32, 608, 72));
  EXPECT_EQ(form.Label(ScoreLabel::kScore)->geometry(), QRect(-16, 75, 624, 260));
  EXPECT_EQ(form.Label(ScoreLabel::kScoreAlone)->geometry(), QRect(-16, 31, 624, 297));
  // Stacking, bottom to top.
  QList<const QObject*> children;
  for (const QObject* child : form.children()) children.push_back(child);
  const QList<const QObject*> expected = {form.Picture(Background::kUnitAndScore),
                                          form.Label(ScoreLabel::kUnitName),
                                          form.Label(ScoreLabel::kScore),
                                          form.Picture(Background::kScoreAlone),
                                          form.Label(ScoreLabel::kScoreAlone),
                                          form.Picture(Background::kSplash),
                                          form.Logo()};
  EXPECT_EQ(children.mid(0, 7), expected);
}

TEST_F(ScoreWindowTest, BuiltInPicturesTellTheStatesApart) {
  ClientWindows windows(folder_.program());
  ScoreWindow& form = *windows.score;
  const QRgb unit_score = MeanOf(form.Picture(Background::kUnitAndScore)->Picture());
  const QRgb score = MeanOf(form.Picture(Background::kScoreAlone)->Picture());
  const QRgb splash = MeanOf(form.Picture(Background::kSplash)->Picture());
  EXPECT_GT(qBlue(unit_score), qGreen(unit_score));
  EXPECT_GT(qGreen(score), qBlue(score));
  EXPECT_GT(qRed(splash), qGreen(splash));
  const QImage& logo = form.Logo()->Picture();
  ASSERT_EQ(logo.size(), QSize(515, 193));
  EXPECT_EQ(qAlpha(logo.pixel(0, 0)), 0);  // the transparent colour is left out
}

struct ColourCase {
  const char* name;
  QString settings;  // empty: no settings file
  colour::Colour label1, label2, label3;
};

class ScoreWindowColourTest : public ScoreWindowTest, public testing::WithParamInterface<ColourCase> {};

TEST_P(ScoreWindowColourTest, ReadsTheColoursOfTheSettingsFile) {
  if (!GetParam().settings.isEmpty()) folder_.WriteSettings(GetParam().settings);
  ClientWindows windows(folder_.program());
  EXPECT_EQ(windows.score->Label(ScoreLabel::kUnitName)->FontColour(), GetParam().label1);
  EXPECT_EQ(windows.score->Label(ScoreLabel::kScore)->FontColour(), GetParam().label2);
  EXPECT_EQ(windows.score->Label(ScoreLabel::kScoreAlone)->FontColour(), GetParam().label3);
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
  WriteJpeg(folder_ / "分值.jpg", QColor(250, 250, 0));
  ClientWindows windows(folder_.program());
  EXPECT_TRUE(
      Near(MeanOf(windows.score->Picture(Background::kUnitAndScore)->Picture()), QColor(250, 250, 0)));
  EXPECT_TRUE(Near(MeanOf(windows.score->Picture(Background::kScoreAlone)->Picture()), QColor(250, 250, 0)));
  EXPECT_GT(qRed(MeanOf(windows.score->Picture(Background::kSplash)->Picture())), 100);  // built-in splash
}

TEST_F(ScoreWindowTest, SplashPictureFileReplacesOnlyTheSplash) {
  WriteJpeg(folder_ / "竞赛.jpg", QColor(0, 250, 250));
  ClientWindows windows(folder_.program());
  EXPECT_TRUE(Near(MeanOf(windows.score->Picture(Background::kSplash)->Picture()), QColor(0, 250, 250)));
  const QRgb unit_score = MeanOf(windows.score->Picture(Background::kUnitAndScore)->Picture());
  EXPECT_GT(qBlue(unit_score), qGreen(unit_score));  // built-in
}

TEST_F(ScoreWindowTest, UnreadablePictureFileIsReportedAndEndsTheCreation) {
  testsupport::WriteFile(folder_ / "分值.jpg", "not a picture");
  WriteJpeg(folder_ / "竞赛.jpg", QColor(0, 250, 250));
  folder_.WriteSettings("[设置]\r\n单位字体颜色=clRed\r\n");
  ErrorBoxCatcher errors;
  ClientWindows windows(folder_.program());
  EXPECT_EQ(errors.count, 1);
  EXPECT_EQ(errors.icon, QMessageBox::Critical);
  EXPECT_EQ(errors.title, QStringLiteral("比分显示终端"));
  EXPECT_TRUE(errors.text.contains(QString::fromUtf8("分值.jpg"))) << errors.text.toStdString();
  EXPECT_TRUE(errors.text.endsWith('.'));
  // The built-in pictures stay, the splash file is never tried; what came before still holds.
  const QRgb unit_score = MeanOf(windows.score->Picture(Background::kUnitAndScore)->Picture());
  EXPECT_GT(qBlue(unit_score), qGreen(unit_score));
  EXPECT_GT(qRed(MeanOf(windows.score->Picture(Background::kSplash)->Picture())), 100);
  EXPECT_EQ(windows.score->Label(ScoreLabel::kUnitName)->FontColour(), kRed);
  EXPECT_EQ(windows.score->geometry(), ScreenArea());
}

TEST_F(ScoreWindowTest, LogoDragsWithTheLeftButtonWithinTheScreen) {
  ClientWindows windows(folder_.program());
  ScoreWindow& form = *windows.score;
  const QRect start = form.Logo()->geometry();
  const int max_left = Screen().width() - start.width();
  const int max_top = Screen().height() - start.height();

  form.StartLogoDrag(Qt::LeftButton, 10, 10);
  form.DragLogo(Qt::LeftButton, 30, 15);  // 20 right, 5 down
  EXPECT_EQ(form.Logo()->pos(), start.topLeft() + QPoint(20, 5));

  form.DragLogo(Qt::LeftButton, 10 - 5000, 15 - 5000);
  EXPECT_EQ(form.Logo()->pos(), QPoint(0, 0));
  form.DragLogo(Qt::LeftButton, 10 + 9000, 10 + 9000);
  EXPECT_EQ(form.Logo()->pos(), QPoint(max_left, max_top));

  // Other buttons do nothing.
  const QPoint before = form.Logo()->pos();
  form.StartLogoDrag(Qt::RightButton, 0, 0);
  form.DragLogo(Qt::RightButton, -200, -200);
  EXPECT_EQ(form.Logo()->pos(), before);
  EXPECT_EQ(form.Logo()->size(), start.size());
}

TEST_F(ScoreWindowTest, CloseRequestOnlyHides) {
  ClientWindows windows(folder_.program());
  client::ClientRead(testsupport::bytes::SplashReply('1'), nullptr, windows.score.get());
  EXPECT_TRUE(windows.score->isVisible());
  windows.score->close();
  EXPECT_FALSE(windows.score->isVisible());
  EXPECT_FALSE(windows.score->Shown().WindowVisible()) << "the next reply shows it again";
  client::ClientRead(testsupport::bytes::SplashReply('1'), nullptr, windows.score.get());
  EXPECT_TRUE(windows.score->isVisible());
}

// Pixels that the label's painting changed on a transparent canvas.
int InkOf(CaptionLabel& label) {
  QImage canvas(label.size(), QImage::Format_ARGB32);
  canvas.fill(Qt::transparent);
  label.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
  int ink = 0;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) ink += qAlpha(canvas.pixel(x, y)) > 128;
  return ink;
}

TEST_F(ScoreWindowTest, LabelsDrawTheirTextAsItStands) {
  QWidget window;
  CaptionLabel label(&window);
  label.setGeometry(8, 32, 608, 72);
  label.SetFontHeight(60);
  label.SetCaption("&");
  const int one = InkOf(label);
  EXPECT_GT(one, 0);  // not taken for a mnemonic prefix
  label.SetCaption("&&");
  EXPECT_GT(InkOf(label), one * 3 / 2);  // two ampersands, not one
  label.SetCaption("<b>x</b>");
  const int markup = InkOf(label);
  label.SetCaption("x");
  EXPECT_GT(markup, InkOf(label) * 3);  // the tags are drawn as text
  label.SetCaption("");
  EXPECT_EQ(InkOf(label), 0);  // only the text is painted
}

TEST_F(ScoreWindowTest, ResultReplyLaysOutForTheScreen) {
  ClientWindows windows(folder_.program());
  ScoreWindow& form = *windows.score;
  std::string message;
  for (int i = 0; i < 8; ++i) message += "\x0F\x0A";
  message +=
      "1\x0F"
      "Team & <b>A</b>,95";
  client::ClientRead(message, nullptr, &form);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.geometry(), ScreenArea());
  EXPECT_EQ(form.Label(ScoreLabel::kUnitName)->Caption(), QStringLiteral("Team & <b>A</b>"));
  EXPECT_EQ(form.Label(ScoreLabel::kScore)->Caption(), QStringLiteral("95"));
  const int h = Screen().height();
  EXPECT_EQ(form.Label(ScoreLabel::kScore)->geometry(),
            QRect(-16, h * 140 / 453, Screen().width(), h * 260 / 453));
  EXPECT_EQ(form.Label(ScoreLabel::kScore)->FontHeight(), h * 260 / 453);
  EXPECT_NEAR(QFontMetricsF(form.Label(ScoreLabel::kScore)->PaintFont()).height(), h * 260 / 453, 1.0);
  EXPECT_TRUE(form.Picture(Background::kSplash)->isHidden());
  EXPECT_TRUE(form.Picture(Background::kScoreAlone)->isHidden());
  EXPECT_FALSE(form.Picture(Background::kUnitAndScore)->isHidden());
}

}  // namespace
}  // namespace client
