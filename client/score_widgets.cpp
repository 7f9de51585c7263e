#include "score_widgets.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

QFont BaseScoreFont() {
  QFont font;
  // The Hei face the screens were made for; WenQuanYi Zen Hei stands in where it is missing.
  font.setFamilies({"SimHei", QString::fromUtf8("黑体"), "WenQuanYi Zen Hei", "Noto Sans CJK SC"});
  font.setBold(true);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QFont AtPixelSize(int pixel_size) {
  QFont font = BaseScoreFont();
  font.setPixelSize(pixel_size);
  return font;
}

// The pixel size whose cell (ascent plus descent) equals `cell_height`, or comes nearest to it
// where rounding skips that height: cells grow by about 1.3 pixels per pixel of size.
int PixelSizeForCell(int cell_height) {
  static std::map<int, int> cache;
  if (auto it = cache.find(cell_height); it != cache.end()) return it->second;
  int low = 1;
  int high = cell_height * 2;
  while (low < high) {
    const int mid = (low + high + 1) / 2;
    if (QFontMetricsF(AtPixelSize(mid)).height() <= cell_height + 0.5)
      low = mid;
    else
      high = mid - 1;
  }
  int best = low;
  qreal best_distance = 1e9;
  for (int size = std::max(1, low - 1); size <= low + 1; ++size) {
    const QFont font = AtPixelSize(size);
    if (QFontMetrics(font).height() == cell_height) {
      best = size;
      break;
    }
    const qreal distance = std::abs(QFontMetricsF(font).height() - cell_height);
    if (distance < best_distance) {
      best_distance = distance;
      best = size;
    }
  }
  cache[cell_height] = best;
  return best;
}

}  // namespace

QFont ScoreFont(int font_height) {
  QFont font = BaseScoreFont();
  if (font_height < 0)
    font.setPixelSize(-font_height);
  else if (font_height > 0)
    font.setPixelSize(PixelSizeForCell(font_height));
  return font;
}

BackgroundPicture::BackgroundPicture(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void BackgroundPicture::SetPicture(const QImage& picture) {
  picture_ = picture;
  scaled_ = QPixmap();
  update();
}

void BackgroundPicture::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  scaled_ = QPixmap();
}

void BackgroundPicture::paintEvent(QPaintEvent*) {
  if (picture_.isNull() || size().isEmpty()) return;
  if (scaled_.size() != size())
    scaled_ = QPixmap::fromImage(picture_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  QPainter painter(this);
  painter.drawPixmap(0, 0, scaled_);
}

CaptionLabel::CaptionLabel(QWidget* parent) : QWidget(parent) {
  SetFontHeight(0);
}

void CaptionLabel::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  update();
}

void CaptionLabel::SetFontHeight(int font_height) {
  font_height_ = font_height;
  paint_font_ = ScoreFont(font_height);
  update();
}

void CaptionLabel::SetFontColour(colour::Colour c) {
  colour_ = c;
  update();
}

void CaptionLabel::paintEvent(QPaintEvent*) {
  if (caption_.isEmpty()) return;
  QPainter painter(this);
  painter.setFont(paint_font_);
  painter.setPen(QColor::fromRgb(static_cast<QRgb>(colour::ToRgb(colour_) | 0xFF000000u)));
  // No mnemonic flag: "&" is drawn as it stands.
  painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextExpandTabs, caption_);
}

LogoPicture::LogoPicture(QWidget* parent) : QWidget(parent) {}

void LogoPicture::SetPicture(const QImage& picture) {
  picture_ = picture;
  scaled_ = QPixmap();
  update();
}

void LogoPicture::paintEvent(QPaintEvent*) {
  if (picture_.isNull() || size().isEmpty()) return;
  // Scaled once per size, as the backgrounds are: the logo lies over everything, so it is
  // repainted with every reply that changes the screen.
  if (scaled_.size() != size())
    scaled_ = QPixmap::fromImage(picture_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  QPainter painter(this);
  painter.drawPixmap(0, 0, scaled_);
}

void LogoPicture::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (OnMouseDown) OnMouseDown(event->buttons(), at.x(), at.y());
}

void LogoPicture::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (OnMouseMove) OnMouseMove(event->buttons(), at.x(), at.y());
}
