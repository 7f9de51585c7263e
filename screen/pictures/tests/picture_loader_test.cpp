/*
 * Checks the Qt picture loader on the built-in JPEG backgrounds (header, size and corner colours,
 * also after stretching to 1920 x 1080), on the built-in GIF logo's first frame, on decoding
 * smaller for a minimum size, and on files on disk that load or are refused. The file tests write
 * their inputs with Put into a QTemporaryDir owned by the fixture, so each test starts from an
 * empty folder. Refusals are caught as PictureError and checked for their PictureFault and, for
 * JPEGs, for a message that begins with the file's native path and ": ".
 */
#include "picture_loader.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <string>

#include "jpeg_test_support.h"

namespace {

using pictures::LoadGifFirstFrame;
using pictures::LoadJpeg;
using pictures::LoadLogo;
using pictures::PictureError;

// Registers the built-in pictures before every open, so any test that reads them also works when
// run alone; a failed open is reported with its path and then yields empty bytes.
QByteArray ResourceBytes(const char* path) {
  pictures::RegisterBuiltInPictures();
  QFile file(QString::fromUtf8(path));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
  return file.readAll();
}

struct Mean {
  double r = 0, g = 0, b = 0;
};

// Averages each channel over the rectangle with its bounds included, since QRect's bottom and
// right are its last row and column; e.g. a 30 x 30 corner sums 900 pixels and divides by 900.
Mean MeanOf(const QImage& image, QRect area) {
  Mean m;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      m.r += qRed(p);
      m.g += qGreen(p);
      m.b += qBlue(p);
    }
  }
  const double n = static_cast<double>(area.width()) * area.height();
  return {m.r / n, m.g / n, m.b / n};
}

// The corner squares, 3 % of the width on a side, where neither labels nor logo ever lie.
std::vector<QRect> Corners(QSize size) {
  // Integer percent: a width of 1024 gives 30, 1178 gives 35 and 1920 gives 57; the right and
  // bottom squares start at size minus side, so they end on the last column and row.
  const int side = size.width() * 3 / 100;
  return {QRect(0, 0, side, side), QRect(size.width() - side, 0, side, side),
          QRect(0, size.height() - side, side, side),
          QRect(size.width() - side, size.height() - side, side, side)};
}

// One built-in background: its path, the size and progressive flag its JPEG header must state, and
// a test that each corner's mean colour must pass.
struct BuiltIn {
  const char* path;
  int width;
  int height;
  bool progressive;
  bool (*dominant)(const Mean&);
};

// Lets googletest print a parameter as its path rather than as raw bytes in failure messages.
void PrintTo(const BuiltIn& b, std::ostream* os) {
  *os << b.path;
}

class BuiltInPictureTest : public ::testing::TestWithParam<BuiltIn> {};

