// JPEG pictures: the built-in backgrounds and the picture files beside the program. One interface,
// one source per system: libjpeg (jpeg_decoder.cpp), the Windows Imaging Component (jpeg_decoder_wic.cpp).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pictures {

class JpegError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3, rows top to bottom
};

// Decodes baseline and progressive JPEGs. With a minimum size, the smallest scale (1/8 .. 1) whose
// result is not below min_width x min_height is picked, which is all a picture stretched to that
// size needs; sizes at a scale round up, as libjpeg's DCT scaling gives them. Pictures beyond 64
// million pixels are refused. Throws JpegError with the decoder's message on bad data.
RgbImage DecodeJpeg(std::string_view data, int min_width = 0, int min_height = 0);

}  // namespace pictures
