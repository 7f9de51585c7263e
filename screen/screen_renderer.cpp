#include "screen_renderer.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include "gbk_text.h"
#include "glyph_text.h"
#include "logo_geometry.h"
#include "picture_loader.h"
#include "score_type.h"

namespace screen {
namespace {

QRect LabelRect(const LabelState& label) {
  return QRect(label.left, label.box.top, label.box.width, label.box.height);
}

QColor ColourOf(const LabelColours& colours, ScoreLabel label) {
  switch (label) {
    case ScoreLabel::kUnitName:
      return colours.unit_name;
    case ScoreLabel::kScore:
      return colours.score;
    case ScoreLabel::kScoreAlone:
      return colours.score_alone;
  }
  return colours.score_alone;
}

void DrawBackground(QPainter& painter, const QImage& picture, QSize size) {
  if (picture.isNull() || size.isEmpty()) return;
  painter.drawPixmap(0, 0, Stretched(picture, size));
}

void DrawLabel(QPainter& painter, const LabelState& label, QColor colour, int screen_width) {
  if (label.caption.empty()) return;
  const QRect place = LabelRect(label);
  if (place.isEmpty()) return;
  painter.save();
  // A label paints inside its own bounds only.
  painter.setClipRect(place);
  painter.translate(place.topLeft());
  PaintCaption(painter, QRect(QPoint(0, 0), place.size()), platform::FromGbk(label.caption),
               CaptionFont(label, screen_width), colour);
  painter.restore();
}

}  // namespace

ScreenPictures BuiltInPictures(QSize screen_size) {
  return ScreenPictures{pictures::LoadJpeg(pictures::kUnitScorePicture, screen_size),
                        pictures::LoadJpeg(pictures::kScorePicture, screen_size),
                        pictures::LoadJpeg(pictures::kSplashPicture, screen_size),
                        pictures::LoadGifFirstFrame(pictures::kLogoPicture)};
}

bool ReadPictureFiles(const QString& folder, QSize screen_size, ScreenPictures& pictures,
                      QStringList* failures) {
  // Loads the file into `picture` if it is there: true when it loaded.
  const auto replace = [&](QImage& picture, const char* name, auto load) {
    const QString path = folder + QString::fromUtf8(name);
    if (!QFile::exists(path)) return false;
    try {
      picture = load(path);
      return true;
    } catch (const pictures::PictureError& error) {
      if (!failures) throw;
      failures->append(error.text());
      return false;
    }
  };
  const auto jpeg = [&](const QString& path) { return pictures::LoadJpeg(path, screen_size); };
  if (replace(pictures.unit_and_score, kScorePictureFile, jpeg)) pictures.score_alone = pictures.unit_and_score;
  replace(pictures.splash, kSplashPictureFile, jpeg);
  return replace(pictures.logo, kLogoPngFile, pictures::LoadLogo) ||
         replace(pictures.logo, kLogoGifFile, pictures::LoadLogo);
}

ScreenPictures PicturesIn(const QString& folder, QSize screen_size, QStringList* failures) {
  ScreenPictures pictures = BuiltInPictures(screen_size);
  QStringList ignored;
  ReadPictureFiles(folder, screen_size, pictures, failures ? failures : &ignored);
  return pictures;
}

QPixmap Stretched(const QImage& picture, QSize size) {
  return QPixmap::fromImage(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void PaintCaption(QPainter& painter, const QRect& label, const QString& caption, const QFont& font,
                  QColor colour) {
  // The glyph pictures a screen's label paints from, so that a picture of a screen and the
  // screen itself agree to the pixel.
  GlyphText glyphs;
  if (glyphs.Lay(caption, font, colour, label.width())) {
    painter.save();
    painter.translate(label.topLeft());
    glyphs.Draw(painter, QRect());
    painter.restore();
    return;
  }
  painter.setFont(font);
  painter.setPen(colour);
  // No mnemonic flag: "&" is drawn as it stands.
  painter.drawText(label, kLabelTextFlags, caption);
}

QFont CaptionFont(const LabelState& label, int screen_width) {
  return FittedScoreFont(platform::FromGbk(label.caption), label.box.font_height, LabelRect(label),
                         screen_width);
}

bool CaptionShrinks(const LabelState& label, int screen_width) {
  if (label.caption.empty()) return false;
  return CaptionFont(label, screen_width) != ScoreFont(label.box.font_height);
}

QImage DrawScreen(const ScreenState& state, const ScreenPictures& pictures, const LabelColours& colours,
                  std::optional<QRect> logo_place) {
  const QSize size(state.ScreenWidth(), state.ScreenHeight());
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(QGuiApplication::palette().color(QPalette::Window));
  QPainter painter(&image);
  // The window's stack, from the bottom: each background only while it is shown, the labels
  // always (an empty caption draws nothing), the logo over everything.
  if (state.BackgroundVisible(Background::kUnitAndScore))
    DrawBackground(painter, pictures.unit_and_score, size);
  for (ScoreLabel label : {ScoreLabel::kUnitName, ScoreLabel::kScore})
    DrawLabel(painter, state.Label(label), ColourOf(colours, label), size.width());
  if (state.BackgroundVisible(Background::kScoreAlone)) DrawBackground(painter, pictures.score_alone, size);
  DrawLabel(painter, state.Label(ScoreLabel::kScoreAlone), ColourOf(colours, ScoreLabel::kScoreAlone),
            size.width());
  if (state.BackgroundVisible(Background::kSplash)) DrawBackground(painter, pictures.splash, size);
  if (!pictures.logo.isNull()) {
    const Rect centred =
        CentredLogo(size.width(), size.height(), pictures.logo.width(), pictures.logo.height());
    const QRect place = logo_place.value_or(QRect(centred.left, centred.top, centred.width, centred.height));
    if (!place.isEmpty()) painter.drawPixmap(place.topLeft(), Stretched(pictures.logo, place.size()));
  }
  return image;
}

QImage DrawTile(const ScreenState& state, const ScreenPictures& pictures, const LabelColours& colours,
                QSize tile) {
  return DrawScreen(state, pictures, colours).scaled(tile, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace screen