TEST_P(BuiltInPictureTest, HasItsFormatSizeAndColour) {
  const QByteArray data = ResourceBytes(GetParam().path);
  // The header is read from the raw bytes, apart from decoding, because the progressive flag
  // cannot be seen in the decoded image.
  const auto header = pictures::testing::ReadJpegHeader(std::string_view(data.constData(), data.size()));
  EXPECT_EQ(header.width, GetParam().width);
  EXPECT_EQ(header.height, GetParam().height);
  EXPECT_EQ(header.progressive, GetParam().progressive);

  const QImage image = LoadJpeg(QString::fromUtf8(GetParam().path));
  ASSERT_EQ(image.size(), QSize(GetParam().width, GetParam().height));
  for (const QRect& corner : Corners(image.size())) {
    const Mean m = MeanOf(image, corner);
    EXPECT_TRUE(GetParam().dominant(m))
        << "corner at " << corner.x() << "," << corner.y() << ": " << m.r << " " << m.g << " " << m.b;
  }
  // Stretched to a wide screen, the corners still tell the pictures apart.
  const QImage stretched = image.scaled(1920, 1080, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // At 1920 x 1080 the squares are 57 pixels on a side, so the corners are judged after smoothing
  // and stretching as a screen would show them.
  for (const QRect& corner : Corners(stretched.size()))
    EXPECT_TRUE(GetParam().dominant(MeanOf(stretched, corner)));
}

// The cases are named 0, 1 and 2 by the generator; unit-score corners must be mostly blue (blue
// above 1.8 times green and 3 times red), score corners mostly green, splash corners mostly red.
INSTANTIATE_TEST_SUITE_P(
    Backgrounds, BuiltInPictureTest,
    ::testing::Values(BuiltIn{pictures::kUnitScorePicture, 1024, 768, true,
                              [](const Mean& m) { return m.b > 1.8 * m.g && m.b > 3 * m.r; }},
                      BuiltIn{pictures::kScorePicture, 1024, 768, true,
                              [](const Mean& m) { return m.g > 1.5 * m.b && m.g > 2 * m.r; }},
                      BuiltIn{pictures::kSplashPicture, 1178, 768, false,
                              [](const Mean& m) { return m.r > 3 * m.g && m.r > 3 * m.b; }}),
    [](const auto& p) { return std::to_string(p.index); });

TEST(PictureLoader, LogoIsTheFirstOfFourFramesWithItsTransparentColour) {
  // The reader only inspects the file for its format and frame count; the image itself comes from
  // the loader below.
  QImageReader reader(QString::fromUtf8(pictures::kLogoPicture));
  EXPECT_EQ(reader.format(), "gif");
  EXPECT_EQ(reader.imageCount(), 4);

  const QImage logo = LoadGifFirstFrame(QString::fromUtf8(pictures::kLogoPicture));
  ASSERT_EQ(logo.size(), QSize(515, 193));
  ASSERT_TRUE(logo.hasAlphaChannel());
  // Both points lie on the logo's drawn edge, so the first frame must keep its drawn pixels at
  // full alpha while making the rest transparent.
  EXPECT_EQ(qAlpha(logo.pixel(4, 4)), 255) << "a corner bracket";
  EXPECT_EQ(qAlpha(logo.pixel(257, 4)), 255) << "the name plate";
  // Centred over the score as a screen starts, the logo must leave it readable: everything but a
  // thin edge is see-through.
  const QRect middle(logo.width() / 10, 30, logo.width() * 8 / 10, 120);
  // For 515 x 193 the area runs over x 51 to 462 and y 30 to 149; a pixel with any non-zero alpha,
  // however faint, counts as opaque.
  int opaque = 0;
  for (int y = middle.top(); y <= middle.bottom(); ++y)
    for (int x = middle.left(); x <= middle.right(); ++x) opaque += qAlpha(logo.pixel(x, y)) != 0;
  EXPECT_EQ(opaque, 0);
}

TEST(PictureLoader, MinimumSizeLetsLibjpegScaleDown) {
  // With a 300 x 200 minimum the loader may decode smaller than the file, as long as the result
  // still covers the minimum; it must come back as RGB32.
  const QImage image = LoadJpeg(QString::fromUtf8(pictures::kSplashPicture), QSize(300, 200));
  EXPECT_EQ(image.size(), QSize(442, 288));  // 3/8 of 1178 x 768, rounded up
  EXPECT_EQ(image.format(), QImage::Format_RGB32);
}

class PictureFileTest : public ::testing::Test {
 protected:
  // Writes the bytes to a file of that name in the test's folder and returns its path; the QFile
  // closes as it leaves scope, so the bytes are on disk before the caller reads them. A failed
  // open is reported but the path is still returned.
  QString Put(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // Created with each test and removed with it, so files never carry over between tests.
  QTemporaryDir dir_;
};

TEST_F(PictureFileTest, LoadsAPictureFileWithAChineseName) {
  const std::string jpeg = pictures::testing::EncodeJpeg(40, 30, [](int, int) {
    return pictures::testing::Rgb{200, 10, 10};
  });
  // A non-ASCII name checks that the path reaches the file system unchanged.
  const QString path =
      Put(QStringLiteral("分值.jpg"), QByteArray(jpeg.data(), static_cast<qsizetype>(jpeg.size())));
  const QImage image = LoadJpeg(path);
  ASSERT_EQ(image.size(), QSize(40, 30));
  // JPEG is lossy, so the red of a solid 200 may drift by up to 12.
  EXPECT_NEAR(qRed(image.pixel(20, 15)), 200, 12);
}

TEST_F(PictureFileTest, RefusalsSayWhyAndNameTheFile) {
  const std::string whole = pictures::testing::EncodeJpeg(64, 48, [](int, int) {
    return pictures::testing::Rgb{200, 10, 10};
  });
  const QByteArray jpeg(whole.data(), static_cast<qsizetype>(whole.size()));
  // Three refusals with their faults: a path never written, a PNG signature under a .jpg name, and
  // a real JPEG cut to its first two thirds.
  const struct {
    const char* name;
    QString path;
    pictures::PictureFault fault;
  } cases[] = {
      {"missing", dir_.filePath(QStringLiteral("竞赛.jpg")), pictures::PictureFault::kUnreadable},
      {"a PNG", Put(QStringLiteral("png.jpg"), QByteArray("\x89PNG\r\n\x1a\n0000", 12)),
       pictures::PictureFault::kNotJpeg},
      {"cut to two thirds", Put(QStringLiteral("分值.jpg"), jpeg.left(jpeg.size() * 2 / 3)),
       pictures::PictureFault::kCutShort},
  };
  for (const auto& c : cases) {
    try {
      LoadJpeg(c.path);
      // Reached only when LoadJpeg returns instead of throwing.
      ADD_FAILURE() << "loaded " << c.name;
    } catch (const PictureError& e) {
      EXPECT_EQ(e.Fault(), c.fault) << c.name;
      // rfind starting at 0 can only match at position 0, so this checks that the message begins
      // with the native path followed by ": ".
      EXPECT_EQ(std::string(e.what()).rfind(QDir::toNativeSeparators(c.path).toStdString() + ": ", 0), 0u)
          << e.what();
    }
  }

  // For GIFs only the throw is checked: a file that does not exist, and one that ends one byte
  // past its signature.
  EXPECT_THROW(LoadGifFirstFrame(dir_.filePath(QStringLiteral("logo.gif"))), PictureError);
  EXPECT_THROW(LoadGifFirstFrame(Put(QStringLiteral("bad.gif"), QByteArray("GIF89a\x01"))), PictureError);
}

// A logo file: a PNG or a GIF, told apart by content, with its see-through parts kept. Both are
// 6 x 4, the top row red and the rest transparent.
TEST_F(PictureFileTest, LogoFileIsAPngOrAGifWithItsTransparency) {
  QImage picture(6, 4, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  for (int x = 0; x < 6; ++x) picture.setPixel(x, 0, qRgba(200, 20, 20, 255));
  QByteArray png;
  QBuffer buffer(&png);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
  // Qt writes no GIFs: these bytes are ImageMagick's.
  const QByteArray gif = QByteArray::fromHex(
      "47494638396106000400f00000c8141400000021f90401000001002c0000000006000400000205841fa9cb5a003b");
  // Each format appears under its own extension and under the other's, so the loader must tell PNG
  // from GIF by content; every result must be 6 x 4, clear in row 2 and opaque red in row 0.
  for (const auto& [name, bytes] : {std::pair{"标志.png", png}, std::pair{"标志.gif", gif},
                                    std::pair{"png-named.gif", png}, std::pair{"gif-named.png", gif}}) {
    const QImage logo = LoadLogo(Put(QString::fromUtf8(name), bytes));
    ASSERT_EQ(logo.size(), QSize(6, 4)) << name;
    EXPECT_EQ(qAlpha(logo.pixel(3, 2)), 0) << name;
    EXPECT_EQ(qAlpha(logo.pixel(3, 0)), 255) << name;
    EXPECT_GT(qRed(logo.pixel(3, 0)), 150) << name;
  }
}

TEST_F(PictureFileTest, BadLogoFilesAreRefusedWithTheirReason) {
  QImage small(4, 4, QImage::Format_RGB32);
  small.fill(Qt::white);
  // A real JPEG saved under a .png name, to be refused for its content rather than its extension.
  const QString jpeg = dir_.filePath(QStringLiteral("标志.png"));
  ASSERT_TRUE(small.save(jpeg, "JPEG"));
  // A PNG of 70 bytes claiming 65500 x 65500 pixels: its header, one tiny data chunk, its end.
  const QByteArray huge_png = QByteArray::fromHex(
      "89504e470d0a1a0a0000000d494844520000ffdc0000ffdc08060000009357161b"
      "0000000b49444154789c636080000000080001b75873950000000049454e44ae426082");
  // A missing file, JPEG content, plain text and a PNG whose header claims too many pixels, each
  // with the fault LoadLogo must throw.
  const struct {
    QString path;
    pictures::PictureFault fault;
  } cases[] = {
      {dir_.filePath(QStringLiteral("missing.png")), pictures::PictureFault::kUnreadable},
      {jpeg, pictures::PictureFault::kNotPngOrGif},
      {Put(QStringLiteral("text.gif"), "not a picture"), pictures::PictureFault::kNotPngOrGif},
      {Put(QStringLiteral("huge.png"), huge_png), pictures::PictureFault::kTooLarge},
  };
  for (const auto& c : cases) {
    try {
      LoadLogo(c.path);
      ADD_FAILURE() << "loaded " << c.path.toStdString();
    } catch (const PictureError& e) {
      EXPECT_EQ(e.Fault(), c.fault) << c.path.toStdString();
    }
  }
  // Cut short after its header: a real PNG that cannot be read.
  QImage whole(40, 40, QImage::Format_ARGB32);
  whole.fill(Qt::red);
  const QString full = dir_.filePath(QStringLiteral("full.png"));
  ASSERT_TRUE(whole.save(full, "PNG"));
  QFile file(full);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The first 40 bytes keep the 8-byte signature and the 25-byte header chunk and stop inside the
  // next chunk, so the header reads as valid but no pixels can be decoded; only the throw is
  // checked here, not its fault.
  const QString cut = Put(QStringLiteral("cut.png"), file.read(40));
  EXPECT_THROW(LoadLogo(cut), PictureError);
}

}  // namespace
