#include "screen_renderer.h"

#include <QFile>
#include <QPainter>

#include "gbk_text.h"
#include "glyph_text.h"
#include "picture_loader.h"
#include "score_type.h"
#include "screen_surface.h"

namespace screen {

ScreenPictures BuiltInPictures(QSize screen_size) {
  return ScreenPictures{pictures::LoadJpeg(pictures::kUnitScorePicture, screen_size),
                        pictures::LoadJpeg(pictures::kScorePicture, screen_size),
                        pictures::LoadJpeg(pictures::kSplashPicture, screen_size),
                        pictures::LoadGifFirstFrame(pictures::kLogoPicture), true, true};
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
  if (replace(pictures.unit_and_score, kScorePictureFile, jpeg)) {
    pictures.score_alone = pictures.unit_and_score;
    pictures.built_in_score_pictures = false;
  }
  replace(pictures.splash, kSplashPictureFile, jpeg);
  const bool own_logo = replace(pictures.logo, kLogoPngFile, pictures::LoadLogo) ||
                        replace(pictures.logo, kLogoGifFile, pictures::LoadLogo);
  if (own_logo) pictures.built_in_logo = false;
  return own_logo;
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
  return FittedScoreFont(platform::FromGbk(label.caption), label.box.font_height,
                         QRect(label.left, label.box.top, label.box.width, label.box.height), screen_width);
}

bool CaptionShrinks(const LabelState& label, int screen_width) {
  if (label.caption.empty()) return false;
  return CaptionFont(label, screen_width) != ScoreFont(label.box.font_height);
}

QImage DrawScreen(const ScreenState& state, const ScreenPictures& pictures, const LabelColours& colours,
                  std::optional<QRect> logo_place) {
  ScreenSurface surface(state, pictures, colours);
  if (logo_place) surface.PlaceLogo(*logo_place);
  QImage image(QSize(state.ScreenWidth(), state.ScreenHeight()), QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  surface.Paint(painter, QRegion(image.rect()));
  return image;
}

QImage DrawTile(const ScreenState& state, const ScreenPictures& pictures, const LabelColours& colours,
                QSize tile) {
  return DrawScreen(state, pictures, colours).scaled(tile, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace screen
