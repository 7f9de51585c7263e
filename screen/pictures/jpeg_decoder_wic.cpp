// The JPEG decoder on Windows: the Windows Imaging Component, with the scaling of the libjpeg one.
#include <cstdio>
#include <cstring>

#include "jpeg_decoder.h"
#include "picture_header_size.h"
#include "wic_support_win32.h"

namespace pictures {
namespace {

using wic::Check;
using wic::ComRef;

// The decoders' own scaling, where one offers it (the Windows JPEG decoder scales by 1/2, 1/4 and
// 1/8 while it decodes). MinGW's headers leave this interface out.
struct SourceTransform : public IUnknown {
  // These slots follow IUnknown's in declaration order, and that order must match the interface's
  // layout for QueryInterface's result to be called correctly.
  virtual HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT width, UINT height,
                                               WICPixelFormatGUID* format, WICBitmapTransformOptions options,
                                               UINT stride, UINT buffer_size, BYTE* buffer) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetClosestSize(UINT* width, UINT* height) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetClosestPixelFormat(WICPixelFormatGUID* format) = 0;
  virtual HRESULT STDMETHODCALLTYPE DoesSupportTransform(WICBitmapTransformOptions options,
                                                         BOOL* supported) = 0;
};
constexpr IID kSourceTransformId = {
    0x3b16811b, 0x6a43, 0x4ec9, {0xb7, 0x13, 0x3d, 0x5a, 0x0c, 0x13, 0xb9, 0x40}};

// libjpeg's size at scale n/8: rounded up.
UINT Scaled(UINT extent, unsigned n) {
  // The result rounds up: an extent of 1001 at n = 1 gives (1001 + 7) / 8 = 126.
  return static_cast<UINT>((std::uint64_t{extent} * n + 7) / 8);
}

// The numerator n of the smallest scale n/8 whose output still covers the minimum size; 8 when the
// picture is not larger than that (pictures are never enlarged here).
unsigned SmallestScale(UINT width, UINT height, int min_width, int min_height) {
  if (min_width <= 0 && min_height <= 0) return 8;
  // Scales are tried from the smallest numerator up. For 4000 x 3000 with a minimum of 1920 x
  // 1080, n = 3 gives 1500 x 1125, which is too narrow, so n = 4 gives 2000 x 1500.
  for (unsigned n = 1; n < 8; ++n) {
    if (static_cast<std::int64_t>(Scaled(width, n)) >= min_width &&
        static_cast<std::int64_t>(Scaled(height, n)) >= min_height)
      return n;
  }
  return 8;
}

// This reads B, G, R from each pixel of bytes_per_pixel bytes and skips any row padding through
// the stride.
RgbImage FromBgr(const std::vector<BYTE>& pixels, UINT width, UINT height, UINT stride,
                 UINT bytes_per_pixel) {
  RgbImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.rgb.resize(std::size_t{width} * height * 3);
  std::uint8_t* out = image.rgb.data();
  for (UINT y = 0; y < height; ++y) {
    const BYTE* in = pixels.data() + std::size_t{y} * stride;
    for (UINT x = 0; x < width; ++x, in += bytes_per_pixel, out += 3) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
    }
  }
  return image;
}

// The frame decoded straight at width x height by the decoder itself; nothing when it cannot.
bool DecodeByTransform(IWICBitmapFrameDecode& frame, UINT width, UINT height, RgbImage& image) {
  ComRef<SourceTransform> transform;
  // When the decoder does not offer the interface, the caller falls back to a scaler.
  if (FAILED(frame.QueryInterface(kSourceTransformId, transform.OutVoid())) || !transform) return false;
  UINT closest_width = width;
  UINT closest_height = height;
  // Only an exact match with the libjpeg-style size is accepted, so either path yields the same
  // dimensions.
  if (FAILED(transform->GetClosestSize(&closest_width, &closest_height)) || closest_width != width ||
      closest_height != height)
    return false;
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  if (FAILED(transform->GetClosestPixelFormat(&format)) || format != GUID_WICPixelFormat24bppBGR)
    return false;
  // Rows are rounded up to a multiple of 4 bytes: a width of 1001 needs 3003 bytes, so 3004.
  const UINT stride = (width * 3 + 3) & ~3u;
  std::vector<BYTE> pixels(std::size_t{stride} * height);
  // Any failure here also falls back to the scaler rather than throwing.
  if (FAILED(transform->CopyPixels(nullptr, width, height, &format, WICBitmapTransformRotate0, stride,
                                   static_cast<UINT>(pixels.size()), pixels.data())))
    return false;
  image = FromBgr(pixels, width, height, stride, 3);
  return true;
}

void RefuseTooLarge(UINT width, UINT height) {
  if (wic::TooLarge(width, height)) {
    char message[80];
    std::snprintf(message, sizeof message, "Picture too large: %u x %u", width, height);
    throw JpegError(message);
  }
}

RgbImage DecodeFrame(IWICImagingFactory& factory, IWICBitmapFrameDecode& frame, int min_width,
                     int min_height) {
  UINT width = 0;
  UINT height = 0;
  Check(frame.GetSize(&width, &height));
  // The full size is checked before a scale is chosen or any buffer is made.
  RefuseTooLarge(width, height);
  const unsigned n = SmallestScale(width, height, min_width, min_height);
  const UINT out_width = Scaled(width, n);
  const UINT out_height = Scaled(height, n);

  RgbImage image;
  // At n = 8 no scaling is wanted, so the frame is converted directly.
  if (n < 8 && DecodeByTransform(frame, out_width, out_height, image)) return image;

  ComRef<IWICBitmapSource> source;
  // Four bytes per pixel; FromBgr ignores the fourth.
  Check(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGR, &frame, source.Out()));
  if (n < 8) {
    ComRef<IWICBitmapScaler> scaler;
    Check(factory.CreateBitmapScaler(scaler.Out()));
    Check(scaler->Initialize(source.get(), out_width, out_height, WICBitmapInterpolationModeFant));
    // The scaler replaces source, so the copy below reads scaled pixels.
    Check(scaler->QueryInterface(IID_IWICBitmapSource, source.OutVoid()));
  }
  const UINT stride = out_width * 4;
  std::vector<BYTE> pixels(std::size_t{stride} * out_height);
  Check(source->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.size()), pixels.data()));
  return FromBgr(pixels, out_width, out_height, stride, 4);
}

}  // namespace

RgbImage DecodeJpeg(std::string_view data, int min_width, int min_height) {
  // The header's claim is checked before WIC sees the data; a header with no readable size goes on
  // to the decoder.
  if (const auto claimed = JpegClaimedSize(data)) RefuseTooLarge(claimed->width, claimed->height);
  try {
    ComRef<IWICImagingFactory> factory = wic::Factory();
    ComRef<IWICBitmapDecoder> decoder = wic::DecoderFor(*factory.get(), GUID_ContainerFormatJpeg, data);
    ComRef<IWICBitmapFrameDecode> frame;
    Check(decoder->GetFrame(0, frame.Out()));
    return DecodeFrame(*factory.get(), *frame.get(), min_width, min_height);
  } catch (const wic::Failure& failure) {
    throw JpegError(wic::ReasonText(failure.result));
  }
}

}  // namespace pictures
