// A picture held as a GDI DIB section.
#include "dib_picture.h"

#include <cstring>
#include <utility>

namespace win {

DibPicture::DibPicture(int width, int height) {
  // A size of zero or less leaves every field at its default, so Empty() is true and Width() and
  // Height() are 0.
  if (width <= 0 || height <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // The negative height makes the DIB top-down, so row 0 is the top row.
  info.bmiHeader.biHeight = -height;  // top-down, as the decoded rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // bits_ receives the section's pixel memory, which belongs to the bitmap and is freed with it by
  // DeleteObject.
  bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
  if (!bitmap_) return;
  width_ = width;
  height_ = height;
}

DibPicture::DibPicture(const pictures::BgraImage& image) : DibPicture(image.width, image.height) {
  // Copies image.bgra.size() bytes, so the buffer is expected to hold exactly width x height x 4
  // bytes in the section's top-down order.
  if (bitmap_) std::memcpy(bits_, image.bgra.data(), image.bgra.size());
}

DibPicture::~DibPicture() {
  if (bitmap_) DeleteObject(bitmap_);
}

DibPicture::DibPicture(DibPicture&& other) noexcept
    : bitmap_(std::exchange(other.bitmap_, nullptr)),
      bits_(std::exchange(other.bits_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

DibPicture& DibPicture::operator=(DibPicture&& other) noexcept {
  // The self check keeps this from deleting the bitmap it is about to keep; the moved-from side is
  // left empty so its destructor frees nothing.
  if (this != &other) {
    if (bitmap_) DeleteObject(bitmap_);
    bitmap_ = std::exchange(other.bitmap_, nullptr);
    bits_ = std::exchange(other.bits_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
  }
  return *this;
}

}  // namespace win
