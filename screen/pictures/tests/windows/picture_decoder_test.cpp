// The Windows picture decoder: the built-in pictures at their scaled sizes and colours, the
// logo's transparency, and why a file that cannot be used is refused, naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "colour_family.h"
#include "gdi_pictures_win32.h"
#include "picture_files_win32.h"
#include "wine_support.h"

namespace pictures {
namespace {

using Average = testsupport::Colour;
using testsupport::Family;
using testsupport::IsOfFamily;

// The mean colour of the four corner squares of 3 % of the width, where neither labels nor logo
// ever lie (README.md beside the pictures tells each background's family by it).
Average Corners(const RgbImage& image) {
  // Integer percent with a floor of 1, so even a very narrow image gets one-pixel squares: 1024
  // gives 30 and 148 gives 4. The two loops pick the four top-left corners, at 0 and at size minus
  // side on each axis.
  const int side = std::max(1, image.width * 3 / 100);
  Average sum;
  int count = 0;
  for (const int top : {0, image.height - side}) {
    for (const int left : {0, image.width - side}) {
      for (int y = top; y < top + side; ++y) {
        for (int x = left; x < left + side; ++x) {
          // Three bytes per pixel in R, G, B order, row after row; the offset is computed in
          // size_t so that row times width cannot overflow int.
          const std::uint8_t* p = image.rgb.data() + (std::size_t(y) * image.width + x) * 3;
          sum.red += p[0];
          sum.green += p[1];
          sum.blue += p[2];
          ++count;
        }
      }
    }
  }
  // count is four squares of side x side, e.g. 4 x 30 x 30 = 3600 for a 1024-wide image.
  return {sum.red / count, sum.green / count, sum.blue / count};
}

// One decode: the picture, the minimum size asked for, the size expected back, and the colour
// family its corners must belong to.
struct ScaleCase {
  BuiltInPicture picture;
  int min_width;
  int min_height;
  int width;
  int height;
  Family family;
};

class BuiltInJpegTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(BuiltInJpegTest, DecodesAtTheSmallestScaleNotBelowTheMinimumInItsColours) {
  const ScaleCase& c = GetParam();
  // The expected sizes are the smallest n/8 scale that covers the minimum: for the splash at 300 x
  // 200, 2/8 gives 295 x 192, too narrow, so 3/8 gives 442 x 288; 100 x 50 is covered at 1/8 by
  // 148 x 96. A 0 x 0 minimum gives the full size, and a minimum above the picture's size stops at
  // 8/8.
  const RgbImage image = LoadJpeg(c.picture, c.min_width, c.min_height);
  EXPECT_EQ(image.width, c.width);
  EXPECT_EQ(image.height, c.height);
  // Three bytes per pixel with no padding at the end of a row.
  ASSERT_EQ(image.rgb.size(), std::size_t(image.width) * image.height * 3);
  const Average corners = Corners(image);
  EXPECT_TRUE(IsOfFamily(corners, c.family))
      << "corners " << corners.red << ", " << corners.green << ", " << corners.blue;
}

// Sizes at scale n/8 round up, as libjpeg's do: the Linux screens decode the same pictures.
INSTANTIATE_TEST_SUITE_P(
    Scales, BuiltInJpegTest,
    ::testing::Values(ScaleCase{BuiltInPicture::kUnitScore, 0, 0, 1024, 768, Family::kBlue},
                      ScaleCase{BuiltInPicture::kUnitScore, 1920, 1080, 1024, 768, Family::kBlue},
                      ScaleCase{BuiltInPicture::kUnitScore, 512, 384, 512, 384, Family::kBlue},
                      ScaleCase{BuiltInPicture::kScore, 300, 200, 384, 288, Family::kGreen},
                      ScaleCase{BuiltInPicture::kScore, 1024, 1, 1024, 768, Family::kGreen},
                      ScaleCase{BuiltInPicture::kSplash, 300, 200, 442, 288, Family::kRed},
                      ScaleCase{BuiltInPicture::kSplash, 100, 50, 148, 96, Family::kRed},
                      ScaleCase{BuiltInPicture::kSplash, 1366, 768, 1178, 768, Family::kRed}));

// Byte 3 of a pixel is its alpha; pixels are B, G, R, A, as the GIF test below shows with red in
// byte 2.
std::uint8_t Alpha(const BgraImage& image, int x, int y) {
  return image.Pixel(x, y)[3];
}

TEST(LogoDecoder, TheBuiltInLogoIsItsFirstFrameTransparentAroundItsEdge) {
  const BgraImage logo = LoadLogo(BuiltInPicture::kLogo);
  ASSERT_EQ(logo.width, 515);
  ASSERT_EQ(logo.height, 193);
  // The middle must be clear so that the score under the logo stays readable.
  EXPECT_EQ(Alpha(logo, 257, 120), 0) << "the middle lies over the score";
  int opaque = 0;
  bool premultiplied = true;
  for (int y = 0; y < logo.height; ++y) {
    for (int x = 0; x < logo.width; ++x) {
      const std::uint8_t* p = logo.Pixel(x, y);
      // Only fully opaque pixels count here; faint edge pixels do not.
      opaque += p[3] == 255;
      // A premultiplied colour channel can never exceed its alpha, so any channel above alpha
      // means the colours were left unmultiplied.
      premultiplied = premultiplied && p[0] <= p[3] && p[1] <= p[3] && p[2] <= p[3];
    }
  }
  // Between 1000 opaque pixels and a quarter of the 99,395 in the logo: enough for the brackets
  // and name plate, too few for a solid picture.
  EXPECT_GT(opaque, 1000) << "the corner brackets and the name plate";
  EXPECT_LT(opaque, logo.width * logo.height / 4);
  EXPECT_TRUE(premultiplied);
}

// 3 x 2 canvas; its first frame, 2 x 1 at 1,1, is red and then the transparent index (green).
const std::string kSmallGif(
    "\x47\x49\x46\x38\x39\x61\x03\x00\x02\x00\x80\x00\x00\xFF\x00\x00\x00\xFF\x00\x21\xF9\x04\x01\x00\x00\x01"
    "\x00\x2C\x01\x00\x01\x00\x02\x00\x01\x00\x00\x02\x02\x44\x0A\x00\x3B",
    43);

// Its 71 bytes are given as an explicit length because the literal holds zero bytes, which would
// otherwise end the string early.
const std::string kSmallPng(
    "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x06"
    "\x00\x00\x00\xF4\x22\x7F\x8A\x00\x00\x00\x0E\x49\x44\x41\x54\x78\x9C\x63\xF8\xCF\xC0\x00\x42\x0D\x00\x0F"
    "\x7A\x03\x7E\x77\xE9\x7F\x97\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82",
    71);

TEST(LogoDecoder, AGifFrameLiesOnItsCanvasWithItsTransparentColourClear) {
  const BgraImage image = DecodeLogo(kSmallGif);
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, 2);
  // The frame starts at canvas 1,1, so canvas row 0 and column 0 lie outside it and must stay
  // clear.
  const std::uint8_t* red = image.Pixel(1, 1);
  EXPECT_EQ(red[0], 0);
  EXPECT_EQ(red[1], 0);
  EXPECT_EQ(red[2], 255);
  EXPECT_EQ(red[3], 255);
  EXPECT_EQ(Alpha(image, 2, 1), 0) << "the transparent index";
  EXPECT_EQ(Alpha(image, 0, 0), 0) << "the canvas outside the frame";
  EXPECT_EQ(Alpha(image, 0, 1), 0);
}

TEST(LogoDecoder, APngKeepsItsAlphaPremultiplied) {
  // 2 x 1: opaque red, then blue at alpha 128.
  const BgraImage image = DecodeLogo(kSmallPng);
  ASSERT_EQ(image.width, 2);
  ASSERT_EQ(image.height, 1);
  EXPECT_EQ(image.Pixel(0, 0)[2], 255);
  EXPECT_EQ(image.Pixel(0, 0)[3], 255);
  EXPECT_EQ(image.Pixel(1, 0)[3], 128);
  // The half-transparent blue is premultiplied: 255 x 128 / 255 = 128 in the blue byte, with one
  // off allowed for rounding, while its red byte stays 0.
  EXPECT_NEAR(image.Pixel(1, 0)[0], 128, 1);
  EXPECT_EQ(image.Pixel(1, 0)[2], 0);
}

TEST(PictureStretch, KeepsThePictureAndReachesTheSize) {
  // The splash is decoded at its full 1178 x 768, converted to BGRA and stretched without keeping
  // its aspect; a corner pixel must stay red-dominant (byte 2 above three times byte 1) and
  // opaque.
  const BgraImage splash = ToBgra(LoadJpeg(BuiltInPicture::kSplash, 0, 0));
  const BgraImage stretched = Stretched(splash, 1920, 1080);
  ASSERT_EQ(stretched.width, 1920);
  ASSERT_EQ(stretched.height, 1080);
  const std::uint8_t* corner = stretched.Pixel(5, 5);
  EXPECT_GT(corner[2], 3 * corner[1]);
  EXPECT_EQ(corner[3], 255);
}

// The splash picture (baseline) with its frame header claiming 65500 x 65500 pixels.
std::string ClaimingHugeJpeg() {
  // Finds the first FF C0 marker, the baseline frame header; by the JPEG standard, bytes 5-6 after
  // the marker hold the height and bytes 7-8 the width, both high byte first.
  std::string data(BuiltInBytes(BuiltInPicture::kSplash));
  const std::size_t sof = data.find("\xFF\xC0");
  EXPECT_NE(sof, std::string::npos);
  data[sof + 5] = data[sof + 7] = static_cast<char>(0xFF);
  data[sof + 6] = data[sof + 8] = static_cast<char>(0xDC);
  return data;
}

// The small GIF with its canvas, or its first frame, claiming 65500 x 65500 pixels.
std::string ClaimingHugeGif(std::size_t size_at) {
  // GIF sizes are little-endian, so the low byte DC is written first and FF second, for the width
  // at size_at and the height at size_at + 2.
  std::string data = kSmallGif;
  data[size_at] = data[size_at + 2] = static_cast<char>(0xDC);
  data[size_at + 1] = data[size_at + 3] = static_cast<char>(0xFF);
  return data;
}
// Offsets of the sizes within kSmallGif; the canvas size follows the six-byte signature.
constexpr std::size_t kGifCanvasSize = 6;
constexpr std::size_t kGifFrameSize = 32;

// The small PNG's header claiming 65500 x 65500 pixels (its checksum no longer matches: the
// size is refused before anything reads that far).
std::string ClaimingHugePng() {
  std::string data = kSmallPng;
  // PNG's header chunk holds the width at byte 16 and the height at byte 20, four bytes each, high
  // byte first.
  for (const std::size_t at : {16, 20}) data.replace(at, 4, std::string("\x00\x00\xFF\xDC", 4));
  return data;
}

enum class Loader { kJpeg, kLogo };

// One refused file: the test's name, the loader that reads it, the file name, its content and the
// fault expected.
struct FileCase {
  const char* name;
  Loader loader;
  const wchar_t* file;
  std::string content;  // written as the file; empty: a folder of that name
  PictureFault fault;
};

// Two passes: the first call, given no buffer, returns the UTF-8 length, and the second fills a
// string of that length.
std::string Utf8(const std::wstring& text) {
  std::string out(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()),
                                                               nullptr, 0, nullptr, nullptr)),
                  '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), int(out.size()), nullptr,
                      nullptr);
  return out;
}

class PictureFileErrorTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(PictureFileErrorTest, SaysWhichFileAndWhy) {
  const FileCase& c = GetParam();
  wine_test::TempFolder folder;
  const std::filesystem::path path = folder.path() / c.file;
  // Empty content makes a folder at the path, which exists but cannot be read as a file.
  if (c.content.empty())
    std::filesystem::create_directory(path);
  else
    wine_test::WriteFile(path, c.content);
  try {
    if (c.loader == Loader::kJpeg)
      LoadJpegFile(path.wstring(), 1920, 1080);
    else
      LoadLogoFile(path.wstring());
    FAIL() << "loaded";
  } catch (const PictureError& e) {
    EXPECT_EQ(e.Fault(), c.fault);
    const std::string error = e.what();
    // The message must start with the path in UTF-8 and ": ", and be more than five bytes longer
    // than the path, which leaves at least four bytes of reason after the prefix.
    EXPECT_EQ(error.rfind(Utf8(path.wstring()) + ": ", 0), 0u) << error;
    EXPECT_GT(error.size(), Utf8(path.wstring()).size() + 5) << "a reason is given";
  }
}

// The splash cut to its first two thirds: a valid start that ends early.
std::string CutJpeg() {
  const std::string whole(BuiltInBytes(BuiltInPicture::kSplash));
  return whole.substr(0, whole.size() * 2 / 3);
}

