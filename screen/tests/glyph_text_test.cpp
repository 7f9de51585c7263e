// A line of text drawn from glyph pictures: it looks as QPainter draws it, and a new text differs
// from the old one only where its glyphs do.
#include "glyph_text.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "score_type.h"

namespace screen {
namespace {

QImage Canvas(QSize size) {
  QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
  // A transparent fill means only what is drawn counts as ink.
  canvas.fill(Qt::transparent);
  return canvas;
}

struct Ink {
  int pixels = 0;
  QRect bounds;
};

// Ink is any pixel more than half opaque. The count measures the amount of ink, and the bounds
// measure where it lies.
Ink InkOf(const QImage& canvas) {
  Ink ink;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (qAlpha(canvas.pixel(x, y)) > 128) {
        ++ink.pixels;
        ink.bounds |= QRect(x, y, 1, 1);
      }
  return ink;
}

// Glyph drawing must match QPainter's ink bounds to within one pixel and its ink count to within a
// fiftieth. The texts cover digits, Chinese characters, and "&" and markup drawn as they stand.
TEST(GlyphTextTest, DrawsAsQPainterDraws) {
  const QSize label(1200, 300);
  for (const QString& text :
       {QStringLiteral("98.50"), QStringLiteral("北京红队"), QStringLiteral("Team & <b>A</b>")}) {
    for (const int font_height : {260, 72}) {
      SCOPED_TRACE(text.toStdString() + " at " + std::to_string(font_height));
      const QFont font = ScoreFont(font_height);
      QImage native = Canvas(label);
      {
        QPainter painter(&native);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(0, 0), label), kLabelTextFlags, text);
      }
      GlyphText glyphs;
      ASSERT_TRUE(glyphs.Lay(text, font, Qt::black, label.width()));
      QImage ours = Canvas(label);
      {
        QPainter painter(&ours);
        glyphs.Draw(painter, QRect());
      }
      const Ink a = InkOf(native), b = InkOf(ours);
      EXPECT_NEAR(b.bounds.left(), a.bounds.left(), 1);
      EXPECT_NEAR(b.bounds.right(), a.bounds.right(), 1);
      EXPECT_NEAR(b.bounds.top(), a.bounds.top(), 1);
      EXPECT_NEAR(b.bounds.bottom(), a.bounds.bottom(), 1);
      EXPECT_NEAR(b.pixels, a.pixels, a.pixels / 50);
      // Area must cover all the ink, since it is what the surface repaints.
      EXPECT_TRUE(glyphs.Area().contains(b.bounds));
    }
  }
}

TEST(GlyphTextTest, ANewScoreDiffersOnlyWhereItsGlyphsDo) {
  const QFont font = ScoreFont(440);
  GlyphText before, after;
  ASSERT_TRUE(before.Lay(QStringLiteral("80.50"), font, Qt::black, 1024));
  ASSERT_TRUE(after.Lay(QStringLiteral("81.50"), font, Qt::black, 1024));
  const QRect changed = after.ChangedFrom(before).boundingRect();
  // One digit of five: about a fifth of the text's width.
  EXPECT_LT(changed.width(), after.Area().boundingRect().width() / 3);
  // Identical text at the same font and colour changes no pixels.
  EXPECT_TRUE(after.ChangedFrom(after).isEmpty());
  // Another colour is another picture everywhere.
  GlyphText red;
  ASSERT_TRUE(red.Lay(QStringLiteral("81.50"), font, Qt::red, 1024));
  // A new colour makes every glyph a different picture, so the whole text area changes.
  EXPECT_EQ(red.ChangedFrom(after), after.Area());
}

// Lay must refuse empty text, tabs, line feeds and carriage returns so that QPainter handles them,
// and a refused layout leaves an empty Area.
TEST(GlyphTextTest, LeavesSeveralLinesAndTabsToQPainter) {
  GlyphText glyphs;
  for (const QString& text :
       {QString(), QStringLiteral("a\tb"), QStringLiteral("a\nb"), QStringLiteral("a\rb")})
    EXPECT_FALSE(glyphs.Lay(text, ScoreFont(72), Qt::black, 600));
  EXPECT_TRUE(glyphs.Area().isEmpty());
}

}  // namespace
}  // namespace screen
