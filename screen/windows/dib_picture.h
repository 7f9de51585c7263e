// A picture held as a GDI DIB section (32-bit, top-down, premultiplied BGRA), ready to be copied
// or alpha-blended onto a screen's back buffer.
#pragma once

#include <windows.h>

#include <cstdint>

#include "gdi_pictures_win32.h"

namespace win {

class DibPicture {
 public:
  DibPicture() = default;
  // An uninitialised picture of width x height.
  DibPicture(int width, int height);
  explicit DibPicture(const pictures::BgraImage& image);
  ~DibPicture();
  DibPicture(DibPicture&& other) noexcept;
  DibPicture& operator=(DibPicture&& other) noexcept;
  DibPicture(const DibPicture&) = delete;
  DibPicture& operator=(const DibPicture&) = delete;

  HBITMAP Bitmap() const { return bitmap_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return bitmap_ == nullptr; }
  // The pixels, rows top to bottom, as 0xAARRGGBB words; GdiFlush() before reading what GDI drew.
  const std::uint32_t* Pixels() const { return static_cast<const std::uint32_t*>(bits_); }

 private:
  HBITMAP bitmap_ = nullptr;
  void* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// A memory DC with `bitmap` selected for as long as it lives.
class SelectedBitmap {
 public:
  SelectedBitmap(HDC dc, HBITMAP bitmap) : dc_(dc), old_(SelectObject(dc, bitmap)) {}
  ~SelectedBitmap() { SelectObject(dc_, old_); }
  SelectedBitmap(const SelectedBitmap&) = delete;
  SelectedBitmap& operator=(const SelectedBitmap&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace win
