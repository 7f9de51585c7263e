// Picture files a screen finds beside it: any bytes under the name of a picture either decode to
// a whole picture or raise the decoder's error, without taking more memory than a picture of the
// largest size it accepts needs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_input.h"
#include "jpeg_decoder.h"

namespace {

// The pixels that the first frame header of `file` claims; 0 when there is none.
std::uint64_t ClaimedPixels(std::string_view file) {
  for (std::size_t i = 0; i + 9 <= file.size(); ++i) {
    const auto marker = static_cast<unsigned char>(file[i + 1]);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (static_cast<unsigned char>(file[i]) != 0xFF || !frame) continue;
    auto word = [&](std::size_t at) {
      return std::uint64_t{static_cast<unsigned char>(file[at])} << 8 |
             static_cast<unsigned char>(file[at + 1]);
    };
    return word(i + 5) * word(i + 7);
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
#ifdef SCOREBOARD_FUZZING
  // Decoding millions of pixels of made-up scan data is libjpeg's work, not the decoder's, and
  // slows the search to a crawl; the replay of the stored inputs decodes everything.
  if (ClaimedPixels(file) > 1024 * 1024) return 0;
#else
  (void)ClaimedPixels;
#endif
  try {
    // As the score window loads it on a 1024 x 768 screen.
    const pictures::RgbImage image = pictures::DecodeJpeg(file, 1024, 768);
    FUZZ_CHECK(image.width > 0 && image.height > 0);
    FUZZ_CHECK(image.rgb.size() ==
               static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
  } catch (const pictures::JpegError&) {
    // Not a picture: the screen shows the error and keeps its built-in picture.
  }
  return 0;
}
