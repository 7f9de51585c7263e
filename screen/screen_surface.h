// A score screen as one painted surface: the stack of backgrounds, labels and logo drawn in one
// place, with the scaled pictures and the laid-out labels kept between paints so that a new state
// names only the area that changed and a paint draws only what it is asked to.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QRegion>

#include <array>
#include <optional>

#include "glyph_text.h"
#include "screen_renderer.h"
#include "screen_state.h"

class QPainter;

namespace screen {

class ScreenSurface {
 public:
  ScreenSurface(const ScreenState& state, const ScreenPictures& pictures, const LabelColours& colours);

  const ScreenState& State() const { return state_; }
  const ScreenPictures& Pictures() const { return pictures_; }
  const LabelColours& Colours() const { return colours_; }
  // Where the logo lies: centred in its own proportions until it is placed.
  QRect LogoPlace() const;
  // The font a label's caption is painted in: its own, or smaller to fit on the screen.
  QFont LabelFont(ScoreLabel label) const { return labels_[Index(label)].font; }

  // Each returns the area whose pixels may now differ from the last paint.
  QRegion Show(const ScreenState& next);
  QRegion SetPictures(const ScreenPictures& pictures);
  QRegion SetColours(const LabelColours& colours);
  QRegion PlaceLogo(const QRect& place);

  // Paints the part of the screen in `exposed`, the rest of the painter left as it was.
  void Paint(QPainter& painter, const QRegion& exposed) const;

 private:
  struct LaidLabel {
    QString text;
    QFont font;
    GlyphText glyphs;
    bool laid = false;  // otherwise QPainter draws the text
    int drop = 0;       // how far below the label's top the text is painted, to keep clear
  };
  static std::size_t Index(ScoreLabel label) { return static_cast<std::size_t>(label); }
  QRect ScreenRect() const { return QRect(0, 0, state_.ScreenWidth(), state_.ScreenHeight()); }
  LaidLabel Lay(ScoreLabel label) const;
  // Where a label paints: its bounds, lowered by its text's drop.
  QRect PaintedRect(ScoreLabel label) const;
  // The labels laid out anew (the pictures or the logo's place changed), and the area that changed.
  QRegion Relay();
  // Where a label's text lies on the screen, within the label's bounds.
  QRegion TextArea(ScoreLabel label) const;
  void PaintBackground(QPainter& painter, Background image, const QRegion& exposed) const;
  void PaintLabel(QPainter& painter, ScoreLabel label, const QRegion& exposed) const;
  void PaintLogo(QPainter& painter, const QRegion& exposed) const;

  ScreenState state_;
  ScreenPictures pictures_;
  LabelColours colours_;
  std::optional<QRect> logo_place_;
  std::array<LaidLabel, 3> labels_;
  // Stretched once per size: scaling a full-screen picture at every paint would cost more than
  // the paint itself.
  mutable std::array<QPixmap, 3> backgrounds_;
  mutable QPixmap logo_;
};

}  // namespace screen
