/*
 * Reads JPEGs and logos from files or from :/pictures/ resources into QImages for a Qt screen.
 * Each public loader first calls RegisterBuiltInPictures so that resource paths resolve. LoadJpeg
 * and LoadLogo read the whole file through ReadWhole, check it with picture_check, and then decode
 * it: JPEGs go through DecodeJpeg and ToQImage, and logos go through QImageReader on the bytes in
 * memory. LoadGifFirstFrame lets QImageReader open the path itself. Every failure becomes a
 * PictureError whose text begins with the path in native separators.
 */
#include "picture_loader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <string>
#include <string_view>

#include "jpeg_decoder.h"

// The resources live in this static library; registering them by hand keeps the linker from
// dropping them, since nothing else refers to them.
static void InitPicturesResource() {
  // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this helper sits outside
  // namespace pictures.
  Q_INIT_RESOURCE(pictures);
}

namespace pictures {
namespace {

std::string Shown(const QString& path) {
  return QDir::toNativeSeparators(path).toStdString();
}

// The whole file or resource; PictureError when it cannot be read.
QByteArray ReadWhole(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw PictureError(PictureFault::kUnreadable, Shown(path) + ": " + file.errorString().toStdString());
  // The size is checked before readAll, so an oversized file is never loaded into memory.
  if (static_cast<std::uint64_t>(file.size()) > kMaxPictureFileBytes)
    throw PictureError(PictureFault::kTooLarge, Shown(path) + ": " + std::to_string(file.size()) + " bytes");
  const QByteArray data = file.readAll();
  // readAll can return partial data, so the device's error state decides whether the read
  // succeeded.
  if (file.error() != QFileDevice::NoError)
    throw PictureError(PictureFault::kUnreadable, Shown(path) + ": " + file.errorString().toStdString());
  return data;
}

std::string_view View(const QByteArray& data) {
  return std::string_view(data.constData(), static_cast<std::size_t>(data.size()));
}

// The decoder's rgb holds three bytes per pixel, row after row with no padding, so one pointer
// walks through every row in turn.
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
  // A function-local static is initialized once, even with concurrent first calls, so the resource
  // is registered at most once.
  static const bool registered = (InitPicturesResource(), true);
  (void)registered;
}

QImage LoadJpeg(const QString& path, QSize min_size) {
  RegisterBuiltInPictures();
  const QByteArray data = ReadWhole(path);
  RequireUsableJpeg(View(data), Shown(path));
  try {
    // QSize() is -1 x -1; clamping to 0 makes it mean full size.
    return ToQImage(DecodeJpeg(View(data), std::max(min_size.width(), 0), std::max(min_size.height(), 0)));
  } catch (const JpegError& e) {
    throw PictureError(PictureFault::kDamaged, Shown(path) + ": " + e.what());
  }
}

QImage LoadGifFirstFrame(const QString& path) {
  RegisterBuiltInPictures();
  // The "gif" hint only names a format, and setDecideFormatFromContent lets the data itself choose
  // the decoder.
  QImageReader reader(path, "gif");
  reader.setDecideFormatFromContent(true);
  QImage frame = reader.read();
  if (frame.isNull()) {
    // Only a missing file counts as unreadable; every other reader error is reported as damaged
    // data.
    const PictureFault fault =
        reader.error() == QImageReader::FileNotFoundError ? PictureFault::kUnreadable : PictureFault::kDamaged;
    throw PictureError(fault, Shown(path) + ": " + reader.errorString().toStdString());
  }
  return frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage LoadLogo(const QString& path) {
  RegisterBuiltInPictures();
  QByteArray data = ReadWhole(path);
  RequireUsableLogo(View(data), Shown(path));
  // The reader works from the bytes already checked rather than opening the file again. QBuffer
  // takes a pointer to a non-const QByteArray, which is why data is not const.
  QBuffer buffer(&data);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  QImage frame = reader.read();
  if (frame.isNull())
    throw PictureError(PictureFault::kDamaged, Shown(path) + ": " + reader.errorString().toStdString());
  return frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace pictures
