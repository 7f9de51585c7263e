// A score screen's pictures, its labels' type, and the whole screen as an image: drawn by the
// screen's one surface (screen_surface.h), which the client's full-screen window paints from too.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

#include "picture_file_reading.h"
#include "screen_state.h"

class QPainter;

namespace screen {

// The pictures a screen shows, decoded for one screen size.
struct ScreenPictures {
  QImage unit_and_score;
  QImage score_alone;
  QImage splash;
  QImage logo;
  // Whether the score pictures and the logo are the built-in ones, whose panel and marks the
  // labels' text keeps clear of.
  bool built_in_score_pictures = false;
  bool built_in_logo = false;
};

// The built-in pictures, JPEGs decoded at the smallest scale that still covers `screen_size`,
// as the client's window decodes them.
ScreenPictures BuiltInPictures(QSize screen_size);

// The picture files of `folder` (ending in a separator, see picture_files.h) put in place of
// `pictures`, each file on its own: one that cannot be used leaves its picture as it was, is named
// in the report, and the others are read all the same.
PictureReport ReadPictureFiles(const QString& folder, QSize screen_size, ScreenPictures& pictures);

// The built-in pictures with those of `folder` put in their place; what was refused goes to
// `report` when given.
ScreenPictures PicturesIn(const QString& folder, QSize screen_size, PictureReport* report = nullptr);

// The font colours of the three labels.
struct LabelColours {
  QColor unit_name = Qt::black;
  QColor score = Qt::black;
  QColor score_alone = Qt::black;
};

// A picture stretched to `size`, proportions not kept, as the backgrounds and the logo show it.
QPixmap Stretched(const QImage& picture, QSize size);

// A label's caption, painted the way a label paints it: `label` is the label's own rectangle
// (at 0, 0), the text centred at its top, "&" drawn as it stands.
void PaintCaption(QPainter& painter, const QRect& label, const QString& caption, const QFont& font,
                  QColor colour);

// The font a label's caption is painted in on a screen `screen_width` wide: the label's own, or
// smaller where the text would run off the screen.
QFont CaptionFont(const LabelState& label, int screen_width);

// True when the screen has to shrink the label's caption to show it whole.
bool CaptionShrinks(const LabelState& label, int screen_width);

// The whole screen as the client's window shows it, at the state's screen size. The logo lies
// centred unless `logo_place` says where.
QImage DrawScreen(const ScreenState& state, const ScreenPictures& pictures, const LabelColours& colours,
                  std::optional<QRect> logo_place = std::nullopt);

// The whole screen drawn at its own size, then stretched to `tile`: a small picture of it.
QImage DrawTile(const ScreenState& state, const ScreenPictures& pictures, const LabelColours& colours,
                QSize tile);

}  // namespace screen
