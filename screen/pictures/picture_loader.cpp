#include "picture_loader.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include <cstring>

#include "jpeg_decoder.h"

// The resources live in this static library; registering them by hand keeps the linker from
// dropping them, since nothing else refers to them.
static void InitPicturesResource() {
  Q_INIT_RESOURCE(pictures);
}

namespace pictures {
namespace {

QString Shown(const QString& path) {
  return QDir::toNativeSeparators(path);
}

// The same bound as the JPEG decoder's: a 4K screen has 8 million pixels, and a small file that
// claims a huge size must not take gigabytes.
constexpr qint64 kMaxLogoPixels = 8192LL * 8192;

QImage ToQImage(const RgbImage& decoded) {
  QImage image(decoded.width, decoded.height, QImage::Format_RGB32);
  const std::uint8_t* source = decoded.rgb.data();
  for (int y = 0; y < decoded.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < decoded.width; ++x, source += 3) line[x] = qRgb(source[0], source[1], source[2]);
  }
  return image;
}

}  // namespace

void RegisterBuiltInPictures() {
  static const bool registered = (InitPicturesResource(), true);
  (void)registered;
}

QImage LoadJpeg(const QString& path, QSize min_size) {
  RegisterBuiltInPictures();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw PictureError(QStringLiteral("Cannot open file \"%1\". %2").arg(Shown(path), file.errorString()));
  }
  const QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    throw PictureError(QStringLiteral("Cannot open file \"%1\". %2").arg(Shown(path), file.errorString()));
  }
  try {
    const RgbImage decoded =
        DecodeJpeg(std::string_view(data.constData(), static_cast<std::size_t>(data.size())),
                   std::max(min_size.width(), 0), std::max(min_size.height(), 0));
    return ToQImage(decoded);
  } catch (const JpegError& e) {
    throw PictureError(
        QStringLiteral("Cannot load picture \"%1\". %2").arg(Shown(path), QString::fromLocal8Bit(e.what())));
  }
}

QImage LoadGifFirstFrame(const QString& path) {
  RegisterBuiltInPictures();
  QImageReader reader(path, "gif");
  reader.setDecideFormatFromContent(true);
  QImage frame = reader.read();
  if (frame.isNull()) {
    const QString prefix = reader.error() == QImageReader::FileNotFoundError
                               ? QStringLiteral("Cannot open file")
                               : QStringLiteral("Cannot load picture");
    throw PictureError(QStringLiteral("%1 \"%2\". %3").arg(prefix, Shown(path), reader.errorString()));
  }
  return frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage LoadLogo(const QString& path) {
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  const QByteArray format = reader.format();
  QString reason;
  if (!QFile::exists(path)) {
    reason = QStringLiteral("Cannot open file \"%1\". No such file or directory");
  } else if (format != "png" && format != "gif") {
    reason = QStringLiteral("Cannot load picture \"%1\". Not a PNG or GIF picture");
  } else if (const QSize size = reader.size();
             size.isValid() && qint64{size.width()} * size.height() > kMaxLogoPixels) {
    reason = QStringLiteral("Cannot load picture \"%1\". The picture is too large");
  }
  if (!reason.isEmpty()) throw PictureError(reason.arg(Shown(path)));
  QImage frame = reader.read();
  if (frame.isNull()) {
    throw PictureError(
        QStringLiteral("Cannot load picture \"%1\". %2").arg(Shown(path), reader.errorString()));
  }
  return frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace pictures
