#include "score_type.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>

#include "label_geometry.h"

namespace screen {
namespace {

QFont BaseScoreFont() {
  QFont font;
  // The Hei face the screens were made for, then the first of Debian's CJK faces that has a real
  // bold (Noto Sans CJK, from fonts-noto-cjk); WenQuanYi Zen Hei has none, and Qt only thickens
  // its regular strokes a little, but it covers the characters where nothing else is installed.
  font.setFamilies({"SimHei", QString::fromUtf8("黑体"), "Noto Sans CJK SC", "WenQuanYi Zen Hei"});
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
// where rounding skips that height.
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

// The text's box as the label lays it out: as wide as its widest line.
QRect LaidOut(const QString& caption, const QFont& font, const QSize& label_size) {
  return QFontMetrics(font).boundingRect(QRect(QPoint(0, 0), label_size), kLabelTextFlags, caption);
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

QFont FittedScoreFont(const QString& caption, int font_height, const QRect& label, int screen_width) {
  return ScoreFont(PlaceCaption(caption, font_height, label, screen_width, Clearance{}).font_height);
}

PlacedText PlaceCaption(const QString& caption, int font_height, const QRect& label, int screen_width,
                        const Clearance& clearance) {
  if (caption.isEmpty()) return {font_height, 0};
  const bool one_line = !caption.contains(QLatin1Char('\n')) && !caption.contains(QLatin1Char('\r')) &&
                        !caption.contains(QChar::LineSeparator) && !caption.contains(QLatin1Char('\t'));
  const auto extent_at = [&](int height) {
    const QFont font = ScoreFont(height);
    const QRect laid = LaidOut(caption, font, label.size());
    TextExtent extent{laid.width(), Rect{laid.x(), laid.y(), laid.width(), laid.height()}};
    if (one_line) {
      // The glyphs' own ink, from the baseline of a line at the label's top.
      const QFontMetrics metrics(font);
      const QRect ink = metrics.tightBoundingRect(caption);
      extent.ink = Rect{laid.x() + ink.x(), metrics.ascent() + ink.y(), ink.width(), ink.height()};
    }
    return extent;
  };
  return PlaceText(font_height, LabelSpan{label.x(), label.width(), screen_width}, label.y(), clearance,
                   extent_at);
}

QRect TextArea(const QString& caption, const QFont& font, const QSize& label_size) {
  if (caption.isEmpty()) return {};
  // Bold strokes and some glyphs reach a little past their advance and their line.
  const int overhang = std::max(2, QFontInfo(font).pixelSize() / 6);
  return LaidOut(caption, font, label_size).adjusted(-overhang, -overhang, overhang, overhang);
}

}  // namespace screen