// Test names come from each case's name, e.g.
// Files/PictureFileErrorTest.SaysWhichFileAndWhy/CutGif; the cut GIF keeps only its first 20
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureFileErrorTest,
    ::testing::Values(
        FileCase{"NoJpeg", Loader::kJpeg, L"分值.jpg", "this is no picture", PictureFault::kNotJpeg},
        FileCase{"CutJpeg", Loader::kJpeg, L"竞赛.jpg", CutJpeg(), PictureFault::kCutShort},
        FileCase{"HugeJpeg", Loader::kJpeg, L"竞赛.jpg", ClaimingHugeJpeg(), PictureFault::kTooLarge},
        FileCase{"Folder", Loader::kJpeg, L"竞赛.jpg", "", PictureFault::kUnreadable},
        FileCase{"NoLogo", Loader::kLogo, L"标志.png", "\xFF\xD8\xFF\xE0 a JPEG", PictureFault::kNotPngOrGif},
        FileCase{"HugeGifCanvas", Loader::kLogo, L"标志.gif", ClaimingHugeGif(kGifCanvasSize), PictureFault::kTooLarge},
        FileCase{"HugeGifFrame", Loader::kLogo, L"标志.gif", ClaimingHugeGif(kGifFrameSize), PictureFault::kTooLarge},
        FileCase{"HugePng", Loader::kLogo, L"标志.png", ClaimingHugePng(), PictureFault::kTooLarge},
        FileCase{"CutGif", Loader::kLogo, L"标志.gif", kSmallGif.substr(0, 20), PictureFault::kCutShort}),
    [](const ::testing::TestParamInfo<FileCase>& param) { return std::string(param.param.name); });

