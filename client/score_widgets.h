// The pieces of the score window: full-window background pictures, transparent text labels and
// the logo picture. All are painted on the window's own surface, each over the ones created
// before it.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <functional>

#include "colour_text.h"
#include "glyph_text.h"

// A picture drawn stretched over the whole control, proportions not kept.
class BackgroundPicture : public QWidget {
 public:
  explicit BackgroundPicture(QWidget* parent);
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage picture_;
  QPixmap scaled_;
};

// Text centred horizontally and placed at the top, on one line per line of text, never wrapped
// and never interpreted: markup and "&" are drawn as they stand. Only the text is painted. Text
// that would run off the screen (the parent window, as wide as the screen) is painted smaller,
// whole; a new text repaints only where the old and the new one lie.
class CaptionLabel : public QWidget {
 public:
  explicit CaptionLabel(QWidget* parent);

  void SetCaption(const QString& caption);
  const QString& Caption() const { return caption_; }

  // Windows convention: positive is the font's cell height, negative its character height.
  void SetFontHeight(int font_height);
  int FontHeight() const { return font_height_; }
  // The pixel font that the height stands for, or a smaller one that fits the text on the screen.
  const QFont& PaintFont() const { return paint_font_; }
  // Fits the text again after the window changed its width.
  void FitToScreen();

  void SetFontColour(colour::Colour c);
  colour::Colour FontColour() const { return colour_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QFont FittedFont() const;
  // Lays the text out again for the current font, colour and width.
  void LayGlyphs();
  QRegion TextRegion() const;

  QString caption_;
  int font_height_ = 0;
  QFont paint_font_;
  colour::Colour colour_ = colour::clWindowText;
  screen::GlyphText glyphs_;
  bool glyphs_laid_ = false;  // otherwise QPainter draws the text
};

// The logo: a picture with transparent parts, stretched to the control.
class LogoPicture : public QWidget {
 public:
  explicit LogoPicture(QWidget* parent);
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }

  // Mouse position in the control's own coordinates, and the buttons held.
  std::function<void(Qt::MouseButtons buttons, int x, int y)> OnMouseDown;
  std::function<void(Qt::MouseButtons buttons, int x, int y)> OnMouseMove;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  QPixmap scaled_;  // the picture at the control's size
};
