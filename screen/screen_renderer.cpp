/*
 * Builds the pictures a score screen shows and draws that screen as an image. BuiltInPictures
 * decodes the built-in set, and ReadPictureFiles then overwrites single pictures from a folder
 * through a PictureFileLoader adapter that writes straight into the caller's ScreenPictures.
 * PicturesIn chains the two. PaintCaption draws a label's text from glyph pictures when GlyphText
 * can lay it out, and through QPainter otherwise. DrawScreen builds a fresh ScreenSurface from a
 * state, pictures and colours, places the logo if asked, and paints the whole rectangle, so it
 * shares the exact drawing path of the live window.
 */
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
  // The fields follow ScreenPictures' order: unit-and-score, score-alone, splash, logo, then both
  // built-in flags set. Only the logo comes from a GIF, and only its first frame.
  return ScreenPictures{pictures::LoadJpeg(pictures::kUnitScorePicture, screen_size),
                        pictures::LoadJpeg(pictures::kScorePicture, screen_size),
                        pictures::LoadJpeg(pictures::kSplashPicture, screen_size),
                        pictures::LoadGifFirstFrame(pictures::kLogoPicture), true, true};
}

namespace {

// The toolkit's half of reading picture files: Qt's files, decoded for one screen size.
class QtPictureFiles final : public PictureFileLoader {
 public:
  QtPictureFiles(const QString& folder, QSize screen_size, ScreenPictures& pictures)
      : folder_(folder), screen_size_(screen_size), pictures_(pictures) {}

  bool Exists(std::string_view name) override { return QFile::exists(PathOf(name)); }
  void Load(PictureSlot slot, std::string_view name) override {
    const QString path = PathOf(name);
    switch (slot) {
      case PictureSlot::kScore:
        // One score file stands for both score backgrounds. Clearing the flag stops the labels
        // keeping clear of the built-in panel, which this picture may not have.
        pictures_.unit_and_score = pictures::LoadJpeg(path, screen_size_);
        pictures_.score_alone = pictures_.unit_and_score;
        pictures_.built_in_score_pictures = false;
        break;
      case PictureSlot::kSplash:
        pictures_.splash = pictures::LoadJpeg(path, screen_size_);
        break;
      case PictureSlot::kLogo:
        // A logo file goes through LoadLogo, not the first-GIF-frame loader used for the built-in
        // one.
        pictures_.logo = pictures::LoadLogo(path);
        pictures_.built_in_logo = false;
        break;
    }
  }

 private:
  // The name is joined to the folder with no separator, so the folder must already end in one. The
  // name's bytes are read as UTF-8.
  QString PathOf(std::string_view name) const {
    return folder_ + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  }
  QString folder_;
  QSize screen_size_;
  // Held by reference: every Load writes into the caller's pictures, so this object must not
  // outlive them. ReadPictureFiles keeps it only for the one call.
  ScreenPictures& pictures_;
};

}  // namespace

PictureReport ReadPictureFiles(const QString& folder, QSize screen_size, ScreenPictures& pictures) {
  QtPictureFiles files(folder, screen_size, pictures);
  return ReadPictureFiles(files);
}

ScreenPictures PicturesIn(const QString& folder, QSize screen_size, PictureReport* report) {
  ScreenPictures pictures = BuiltInPictures(screen_size);
  PictureReport read = ReadPictureFiles(folder, screen_size, pictures);
  // The files are read whether or not a report is wanted. Only the handing over of the report is
  // optional.
  if (report) *report = std::move(read);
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
  // Lay refuses empty text, tabs and line breaks, and the QPainter path below takes those cases.
  if (glyphs.Lay(caption, font, colour, label.width())) {
    // save and restore keep the translation to the label from leaking into the caller's painter.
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
  // The caption is decoded from GBK, and the label is measured in window coordinates from its left
  // and its box.
  return FittedScoreFont(platform::FromGbk(label.caption), label.box.font_height,
                         QRect(label.left, label.box.top, label.box.width, label.box.height), screen_width);
}

bool CaptionShrinks(const LabelState& label, int screen_width) {
  // An empty caption never shrinks, and returning here skips fitting the font altogether.
  if (label.caption.empty()) return false;
  // Fitting returns the designed font unchanged when the text shows whole, so any difference means
  // it was shrunk.
  return CaptionFont(label, screen_width) != ScoreFont(label.box.font_height);
}

QImage DrawScreen(const ScreenState& state, const ScreenPictures& pictures, const LabelColours& colours,
                  std::optional<QRect> logo_place) {
  // A new surface on each call carries no cached stretches over. Placing the logo first lets the
  // labels relay around a built-in logo before painting.
  ScreenSurface surface(state, pictures, colours);
  if (logo_place) surface.PlaceLogo(*logo_place);
  QImage image(QSize(state.ScreenWidth(), state.ScreenHeight()), QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  // Paint fills every exposed part with the window colour first, so no uninitialised pixel of the
  // image survives.
  surface.Paint(painter, QRegion(image.rect()));
  return image;
}

QImage DrawTile(const ScreenState& state, const ScreenPictures& pictures, const LabelColours& colours,
                QSize tile) {
  // Drawn at full size first, so the fitted fonts and clearances are those of the real screen;
  // only then is it scaled.
  return DrawScreen(state, pictures, colours).scaled(tile, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace screen
