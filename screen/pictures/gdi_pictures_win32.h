// Pictures as GDI draws them on Windows: premultiplied BGRA rows, decoded and scaled by the
// Windows Imaging Component. The logo (a PNG, or the first frame of a GIF with its transparent
// colour) comes only this way; JPEGs come through jpeg_decoder.h and ToBgra.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "jpeg_decoder.h"

namespace pictures {

// Data that is no picture of the kind wanted, or too large; what() is the reason (English).
class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BgraImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;  // width * height * 4, rows top to bottom, alpha premultiplied
  std::uint8_t* Pixel(int x, int y) { return bgra.data() + (std::size_t(y) * width + x) * 4; }
  const std::uint8_t* Pixel(int x, int y) const { return bgra.data() + (std::size_t(y) * width + x) * 4; }
};

// An opaque copy of a decoded JPEG.
BgraImage ToBgra(const RgbImage& image);

// A PNG with its alpha, or the first frame of a GIF laid on its canvas with its transparent colour
// made alpha 0 (further frames are never read), told apart by their content. Anything else, and
// pictures beyond the pixel limit (picture_check.h), throw DecodeError.
BgraImage DecodeLogo(std::string_view data);

// `image` stretched to width x height (proportions not kept), smoothly. COM must be initialised.
BgraImage Stretched(const BgraImage& image, int width, int height);

}  // namespace pictures
