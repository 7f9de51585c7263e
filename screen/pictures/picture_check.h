// Whether the bytes of a picture file can be shown, decided before any decoder sees them and
// alike on every system: a file cut short, one that is no picture of its kind, or one too large
// to decode in the time a screen has at its start is refused, and the screen keeps its own.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "picture_header_size.h"

namespace pictures {

// Why a picture file is not used.
enum class PictureFault {
  kUnreadable,   // the file cannot be opened or read
  kNotJpeg,      // a background file that does not start as a JPEG
  kNotPngOrGif,  // a logo file that is neither
  kCutShort,     // the data ends before the picture does
  kTooLarge,     // more pixels than kMaxPicturePixels
  kDamaged,      // the decoder gave up on it
};

// An 8K picture (7680 x 4320, 33 million pixels) is twice the largest screen a hall drives in each
// direction, and still takes in the camera pictures halls drop beside the program (24 million
// pixels is common). libjpeg, and the Windows decoder on Windows, scale such a picture down while
// decoding it, in a fraction of a second; Wine's decoder reads it at full size, about four seconds
// for an 8K one. A file that claims more, such as 10000 x 8000 or 65500 x 65500, is refused unread.
inline constexpr std::uint64_t kMaxPicturePixels = 7680ull * 4320;
// Such a picture at the best quality stays far below this; a larger file is refused unread.
inline constexpr std::uint64_t kMaxPictureFileBytes = 256ull << 20;

// A picture that cannot be used: the fault decides, what() is the technical detail (UTF-8) for the log.
class PictureError : public std::runtime_error {
 public:
  PictureError(PictureFault fault, const std::string& detail) : std::runtime_error(detail), fault_(fault) {}
  PictureFault Fault() const { return fault_; }

 private:
  PictureFault fault_;
};

// Nothing when the bytes may go to a JPEG decoder: they start as a JPEG, claim no more than the
// pixel limit and run on to the end-of-image marker.
std::optional<PictureFault> CheckJpegBytes(std::string_view data);

// Nothing when the bytes may go to the logo's decoder: a PNG or GIF within the pixel limit that is
// not cut short before its end (a PNG's end chunk, a GIF's trailer).
std::optional<PictureFault> CheckLogoBytes(std::string_view data);

// Throws PictureError for the fault that CheckJpegBytes or CheckLogoBytes finds; `shown` names the file.
void RequireUsableJpeg(std::string_view data, const std::string& shown);
void RequireUsableLogo(std::string_view data, const std::string& shown);

// The reason in a sentence's middle, in Chinese: "不是 JPEG 图片".
std::string FaultText(PictureFault fault);

}  // namespace pictures
