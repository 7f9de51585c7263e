// What the Windows Imaging Component decoders share: COM references, the factory, a stream over
// bytes in memory, and the reason texts of failed calls.
#pragma once

#include <objbase.h>
#include <wincodec.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "picture_check.h"

namespace pictures::wic {

// Holds one reference to a COM object and releases it at the end.
template <typename T>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() { Reset(); }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ComRef(ComRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComRef& operator=(ComRef&& other) noexcept {
    if (this != &other) {
      Reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }

  T* operator->() const { return p_; }
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For the calls that hand out a new reference.
  T** Out() {
    Reset();
    return &p_;
  }
  void** OutVoid() { return reinterpret_cast<void**>(Out()); }
  void Reset() {
    if (p_) std::exchange(p_, nullptr)->Release();
  }

 private:
  T* p_ = nullptr;
};

// A failed call: the decoders turn it into their error, with the reason text.
struct Failure {
  HRESULT result;
};

// Throws Failure unless the call succeeded.
void Check(HRESULT result);

// The factory. COM must be initialised on the calling thread (the window's thread does it; the
// tests do too).
ComRef<IWICImagingFactory> Factory();

// A stream over `data`, which must outlive it.
ComRef<IWICStream> StreamOver(IWICImagingFactory& factory, std::string_view data);

// The decoder of `container` (GUID_ContainerFormatJpeg, ...) over `data`; Failure when the data is
// not of that kind.
ComRef<IWICBitmapDecoder> DecoderFor(IWICImagingFactory& factory, const GUID& container,
                                     std::string_view data);

// A picture may be of any size that a screen could want, but not of any memory: a file of a few
// hundred bytes can claim 65500 x 65500 pixels. Beyond the pixel limit (picture_check.h) a picture
// is refused before it is decoded.
inline bool TooLarge(UINT width, UINT height) {
  return std::uint64_t{width} * height > kMaxPicturePixels;
}

// Why a call failed, in English for the error box: the decoders' own failures by name, the
// system's from its message table.
std::string ReasonText(HRESULT result);

// The system's text for an error code (GetLastError, HRESULT), UTF-8, without its closing full
// stop; empty when the system has none.
std::string SystemMessage(DWORD code);

std::string Utf8(std::wstring_view text);

}  // namespace pictures::wic
