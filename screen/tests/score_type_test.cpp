// The score labels' type: a real bold face, text fitted to the screen, and the area a text covers.
#include "score_type.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace screen {
namespace {

// The text as a label paints it on a transparent canvas.
QImage Painted(const QString& text, const QFont& font, QSize size) {
  QImage canvas(size, QImage::Format_ARGB32);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QRect(QPoint(0, 0), size), kLabelTextFlags, text);
  return canvas;
}

int Ink(const QImage& canvas) {
  int ink = 0;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) ink += qAlpha(canvas.pixel(x, y)) > 128;
  return ink;
}

QRect InkBounds(const QImage& canvas) {
  QRect bounds;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (qAlpha(canvas.pixel(x, y)) > 0) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// The labels' face has a bold of its own, for the Chinese unit names as for the digits: its
// strokes are clearly heavier than the regular face's, not the regular ones thickened a little.
TEST(ScoreTypeTest, BoldIsARealBoldFace) {
  const QFont bold = ScoreFont(-120);
  const QFontInfo info(bold);
  EXPECT_EQ(info.family(), QStringLiteral("Noto Sans CJK SC"));
  EXPECT_EQ(info.styleName(), QStringLiteral("Bold"));
  QFont regular = bold;
  regular.setBold(false);
  for (const QString& text : {QStringLiteral("北京红队"), QStringLiteral("98.50")}) {
    const int bold_ink = Ink(Painted(text, bold, QSize(800, 200)));
    const int regular_ink = Ink(Painted(text, regular, QSize(800, 200)));
    std::cout << "  " << text.toStdString() << ": bold " << bold_ink << " pixels of ink, regular "
              << regular_ink << "\n";
    EXPECT_GT(bold_ink, regular_ink * 13 / 10) << text.toStdString();
  }
}

TEST(ScoreTypeTest, CellHeightFollowsTheLabelHeight) {
  // Heights of the worked screens (and 4K's score), and small ones.
  for (int height : {72, 122, 171, 237, 260, 297, 440, 503, 619, 708, 1239, 12, 30}) {
    const QFont font = ScoreFont(height);
    EXPECT_NEAR(QFontMetricsF(font).height(), height, 1.0) << height;
    EXPECT_TRUE(font.bold());
  }
  EXPECT_EQ(ScoreFont(-72).pixelSize(), 72);  // a character height
}

// Text that shows whole keeps the designed font; text that would not is made smaller and then
// lies on the screen with 1 % of its width to spare on each side.
TEST(ScoreTypeTest, OnlyTextRunningOffTheScreenIsMadeSmaller) {
  const QRect score_label(-16, 333, 1920, 619);  // on 1920 x 1080
  const QRect unit_label(8, 76, 1910, 171);
  const QFont designed_score = ScoreFont(619);
  EXPECT_EQ(FittedScoreFont(QStringLiteral("95"), 619, score_label, 1920), designed_score);
  EXPECT_EQ(FittedScoreFont(QStringLiteral("98.50"), 619, score_label, 1920), designed_score);
  EXPECT_EQ(FittedScoreFont(QStringLiteral("北京红队"), 171, unit_label, 1920), ScoreFont(171));

  const struct {
    QString text;
    QRect label;
    int font_height;
    int screen_width;
  } long_texts[] = {{QStringLiteral("123456789.50"), score_label, 619, 1920},
                    {QStringLiteral("中华人民共和国第十四届运动会"), QRect(8, 54, 1014, 122), 122, 1024}};
  for (const auto& c : long_texts) {
    const int screen_width = c.screen_width;
    const QFont fitted = FittedScoreFont(c.text, c.font_height, c.label, screen_width);
    EXPECT_LT(fitted.pixelSize(), ScoreFont(c.font_height).pixelSize()) << c.text.toStdString();
    const QRect laid_out =
        QFontMetrics(fitted).boundingRect(QRect(QPoint(0, 0), c.label.size()), kLabelTextFlags, c.text);
    const int margin = (screen_width + 99) / 100;
    EXPECT_GE(c.label.x() + laid_out.left(), margin) << c.text.toStdString();
    EXPECT_LE(c.label.x() + laid_out.right(), screen_width - margin) << c.text.toStdString();
  }
}

// A new text repaints only the area of the old and the new one: every pixel of ink must lie in it.
TEST(ScoreTypeTest, TextAreaHoldsAllTheInk) {
  const QSize label(1024, 440);
  for (const QString& text :
       {QStringLiteral("95"), QStringLiteral("98.50"), QStringLiteral("北京红队"), QStringLiteral("Wjgq|_"),
        QStringLiteral("&&"), QStringLiteral("a\tb"), QStringLiteral("一\n二行")}) {
    for (const int font_height : {440, 122, -72}) {
      const QFont font = ScoreFont(font_height);
      const QRect area = TextArea(text, font, label);
      const QRect ink = InkBounds(Painted(text, font, label));
      EXPECT_TRUE(area.contains(ink)) << text.toStdString() << " at " << font_height;
    }
  }
  // And not much more: a short score repaints a narrow area.
  const QFont font = ScoreFont(440);
  const QRect ink = InkBounds(Painted(QStringLiteral("95"), font, label));
  EXPECT_LT(TextArea(QStringLiteral("95"), font, label).width(), ink.width() + font.pixelSize() / 2);
  EXPECT_TRUE(TextArea(QString(), ScoreFont(440), label).isEmpty());
}

}  // namespace
}  // namespace screen
