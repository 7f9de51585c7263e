/*
 * Tests DecodeJpeg on JPEGs that the test builds itself through EncodeJpeg. The pictures are split
 * into four coloured quadrants, so a decoder that swaps rows, columns or channels fails the pixel
 * checks. The tests cover baseline and progressive decoding at full size, grey pictures widened to
 * RGB, the choice of scale for a requested minimum size, the messages libjpeg gives for bad or cut
 * data, and the refusal of headers that claim 65500 x 65500 pixels. Colours are compared with a
 * tolerance of 16 per channel, because JPEG compression is lossy.
 */
#include "jpeg_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "jpeg_test_support.h"

namespace {

using pictures::DecodeJpeg;
using pictures::JpegError;
using pictures::RgbImage;
using pictures::testing::EncodeJpeg;
using pictures::testing::Rgb;

// The four colours differ in at least two channels by far more than the tolerance of 16, so no
// quadrant can pass for another.
constexpr Rgb kRed{230, 20, 20};
constexpr Rgb kGreen{20, 200, 40};
constexpr Rgb kBlue{20, 40, 220};
constexpr Rgb kWhite{250, 250, 250};

// Four quadrants of distinct colours: a decoder that mixes up rows, columns or channels shows it.
Rgb Quadrants(int x, int y, int width, int height) {
  // Integer halves split the picture, so for a width of 320 the right half starts at x = 160.
  const bool right = x >= width / 2;
  const bool bottom = y >= height / 2;
  return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
}

std::string QuadrantJpeg(int width, int height, pictures::testing::EncodeOptions options = {}) {
  return EncodeJpeg(
      width, height, [=](int x, int y) { return Quadrants(x, y, width, height); }, options);
}

Rgb PixelAt(const RgbImage& image, int x, int y) {
  // Pixels are packed row-major at three bytes each; in a 100-pixel-wide image, (25, 18) starts at
  // (18 * 100 + 25) * 3 = 5475.
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 3;
  return {image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]};
}

void ExpectNear(const Rgb& got, const Rgb& want, const char* where) {
  // A tolerance of 16 absorbs compression loss and chroma subsampling while still telling the four
  // colours apart.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 16) << where << " channel " << i;
}

void ExpectQuadrants(const RgbImage& image) {
  ASSERT_EQ(image.rgb.size(),
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
  // Pixels are sampled at the quadrants' centres, away from the borders where blocks blur colours
  // together; an 800 x 600 image is sampled at (200, 150) and (600, 450).
  const int qx = image.width / 4;
  const int qy = image.height / 4;
  ExpectNear(PixelAt(image, qx, qy), kRed, "top left");
  ExpectNear(PixelAt(image, 3 * qx, qy), kGreen, "top right");
  ExpectNear(PixelAt(image, qx, 3 * qy), kBlue, "bottom left");
  ExpectNear(PixelAt(image, 3 * qx, 3 * qy), kWhite, "bottom right");
}

TEST(JpegDecoder, DecodesBaselineAndProgressiveAtFullSize) {
  for (bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    const RgbImage image = DecodeJpeg(QuadrantJpeg(320, 240, {.progressive = progressive}));
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 240);
    ExpectQuadrants(image);
  }
}

TEST(JpegDecoder, GreyPicturesComeOutAsRgb) {
  const RgbImage image = DecodeJpeg(EncodeJpeg(64, 48,
                                               [](int, int) {
                                                 return Rgb{128, 128, 128};
                                               },
                                               {.grey = true}));
  ASSERT_EQ(image.rgb.size(), 64u * 48u * 3u);
  ExpectNear(PixelAt(image, 10, 10), Rgb{128, 128, 128}, "centre");
}

struct ScaleCase {
  int min_width;
  int min_height;
  int width;
  int height;
};

class JpegScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// An 800 x 600 picture comes out at n/8 of its size for the smallest n that still covers the
// minimum, and never larger than it is.
TEST_P(JpegScaleTest, PicksTheSmallestScaleNotBelowTheMinimum) {
  // The two pictures are statics, so they are encoded once for all of the parameter cases.
  static const std::string baseline = QuadrantJpeg(800, 600);
  static const std::string progressive = QuadrantJpeg(800, 600, {.progressive = true});
  for (const std::string* data : {&baseline, &progressive}) {
    const RgbImage image = DecodeJpeg(*data, GetParam().min_width, GetParam().min_height);
    EXPECT_EQ(image.width, GetParam().width);
    EXPECT_EQ(image.height, GetParam().height);
    ExpectQuadrants(image);
  }
}

// Each case checks n/8 scaling of 800 x 600. {101, 75} needs more than 1/8 (100), so 2/8 gives 200
// x 150. {0, 76} needs a height above 75, which also gives 2/8. {700, 0} gives 7/8, which is 700 x
// 525. A minimum larger than the picture, such as {1024, 768}, stays at full size.
INSTANTIATE_TEST_SUITE_P(Scales, JpegScaleTest,
                         ::testing::Values(ScaleCase{0, 0, 800, 600}, ScaleCase{1, 1, 100, 75},
                                           ScaleCase{100, 75, 100, 75}, ScaleCase{101, 75, 200, 150},
                                           ScaleCase{0, 76, 200, 150}, ScaleCase{201, 150, 300, 225},
                                           ScaleCase{700, 0, 700, 525}, ScaleCase{701, 0, 800, 600},
                                           ScaleCase{1024, 768, 800, 600}));

void ExpectJpegError(std::string_view data, const std::string& message) {
  try {
    DecodeJpeg(data);
    ADD_FAILURE() << "decoded without an error";
  } catch (const JpegError& e) {
    // An empty expected message accepts any text, as long as there is some.
    if (message.empty()) {
      EXPECT_STRNE(e.what(), "");
    } else {
      EXPECT_EQ(e.what(), message);
    }
  }
}

TEST(JpegDecoder, BadDataThrowsLibjpegsMessage) {
  ExpectJpegError("", "Empty input file");
  ExpectJpegError("GIF89a....", "Not a JPEG file: starts with 0x47 0x49");

  const std::string data = QuadrantJpeg(64, 48);
  // 40 bytes end inside the headers, and only the fact that an error is thrown is checked.
  ExpectJpegError(std::string_view(data).substr(0, 40), "");
  // Data cut short would be padded with grey: refused, for a baseline and a progressive picture.
  ExpectJpegError(std::string_view(data).substr(0, data.size() * 2 / 3), "Premature end of JPEG file");
  const std::string progressive = QuadrantJpeg(64, 48, {.progressive = true});
  ExpectJpegError(std::string_view(progressive).substr(0, progressive.size() * 2 / 3),
                  "Premature end of JPEG file");

  // A frame header that claims a width of zero.
  std::string zero_width = data;
  const std::size_t sof = zero_width.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  // In a frame header, bytes 5-6 after the marker hold the height and bytes 7-8 the width.
  zero_width[sof + 7] = 0;
  zero_width[sof + 8] = 0;
  ExpectJpegError(zero_width, "");
}

// A file of a few hundred bytes that claims the largest size a JPEG may have: decoding it must not
// take the gigabytes such a picture would need.
TEST(JpegDecoder, PicturesClaimingAHugeSizeAreRefused) {
  auto claim_huge = [](std::string data, const char* marker) {
    const std::size_t sof = data.find(marker, 0, 2);
    // 0xFF 0xDC is 65500, written into both the height and the width.
    data[sof + 5] = data[sof + 7] = static_cast<char>(0xFF);
    data[sof + 6] = data[sof + 8] = static_cast<char>(0xDC);  // 65500
    return data;
  };
  // A progressive encoding writes an SOF2 (C2) frame header, so the baseline C0 search would miss
  // it.
  ExpectJpegError(claim_huge(QuadrantJpeg(64, 48, {.progressive = true}), "\xFF\xC2"),
                  "Picture too large: 65500 x 65500");
  ExpectJpegError(claim_huge(QuadrantJpeg(64, 48), "\xFF\xC0"), "Picture too large: 65500 x 65500");
}

}  // namespace
