// JPEG pictures through libjpeg: the built-in backgrounds and the picture files beside the program.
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

// Decodes baseline and progressive JPEGs. With a minimum size, libjpeg's DCT scaling picks the
// smallest scale (1/8 .. 1) whose result is not below min_width x min_height, which is all a
// picture stretched to that size needs. Throws JpegError with libjpeg's message on bad data.
RgbImage DecodeJpeg(std::string_view data, int min_width = 0, int min_height = 0);

}  // namespace pictures
