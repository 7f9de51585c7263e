// Making and inspecting JPEGs in tests, straight through libjpeg.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace pictures::testing {

using Rgb = std::array<std::uint8_t, 3>;

struct EncodeOptions {
  bool progressive = false;
  bool grey = false;
  int quality = 95;
};

std::string EncodeJpeg(int width, int height, const std::function<Rgb(int x, int y)>& pixel,
                       EncodeOptions options = {});

struct JpegHeader {
  int width = 0;
  int height = 0;
  bool progressive = false;
};

// For well-formed test data only: a libjpeg error aborts the test program.
JpegHeader ReadJpegHeader(std::string_view data);

}  // namespace pictures::testing
