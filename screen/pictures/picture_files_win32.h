// A Windows score screen's pictures: the built-in ones (resources of the running program, see
// pictures.rc) and the picture files beside the program, with the error box's texts.
#pragma once

#include <string>
#include <string_view>

#include "gdi_pictures_win32.h"
#include "jpeg_decoder.h"
#include "picture_check.h"

namespace pictures {

// The built-in pictures (formats and colours: README.md beside this file).
enum class BuiltInPicture { kUnitScore, kScore, kSplash, kLogo };

// The resource's bytes, alive as long as the program.
std::string_view BuiltInBytes(BuiltInPicture picture);

// A JPEG at the smallest scale (1/8 .. 1) not below min_width x min_height. A file is checked
// first (picture_check.h). Throws PictureError, its detail naming the file.
RgbImage LoadJpeg(BuiltInPicture picture, int min_width = 0, int min_height = 0);
RgbImage LoadJpegFile(const std::wstring& path, int min_width = 0, int min_height = 0);

// The logo: a PNG or the first frame of a GIF, with its transparency. Throws PictureError.
BgraImage LoadLogo(BuiltInPicture picture);
BgraImage LoadLogoFile(const std::wstring& path);

}  // namespace pictures
