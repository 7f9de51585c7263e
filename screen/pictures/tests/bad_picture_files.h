// The bad picture files a screen must get past with its own picture kept built-in, made from one
// good baseline JPEG, so that the Qt and the Win32 screens are tried on the same files.
#pragma once

#include <string>
#include <vector>

#include "screen/pictures/picture_check.h"

namespace pictures::test {

struct BadPictureFile {
  const char* name;
  std::string bytes;  // empty: a folder of that name, which cannot be read as a file
  PictureFault fault;
};

// Random bytes, `good` cut to two thirds, `good` claiming 10000 x 8000 pixels, and a folder.
// Empty when `good` has no baseline frame header to change.
inline std::vector<BadPictureFile> BadPictureFiles(const std::string& good) {
  std::string huge = good;
  const std::size_t frame = huge.find("\xFF\xC0");
  if (frame == std::string::npos) return {};
  huge.replace(frame + 5, 4, "\x1F\x40\x27\x10");  // height 8000, then width 10000
  return {
      {"random bytes", "\x0D\xBD\x17\x90\x42 no picture", PictureFault::kNotJpeg},
      {"cut to two thirds", good.substr(0, good.size() * 2 / 3), PictureFault::kCutShort},
      {"10000 x 8000", huge, PictureFault::kTooLarge},
      {"unreadable", "", PictureFault::kUnreadable},
  };
}

}  // namespace pictures::test
