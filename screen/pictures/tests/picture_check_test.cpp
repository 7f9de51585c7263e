// Picture bytes that a screen can use, and those it refuses, from hand-written headers.
#include "picture_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using pictures::CheckJpegBytes;
using pictures::CheckLogoBytes;
using pictures::PictureFault;

// Each int is cut to a char, so values from 0x80 to 0xFF become single bytes.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (const int v : values) bytes += static_cast<char>(v);
  return bytes;
}

const std::string kSoi = Bytes({0xFF, 0xD8});
const std::string kEoi = Bytes({0xFF, 0xD9});
// A baseline frame header: 8 bits, height, width, one component.
std::string Frame(int marker, int width, int height) {
  // Two-byte big-endian height and width; for 7680 x 4320, the height is 0x10 0xE0 and the width
  // 0x1E 0x00.
  return Bytes({0xFF, marker, 0x00, 0x0B, 0x08, height >> 8, height & 0xFF, width >> 8, width & 0xFF, 0x01, 0x01,
                0x11, 0x00});
}
const std::string kSof = Frame(0xC0, 32, 16);
// A scan header, then compressed data with a stuffed FF 00 and a restart marker in it.
const std::string kScan = Bytes({0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00}) +
                          Bytes({0x12, 0x34, 0xFF, 0x00, 0x56, 0xFF, 0xD0, 0x78, 0x9A});
// An application segment holding a whole small JPEG, as a camera's thumbnail: its end marker is
// inside the segment and ends nothing.
const std::string kThumbnail = Bytes({0xFF, 0xE1, 0x00, 0x08, 0xFF, 0xD8, 0x00, 0x00, 0xFF, 0xD9});

TEST(PictureCheck, JpegBytes) {
  const std::string whole = kSoi + kSof + kScan + kEoi;
  // Two scans after an SOF2 header, as a progressive JPEG has.
  const std::string progressive = kSoi + Frame(0xC2, 32, 16) + kScan + kScan + kEoi;
  const struct {
    const char* name;
    std::string bytes;
    std::optional<PictureFault> fault;
  } cases[] = {
      {"whole", whole, std::nullopt},
      {"progressive, all scans", progressive, std::nullopt},
      {"padding after the end", whole + std::string(16, '\0'), std::nullopt},
      {"thumbnail, then whole", kSoi + kThumbnail + kSof + kScan + kEoi, std::nullopt},
      {"8K, the largest", kSoi + Frame(0xC0, 7680, 4320) + kScan + kEoi, std::nullopt},
      {"cut in the scan", whole.substr(0, whole.size() - 4), PictureFault::kCutShort},
      {"cut before the end marker", whole.substr(0, whole.size() - 2), PictureFault::kCutShort},
      {"cut in a header", (kSoi + kSof).substr(0, 8), PictureFault::kCutShort},
      {"progressive, second scan cut", progressive.substr(0, progressive.size() - 10), PictureFault::kCutShort},
      {"thumbnail's end, then cut", kSoi + kThumbnail + kSof + kScan, PictureFault::kCutShort},
      {"10000 x 8000", kSoi + Frame(0xC0, 10000, 8000) + kScan + kEoi, PictureFault::kTooLarge},
      {"7681 x 4320", kSoi + Frame(0xC2, 7681, 4320) + kScan + kEoi, PictureFault::kTooLarge},
      {"random bytes", Bytes({0x0D, 0xBD, 0x44, 0x91, 0xFF, 0xD8, 0x00}), PictureFault::kNotJpeg},
      {"a PNG", Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), PictureFault::kNotJpeg},
      {"empty", "", PictureFault::kNotJpeg},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckJpegBytes(c.bytes), c.fault) << c.name;
}

std::string Png(int width, int height) {
  // Width and height are four-byte big-endian fields, of which only the low two bytes are filled,
  // so sizes stay below 65536.
  return Bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, width >> 8,
                width & 0xFF, 0, 0, height >> 8, height & 0xFF, 8, 6, 0, 0, 0, 0x12, 0x34, 0x56, 0x78});
}
const std::string kPngEnd = Bytes({0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
// A GIF's header and canvas of 6 x 4 with no palette, one frame of 6 x 4, and its trailer.
const std::string kGif = std::string("GIF89a") + Bytes({6, 0, 4, 0, 0x00, 0, 0}) +
                         Bytes({0x2C, 0, 0, 0, 0, 6, 0, 4, 0, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00}) + Bytes({0x3B});

TEST(PictureCheck, LogoBytes) {
  const struct {
    const char* name;
    std::string bytes;
    std::optional<PictureFault> fault;
  } cases[] = {
      {"PNG", Png(515, 193) + kPngEnd, std::nullopt},
      {"GIF", kGif, std::nullopt},
      {"PNG without its end", Png(515, 193), PictureFault::kCutShort},
      {"PNG cut in its header", Png(515, 193).substr(0, 20), PictureFault::kCutShort},
      {"GIF without its trailer", kGif.substr(0, kGif.size() - 1), PictureFault::kCutShort},
      {"PNG of 10000 x 8000", Png(10000, 8000) + kPngEnd, PictureFault::kTooLarge},
      {"a JPEG", kSoi + kSof + kScan + kEoi, PictureFault::kNotPngOrGif},
      {"text", "not a picture", PictureFault::kNotPngOrGif},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckLogoBytes(c.bytes), c.fault) << c.name;
}

TEST(PictureCheck, RefusalsCarryTheirFaultAndNameTheFile) {
  try {
    pictures::RequireUsableJpeg(kSoi + Frame(0xC0, 10000, 8000) + kScan + kEoi, "/hall/分值.jpg");
    FAIL() << "accepted a picture of 80 million pixels";
  } catch (const pictures::PictureError& e) {
    EXPECT_EQ(e.Fault(), PictureFault::kTooLarge);
    // The text is the given name, then the claimed size and the limit; non-ASCII names pass
    // through unchanged.
    EXPECT_EQ(std::string(e.what()), "/hall/分值.jpg: 10000 x 8000 pixels, more than 33177600");
  }
  EXPECT_NO_THROW(pictures::RequireUsableLogo(kGif, "标志.gif"));
}

}  // namespace