TEST(PictureFiles, AMissingFileCannotBeOpened) {
  wine_test::TempFolder folder;
  const std::filesystem::path path = folder.path() / L"分值.jpg";
  try {
    // No minimum size is passed; the file was never written.
    LoadJpegFile(path.wstring());
    FAIL() << "no error";
  } catch (const PictureError& e) {
    EXPECT_EQ(e.Fault(), PictureFault::kUnreadable);
    EXPECT_EQ(std::string(e.what()).rfind(Utf8(path.wstring()) + ": ", 0), 0u) << e.what();
  }
}

TEST(PictureFiles, APictureFileBesideTheProgramLoadsAsTheBuiltInOne) {
  wine_test::TempFolder folder;
  const std::filesystem::path path = folder.path() / L"分值.jpg";
  wine_test::WriteFile(path, std::string(BuiltInBytes(BuiltInPicture::kScore)));
  // The same bytes read from a file and from the built-in copy, at the same minimum, must decode
  // to the same size and identical pixels, byte for byte.
  const RgbImage from_file = LoadJpegFile(path.wstring(), 300, 200);
  const RgbImage built_in = LoadJpeg(BuiltInPicture::kScore, 300, 200);
  EXPECT_EQ(from_file.width, built_in.width);
  EXPECT_EQ(from_file.height, built_in.height);
  EXPECT_EQ(from_file.rgb, built_in.rgb);
}

}  // namespace
}  // namespace pictures
