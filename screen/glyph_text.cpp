/*
 * Lay breaks a single line of text into glyph runs and places a picture of each glyph at its
 * position, taking the pictures from a cache shared across the process. Lay clears the previous
 * glyphs first, so Area, ChangedFrom and Draw describe the text from the latest Lay. ChangedFrom
 * compares glyphs by position and by picture pointer, so a glyph repainted after the cache has
 * started again counts as changed.
 */
#include "glyph_text.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>
#include <map>
#include <tuple>

namespace screen {
namespace {

// The pictures of the glyphs drawn lately, by face, size, colour and glyph. A 4K score's digits
// take about 1 MB each; beyond the bound the cache starts again rather than grow with every name.
constexpr qsizetype kCacheBytes = 64 * 1024 * 1024;

// Tuple comparison gives the strict ordering that std::map needs across every field.
struct GlyphKey {
  QString family, style;
  qreal pixel_size;
  int weight;
  QRgb colour;
  quint32 glyph;
  auto Tied() const { return std::tie(family, style, pixel_size, weight, colour, glyph); }
  bool operator<(const GlyphKey& other) const { return Tied() < other.Tied(); }
};

// A glyph's picture, and where its top left lies from the glyph's origin on the baseline.
struct GlyphPicture {
  std::shared_ptr<const QImage> picture;
  QPoint offset;
};

GlyphPicture PictureOf(const QRawFont& font, quint32 glyph, QColor colour) {
  // A cache hit returns the same shared picture, so identical glyphs are equal as Placed values.
  static std::map<GlyphKey, GlyphPicture> cache;
  static qsizetype cached_bytes = 0;
  const GlyphKey key{font.familyName(), font.styleName(), font.pixelSize(),
                     font.weight(),     colour.rgba(),    glyph};
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  // A pixel of room on each side for antialiasing beyond the outline's bounds.
  const QRectF bounds = font.boundingRect(glyph);
  // Example: bounds left 2.3, top -40.7, right 30.6 and bottom 0.2 give an offset of (1, -42) and
  // a size of 32 x 45.
  const QPoint offset(static_cast<int>(std::floor(bounds.left())) - 1,
                      static_cast<int>(std::floor(bounds.top())) - 1);
  const QSize size(static_cast<int>(std::ceil(bounds.right())) - offset.x() + 2,
                   static_cast<int>(std::ceil(bounds.bottom())) - offset.y() + 2);
  // A glyph with empty bounds, such as a space, still gets a 1 x 1 picture.
  auto picture = std::make_shared<QImage>(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  picture->fill(Qt::transparent);
  {
    QPainter painter(picture.get());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour);
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes({glyph});
    // This shift puts the floored top left of the glyph's bounds one pixel inside the picture.
    run.setPositions({QPointF(-offset.x(), -offset.y())});
    painter.drawGlyphRun(QPointF(0, 0), run);
  }
  // Clearing the cache never frees a picture a GlyphText still holds, because the shared_ptr keeps
  // it alive. A single picture larger than the bound is still cached once the cache is empty.
  if (cached_bytes + picture->sizeInBytes() > kCacheBytes) {
    cache.clear();
    cached_bytes = 0;
  }
  cached_bytes += picture->sizeInBytes();
  const GlyphPicture made{std::move(picture), offset};
  cache.emplace(key, made);
  return made;
}

}  // namespace

bool GlyphText::Lay(const QString& text, const QFont& font, QColor colour, int label_width) {
  glyphs_.clear();
  // Text is rejected before layout, so glyphs_ stays empty when the method returns false.
  if (text.isEmpty() || text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\n')) ||
      text.contains(QLatin1Char('\r')) || text.contains(QChar::LineSeparator))
    return false;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) {
    layout.endLayout();
    return false;
  }
  line.setPosition(QPointF(0, 0));
  layout.endLayout();
  // Centred as QPainter centres a line in the label.
  const qreal left = (label_width - line.naturalTextWidth()) / 2;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < indexes.size(); ++i) {
      const GlyphPicture picture = PictureOf(run.rawFont(), indexes[i], colour);
      // Each glyph is rounded on its own, so its picture lands on whole pixels.
      const QPoint origin(static_cast<int>(std::lround(left + positions[i].x())),
                          static_cast<int>(std::lround(positions[i].y())));
      glyphs_.push_back(Placed{origin + picture.offset, picture.picture});
    }
  }
  return true;
}

QRegion GlyphText::Area() const {
  QRegion area;
  for (const Placed& glyph : glyphs_) area |= QRect(glyph.at, glyph.picture->size());
  return area;
}

QRegion GlyphText::ChangedFrom(const GlyphText& before) const {
  QRegion changed;
  const auto missing_from = [](const Placed& glyph, const std::vector<Placed>& others) {
    for (const Placed& other : others)
      if (other == glyph) return false;
    return true;
  };
  for (const Placed& glyph : glyphs_)
    if (missing_from(glyph, before.glyphs_)) changed |= QRect(glyph.at, glyph.picture->size());
  for (const Placed& glyph : before.glyphs_)
    if (missing_from(glyph, glyphs_)) changed |= QRect(glyph.at, glyph.picture->size());
  return changed;
}

void GlyphText::Draw(QPainter& painter, const QRect& exposed) const {
  for (const Placed& glyph : glyphs_) {
    // An empty exposed rectangle draws every glyph.
    if (exposed.isEmpty() || exposed.intersects(QRect(glyph.at, glyph.picture->size())))
      painter.drawImage(glyph.at, *glyph.picture);
  }
}

}  // namespace screen
