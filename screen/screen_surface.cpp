// The score screen's one drawing, kept laid out between paints.
#include "screen_surface.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include "built_in_marks.h"
#include "gbk_text.h"
#include "label_colour.h"
#include "score_type.h"
#include "logo_geometry.h"

namespace screen {
namespace {

// The label's rectangle in window coordinates, before any drop is applied.
QRect LabelRect(const LabelState& label) {
  return QRect(label.left, label.box.top, label.box.width, label.box.height);
}

}  // namespace

ScreenSurface::ScreenSurface(const ScreenState& state, const ScreenPictures& pictures,
                             const LabelColours& colours)
    : state_(state), pictures_(pictures), colours_(colours) {
  // Lay reads state_, pictures_ and colours_, which the initialiser list has already set.
  // logo_place_ is still empty here, so the logo is taken as centred.
  for (ScoreLabel label : kScoreLabels) labels_[Index(label)] = Lay(label);
}

QRect ScreenSurface::LogoPlace() const {
  if (logo_place_) return *logo_place_;
  // Without a logo picture, the centred place is worked out from the screen size alone. With one,
  // the picture's own width and height shape it.
  const Rect centred = pictures_.logo.isNull()
                           ? CentredLogo(state_.ScreenWidth(), state_.ScreenHeight())
                           : CentredLogo(state_.ScreenWidth(), state_.ScreenHeight(), pictures_.logo.width(),
                                         pictures_.logo.height());
  return QRect(centred.left, centred.top, centred.width, centred.height);
}

ScreenSurface::LaidLabel ScreenSurface::Lay(ScoreLabel label) const {
  const LabelState& state = state_.Label(label);
  LaidLabel laid;
  laid.text = platform::FromGbk(state.caption);
  const QRect logo = LogoPlace();
  // The unit name and its score lie over the same picture as the score alone, each within its
  // panel; a logo placed nowhere covers nothing.
  const bool logo_shown = pictures_.built_in_logo && !logo.isEmpty();
  const Clearance clearance = BuiltInClearance(
      state_.ScreenWidth(), state_.ScreenHeight(), pictures_.built_in_score_pictures,
      logo_shown ? std::optional<Rect>(Rect{logo.x(), logo.y(), logo.width(), logo.height()}) : std::nullopt);
  const PlacedText placed =
      PlaceCaption(laid.text, state.box.font_height, LabelRect(state), state_.ScreenWidth(), clearance);
  laid.font = ScoreFont(placed.font_height);
  laid.drop = placed.drop;
  // GlyphText lays the text at the label's width. When it declines, laid stays false and painting
  // falls back to QPainter.
  laid.laid = laid.glyphs.Lay(laid.text, laid.font, LabelColour(colours_, label), state.box.width);
  return laid;
}

QRect ScreenSurface::PaintedRect(ScoreLabel label) const {
  // A drop of 31, for example, moves the painted rectangle 31 pixels down and keeps its size.
  return LabelRect(state_.Label(label)).translated(0, labels_[Index(label)].drop);
}

QRegion ScreenSurface::Relay() {
  QRegion changed;
  for (ScoreLabel label : kScoreLabels) {
    // The area is taken before and after relaying, so both the old and the new text get repainted.
    changed |= TextArea(label);
    labels_[Index(label)] = Lay(label);
    changed |= TextArea(label);
  }
  return changed;
}

QRegion ScreenSurface::TextArea(ScoreLabel label) const {
  const LaidLabel& laid = labels_[Index(label)];
  if (laid.text.isEmpty()) return QRegion();
  const QRect bounds = PaintedRect(label);
  // Text drawn by QPainter has no glyph area, so its whole painted rectangle counts.
  if (!laid.laid) return QRegion(bounds);
  return laid.glyphs.Area().translated(bounds.topLeft()) & bounds;
}

QRegion ScreenSurface::Show(const ScreenState& next) {
  // The old state and old text areas are captured first, because TextArea reads state_ and
  // labels_, and both change below.
  const ScreenState before = state_;
  std::array<QRegion, 3> old_areas;
  for (ScoreLabel label : kScoreLabels) old_areas[Index(label)] = TextArea(label);
  state_ = next;
  // A new screen size relays every label and repaints the whole screen, since every stretched
  // picture changes.
  const bool resized =
      before.ScreenWidth() != next.ScreenWidth() || before.ScreenHeight() != next.ScreenHeight();
  bool restacked = resized;
  for (Background image : kBackgrounds)
    restacked |= before.BackgroundVisible(image) != next.BackgroundVisible(image);

  QRegion changed;
  for (ScoreLabel label : kScoreLabels) {
    // An unchanged label keeps its layout and adds nothing to the changed area.
    if (!resized && before.Label(label) == next.Label(label)) continue;
    LaidLabel& laid = labels_[Index(label)];
    // The old layout is moved out so its glyphs can be compared with the new ones.
    const LaidLabel old = std::move(laid);
    laid = Lay(label);
    const QRect bounds = PaintedRect(label);
    // The same place: only the glyphs that differ; otherwise wherever either text lies.
    if (old.laid && laid.laid && !resized && LabelRect(before.Label(label)).translated(0, old.drop) == bounds)
      changed |= laid.glyphs.ChangedFrom(old.glyphs).translated(bounds.topLeft()) & bounds;
    else
      changed |= old_areas[Index(label)] | TextArea(label);
  }
  // Showing or hiding a background changes pixels everywhere it covers, so the whole screen is
  // returned.
  if (restacked) return QRegion(ScreenRect());
  // Labels may start left of the screen, so the changed area is clipped to it.
  return changed & ScreenRect();
}

QRegion ScreenSurface::SetPictures(const ScreenPictures& pictures) {
  const QRect old_logo = LogoPlace();
  pictures_ = pictures;
  // The caches are cleared because PaintBackground and PaintLogo only restretch on a size change.
  // New pictures at the same size would otherwise keep showing the old ones.
  backgrounds_ = {};
  logo_ = QPixmap();
  // Both the old and new logo places are added, besides the whole screen, because a placed logo
  // can lie outside it.
  return Relay() | QRegion(ScreenRect()) | old_logo | LogoPlace();
}

QRegion ScreenSurface::SetColours(const LabelColours& colours) {
  colours_ = colours;
  // Colours reach only the glyph pictures, so only the labels need relaying.
  return Relay();
}

QRegion ScreenSurface::PlaceLogo(const QRect& place) {
  const QRect old = LogoPlace();
  logo_place_ = place;
  // The text keeps clear of the built-in logo's marks wherever it lies.
  const QRegion text = pictures_.built_in_logo ? Relay() : QRegion();
  return QRegion(old) | place | text;
}

void ScreenSurface::Paint(QPainter& painter, const QRegion& exposed) const {
  const QColor window = QGuiApplication::palette().color(QPalette::Window);
  // The window colour shows wherever no background is visible or a picture is null.
  for (const QRect& part : exposed) painter.fillRect(part, window);
  // The stack, from the bottom: each background only while it is shown, the labels always (an
  // empty caption draws nothing), the logo over everything.
  PaintBackground(painter, Background::kUnitAndScore, exposed);
  PaintLabel(painter, ScoreLabel::kUnitName, exposed);
  PaintLabel(painter, ScoreLabel::kScore, exposed);
  PaintBackground(painter, Background::kScoreAlone, exposed);
  PaintLabel(painter, ScoreLabel::kScoreAlone, exposed);
  PaintBackground(painter, Background::kSplash, exposed);
  PaintLogo(painter, exposed);
}

void ScreenSurface::PaintBackground(QPainter& painter, Background image, const QRegion& exposed) const {
  if (!state_.BackgroundVisible(image)) return;
  const QImage& picture = image == Background::kUnitAndScore ? pictures_.unit_and_score
                          : image == Background::kScoreAlone ? pictures_.score_alone
                                                             : pictures_.splash;
  const QSize size = ScreenRect().size();
  if (picture.isNull() || size.isEmpty()) return;
  QPixmap& scaled = backgrounds_[static_cast<std::size_t>(image)];
  if (scaled.size() != size) scaled = Stretched(picture, size);
  // The stretched pixmap is exactly screen-sized at the origin, so each part is copied from the
  // same coordinates.
  for (const QRect& part : exposed & ScreenRect()) painter.drawPixmap(part, scaled, part);
}

void ScreenSurface::PaintLabel(QPainter& painter, ScoreLabel label, const QRegion& exposed) const {
  const LaidLabel& laid = labels_[Index(label)];
  if (laid.text.isEmpty()) return;
  const QRect bounds = PaintedRect(label);
  // A label paints inside its own bounds only.
  const QRegion area = exposed & bounds;
  if (area.isEmpty()) return;
  painter.save();
  painter.setClipRegion(area);
  // Glyph coordinates are label-local, so the exposed area is moved into the label's frame to the
  // same origin.
  painter.translate(bounds.topLeft());
  if (laid.laid)
    laid.glyphs.Draw(painter, area.boundingRect().translated(-bounds.topLeft()));
  else
    PaintCaption(painter, QRect(QPoint(0, 0), bounds.size()), laid.text, laid.font,
                 LabelColour(colours_, label));
  painter.restore();
}

void ScreenSurface::PaintLogo(QPainter& painter, const QRegion& exposed) const {
  const QRect place = LogoPlace();
  if (pictures_.logo.isNull() || place.isEmpty()) return;
  // The logo is restretched only when its place changes size. Moving it at the same size reuses
  // the pixmap.
  if (logo_.size() != place.size()) logo_ = Stretched(pictures_.logo, place.size());
  for (const QRect& part : exposed & place)
    painter.drawPixmap(part, logo_, part.translated(-place.topLeft()));
}

}  // namespace screen
