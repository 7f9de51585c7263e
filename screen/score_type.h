// The score labels' type: the bold Hei face at a font height, the size at which a label's text
// shows whole on the screen, and the part of a label that its text covers.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include "label_geometry.h"

namespace screen {

// How the labels lay out their text: centred, at the top, tabs expanded, "&" drawn as it stands.
inline constexpr int kLabelTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextExpandTabs;

// The bold Hei face with the given font height (Windows convention: positive is the cell height,
// negative the character height).
QFont ScoreFont(int font_height);

// The font that `caption` is painted in by a label designed with `font_height` that lies at
// `label` (window coordinates) in a window as wide as the screen: the designed one when the text
// shows whole, otherwise the largest that keeps it on the screen with a margin.
QFont FittedScoreFont(const QString& caption, int font_height, const QRect& label, int screen_width);

// Where `caption` is painted by a label designed with `font_height` that lies at `label` on a
// screen `screen_width` wide: at the designed height where it shows whole and keeps `clearance`,
// otherwise smaller, and dropped below the label's top as far as it must to keep clear.
PlacedText PlaceCaption(const QString& caption, int font_height, const QRect& label, int screen_width,
                        const Clearance& clearance);

// The part of a label of `label_size` that `caption` painted in `font` covers, with room for ink
// beyond the glyphs' advances; empty for an empty caption.
QRect TextArea(const QString& caption, const QFont& font, const QSize& label_size);

}  // namespace screen
