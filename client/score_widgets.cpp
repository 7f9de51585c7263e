/*
 * Paints the score window's pieces. Background and logo pictures are stretched into a cached
 * pixmap once per size and copied only over the repainted region. CaptionLabel fits its font again
 * and lays out glyphs when its text, height, colour, position or size changes, and falls back to
 * QPainter text when the layout fails. The logo passes presses and moves to its callbacks only
 * when they are set.
 */
#include "score_widgets.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "score_type.h"
#include "screen_renderer.h"

using screen::FittedScoreFont;
using screen::TextArea;

BackgroundPicture::BackgroundPicture(QWidget* parent) : QWidget(parent) {
  // Tells Qt not to erase the background before paintEvent copies the pixmap over it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void BackgroundPicture::SetPicture(const QImage& picture) {
  picture_ = picture;
  // Dropping the cached pixmap makes the next paint scale the picture again.
  scaled_ = QPixmap();
  update();
}

void BackgroundPicture::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  scaled_ = QPixmap();
}

void BackgroundPicture::paintEvent(QPaintEvent* event) {
  if (picture_.isNull() || size().isEmpty()) return;
  if (scaled_.size() != size()) scaled_ = screen::Stretched(picture_, size());
  // Only what is repainted: a new score repaints a small part of a large screen.
  QPainter painter(this);
  for (const QRect& part : event->region()) painter.drawPixmap(part, scaled_, part);
}

CaptionLabel::CaptionLabel(QWidget* parent) : QWidget(parent) {
  // Gives an empty caption at height 0 its first paint font and layout.
  SetFontHeight(0);
}

namespace {

QColor PenColour(colour::Colour c) {
  // Forces the alpha byte on, so the pen is opaque whatever the top byte from ToRgb holds.
  return QColor::fromRgb(static_cast<QRgb>(colour::ToRgb(c) | 0xFF000000u));
}

}  // namespace

void CaptionLabel::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  // The old glyphs, layout flag and text region are kept before the change, so that the update
  // also covers what disappears.
  const screen::GlyphText glyphs_before = glyphs_;
  const bool laid_before = glyphs_laid_;
  const QRegion before = TextRegion();
  caption_ = caption;
  paint_font_ = FittedFont();
  LayGlyphs();
  // Only what changed on the screen: the glyphs that differ, or else the old and the new text.
  update(laid_before && glyphs_laid_ ? glyphs_.ChangedFrom(glyphs_before) : before | TextRegion());
}

void CaptionLabel::SetFontHeight(int font_height) {
  font_height_ = font_height;
  paint_font_ = FittedFont();
  LayGlyphs();
  update();
}

void CaptionLabel::SetFontColour(colour::Colour c) {
  colour_ = c;
  LayGlyphs();
  update();
}

void CaptionLabel::FitToScreen() {
  const QFont fitted = FittedFont();
  // Lays the text out again only when the fitted font differs, so a move that keeps the fit costs
  // nothing.
  if (fitted == paint_font_) return;
  paint_font_ = fitted;
  LayGlyphs();
  update();
}

QFont CaptionLabel::FittedFont() const {
  const int screen_width = parentWidget() ? parentWidget()->width() : width();
  return FittedScoreFont(caption_, font_height_, geometry(), screen_width);
}

void CaptionLabel::LayGlyphs() {
  glyphs_laid_ = glyphs_.Lay(caption_, paint_font_, PenColour(colour_), width());
}

QRegion CaptionLabel::TextRegion() const {
  // Without laid glyphs, the region is the text's measured area within the label.
  return glyphs_laid_ ? glyphs_.Area() : QRegion(TextArea(caption_, paint_font_, size()));
}

void CaptionLabel::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // The fit depends on the label's geometry, so a move can call for a smaller font.
  FitToScreen();
}

void CaptionLabel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The text is centred across the width.
  paint_font_ = FittedFont();
  LayGlyphs();
  update();
}

void CaptionLabel::paintEvent(QPaintEvent* event) {
  if (caption_.isEmpty()) return;
  QPainter painter(this);
  if (glyphs_laid_) {
    // The glyphs are drawn only within the event's bounding rectangle.
    glyphs_.Draw(painter, event->rect());
    return;
  }
  screen::PaintCaption(painter, rect(), caption_, paint_font_, PenColour(colour_));
}

LogoPicture::LogoPicture(QWidget* parent) : QWidget(parent) {}

void LogoPicture::SetPicture(const QImage& picture) {
  picture_ = picture;
  scaled_ = QPixmap();
  update();
}

void LogoPicture::paintEvent(QPaintEvent* event) {
  if (picture_.isNull() || size().isEmpty()) return;
  // Scaled once per size, as the backgrounds are: the logo lies over everything, so it is
  // repainted with every reply that changes the screen under it.
  if (scaled_.size() != size()) scaled_ = screen::Stretched(picture_, size());
  QPainter painter(this);
  for (const QRect& part : event->region()) painter.drawPixmap(part, scaled_, part);
}

void LogoPicture::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // The position is the event's floating-point position in the logo's own coordinates, truncated
  // to whole pixels.
  if (OnMouseDown) OnMouseDown(event->buttons(), at.x(), at.y());
}

void LogoPicture::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (OnMouseMove) OnMouseMove(event->buttons(), at.x(), at.y());
}
