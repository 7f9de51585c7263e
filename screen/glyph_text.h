// A label's line of text as placed glyphs, drawn from a picture of each glyph made once. Qt fills
// the outlines of large glyphs at every paint (a 4K score's digits are 850 pixels high and take
// milliseconds each); copying the pictures instead, and repainting only the glyphs that changed,
// keeps a new score far cheaper than repainting the screen.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QString>

#include <memory>
#include <vector>

namespace screen {

class GlyphText {
 public:
  // Lays `text` out as the labels do (one line, centred across `label_width`, at the top) in
  // `font` and `colour`. Returns false, and holds nothing, for text it leaves to QPainter:
  // empty text, several lines or tabs.
  bool Lay(const QString& text, const QFont& font, QColor colour, int label_width);

  // Where the glyphs' pictures lie, in the label's coordinates.
  QRegion Area() const;
  // Where this text and `before` differ: glyphs that are not the same picture at the same place.
  QRegion ChangedFrom(const GlyphText& before) const;

  // Draws the glyphs that reach into `exposed` (all of them when it is empty).
  void Draw(QPainter& painter, const QRect& exposed) const;

 private:
  struct Placed {
    QPoint at;  // the picture's top left
    std::shared_ptr<const QImage> picture;
    friend bool operator==(const Placed&, const Placed&) = default;
  };
  std::vector<Placed> glyphs_;
};

}  // namespace screen
