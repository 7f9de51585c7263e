/*
 * Decodes a logo and scales pictures into premultiplied BGRA through the Windows Imaging
 * Component. DecodeLogo tells PNG from GIF by their first bytes and refuses an oversized header
 * size before any decoder runs. A PNG's first frame then goes through a generic format conversion.
 * A GIF's 8-bit indexed first frame is instead laid by hand on its canvas, with a palette whose
 * transparent index gets alpha 0. Each entry point makes its own imaging factory, and every
 * wic::Failure leaves as a DecodeError carrying the reason text.
 */
#include "gdi_pictures_win32.h"

#include <propidl.h>

#include <algorithm>
#include <optional>

#include "picture_header_size.h"
#include "wic_support_win32.h"

namespace pictures {
namespace {

using wic::Check;
using wic::ComRef;

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

bool StartsWith(std::string_view data, std::string_view prefix) {
  // substr clamps to the data's size, so data shorter than the prefix compares unequal instead of
  // throwing.
  return data.substr(0, prefix.size()) == prefix;
}

void RefuseTooLarge(UINT width, UINT height) {
  if (wic::TooLarge(width, height)) throw DecodeError("The picture is too large");
}

// An unsigned number of a metadata item, when the item is there.
std::optional<unsigned> MetadataNumber(IWICMetadataQueryReader* reader, const wchar_t* name) {
  // A null reader means no metadata, so every item reads as absent and callers fall back through
  // value_or.
  if (!reader) return std::nullopt;
  // Initialised first so that PropVariantClear is valid even when the lookup fails and leaves the
  // value untouched.
  PROPVARIANT value;
  PropVariantInit(&value);
  std::optional<unsigned> number;
  if (SUCCEEDED(reader->GetMetadataByName(name, &value))) {
    // Only unsigned integer and boolean items count; an item of any other type reads as absent.
    switch (value.vt) {
      case VT_UI1:
        number = value.bVal;
        break;
      case VT_UI2:
        number = value.uiVal;
        break;
      case VT_UI4:
        number = value.ulVal;
        break;
      case VT_BOOL:
        // VT_BOOL stores true as a nonzero value, so it is tested for zero rather than compared
        // with 1.
        number = value.boolVal ? 1u : 0u;
        break;
      default:
        break;
    }
  }
  PropVariantClear(&value);
  return number;
}

ComRef<IWICMetadataQueryReader> MetadataOf(IWICBitmapDecoder& decoder) {
  ComRef<IWICMetadataQueryReader> reader;
  // A failed query yields an empty reader, which MetadataNumber treats as absent metadata.
  if (FAILED(decoder.GetMetadataQueryReader(reader.Out()))) reader.Reset();
  return reader;
}

ComRef<IWICMetadataQueryReader> MetadataOf(IWICBitmapFrameDecode& frame) {
  ComRef<IWICMetadataQueryReader> reader;
  if (FAILED(frame.GetMetadataQueryReader(reader.Out()))) reader.Reset();
  return reader;
}

BgraImage CopyAsPremultiplied(IWICBitmapSource& source) {
  UINT width = 0;
  UINT height = 0;
  Check(source.GetSize(&width, &height));
  // The size is checked before the conversion and the pixel buffer are made.
  RefuseTooLarge(width, height);
  ComRef<IWICBitmapSource> converted;
  Check(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, &source, converted.Out()));
  BgraImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  // Multiplied in size_t, not UINT: a 7680 x 4320 picture needs 132,710,400 bytes.
  image.bgra.resize(std::size_t{width} * height * 4);
  // Rows are packed at width * 4 bytes, and the null rectangle copies the whole source.
  Check(converted->CopyPixels(nullptr, width * 4, static_cast<UINT>(image.bgra.size()), image.bgra.data()));
  return image;
}

BgraImage DecodePng(IWICImagingFactory& factory, std::string_view data) {
  ComRef<IWICBitmapDecoder> decoder = wic::DecoderFor(factory, GUID_ContainerFormatPng, data);
  ComRef<IWICBitmapFrameDecode> frame;
  // Only frame 0 is read.
  Check(decoder->GetFrame(0, frame.Out()));
  return CopyAsPremultiplied(*frame.get());
}

// The first frame's palette indices, each made a premultiplied colour; the transparent index,
// when the frame names one, becomes alpha 0 whatever the decoder's palette says.
std::vector<std::uint32_t> FrameColours(IWICImagingFactory& factory, IWICBitmapFrameDecode& frame) {
  ComRef<IWICPalette> palette;
  Check(factory.CreatePalette(palette.Out()));
  Check(frame.CopyPalette(palette.get()));
  UINT count = 0;
  Check(palette->GetColorCount(&count));
  std::vector<WICColor> argb(count);
  // GetColors writes the number of colours it actually returned back into count.
  Check(palette->GetColors(count, argb.data(), &count));
  // Padding to 256 entries with 0 makes every 8-bit index valid; an index past the palette's
  // colours becomes transparent black.
  argb.resize(256, 0);

  ComRef<IWICMetadataQueryReader> metadata = MetadataOf(frame);
  // A missing flag counts as no transparency; an index of 256 or more is ignored.
  if (MetadataNumber(metadata.get(), L"/grctlext/TransparencyFlag").value_or(0) != 0) {
    if (const auto index = MetadataNumber(metadata.get(), L"/grctlext/TransparentColorIndex");
        index && *index < 256)
      argb[*index] = 0;
  }
  std::vector<std::uint32_t> colours(256);
  for (std::size_t i = 0; i < 256; ++i) {
    const std::uint32_t a = argb[i] >> 24;
    const auto premultiply = [&](int shift) {
      // This scales by alpha with rounding. Channel 200 at alpha 128 gives (25600 + 127) / 255 =
      // 100. At alpha 255 the channel is unchanged, and at alpha 0 it becomes 0.
      return (((argb[i] >> shift) & 0xFFu) * a + 127) / 255 << shift;
    };
    // Alpha, red, green and blue sit at bits 24, 16, 8 and 0, which the byte writes below turn
    // into B, G, R, A order.
    colours[i] = (a << 24) | premultiply(16) | premultiply(8) | premultiply(0);
  }
  return colours;
}

BgraImage DecodeGifFirstFrame(IWICImagingFactory& factory, std::string_view data) {
  ComRef<IWICBitmapDecoder> decoder = wic::DecoderFor(factory, GUID_ContainerFormatGif, data);
  ComRef<IWICBitmapFrameDecode> frame;
  Check(decoder->GetFrame(0, frame.Out()));
  UINT frame_width = 0;
  UINT frame_height = 0;
  Check(frame->GetSize(&frame_width, &frame_height));
  RefuseTooLarge(frame_width, frame_height);
  WICPixelFormatGUID format{};
  Check(frame->GetPixelFormat(&format));
  // Frames in any other format skip canvas placement and the transparency override and go through
  // the generic conversion.
  if (format != GUID_WICPixelFormat8bppIndexed) return CopyAsPremultiplied(*frame.get());

  // The frame lies on the GIF's canvas at its own offset; the rest of the canvas is transparent.
  ComRef<IWICMetadataQueryReader> canvas_metadata = MetadataOf(*decoder.get());
  ComRef<IWICMetadataQueryReader> frame_metadata = MetadataOf(*frame.get());
  // Without a logical screen descriptor, the canvas is the frame's own size.
  const UINT canvas_width = MetadataNumber(canvas_metadata.get(), L"/logscrdesc/Width").value_or(frame_width);
  const UINT canvas_height =
      MetadataNumber(canvas_metadata.get(), L"/logscrdesc/Height").value_or(frame_height);
  // The output buffer is canvas-sized, so the canvas is checked as well as the frame.
  RefuseTooLarge(canvas_width, canvas_height);
  const UINT left = MetadataNumber(frame_metadata.get(), L"/imgdesc/Left").value_or(0);
  const UINT top = MetadataNumber(frame_metadata.get(), L"/imgdesc/Top").value_or(0);

  std::vector<BYTE> indices(std::size_t{frame_width} * frame_height);
  // The stride is frame_width because each pixel is a single index byte.
  Check(frame->CopyPixels(nullptr, frame_width, static_cast<UINT>(indices.size()), indices.data()));
  const std::vector<std::uint32_t> colours = FrameColours(factory, *frame.get());

  BgraImage image;
  // A 0 x 0 canvas becomes a 1 x 1 image; the loops below then draw nothing, so it stays
  // transparent.
  image.width = static_cast<int>(std::max(canvas_width, 1u));
  image.height = static_cast<int>(std::max(canvas_height, 1u));
  // Zero is transparent black in premultiplied form, which is what the canvas outside the frame
  // needs.
  image.bgra.assign(std::size_t(image.width) * image.height * 4, 0);
  // The frame is clipped to the canvas. On a 100-wide canvas with left 90, a 20-wide frame draws
  // only its columns 0 to 9.
  for (UINT y = 0; y < frame_height && top + y < canvas_height; ++y) {
    for (UINT x = 0; x < frame_width && left + x < canvas_width; ++x) {
      // An index byte is at most 255 and colours has 256 entries, so the lookup always stays in
      // range.
      const std::uint32_t c = colours[indices[std::size_t{y} * frame_width + x]];
      std::uint8_t* out = image.Pixel(static_cast<int>(left + x), static_cast<int>(top + y));
      out[0] = static_cast<std::uint8_t>(c);
      out[1] = static_cast<std::uint8_t>(c >> 8);
      out[2] = static_cast<std::uint8_t>(c >> 16);
      out[3] = static_cast<std::uint8_t>(c >> 24);
    }
  }
  return image;
}

}  // namespace

BgraImage ToBgra(const RgbImage& image) {
  BgraImage out;
  out.width = image.width;
  out.height = image.height;
  out.bgra.resize(std::size_t(image.width) * image.height * 4);
  const std::uint8_t* in = image.rgb.data();
  std::uint8_t* to = out.bgra.data();
  for (std::size_t i = 0, n = std::size_t(image.width) * image.height; i < n; ++i, in += 3, to += 4) {
    to[0] = in[2];
    to[1] = in[1];
    to[2] = in[0];
    // The output is opaque, so straight and premultiplied colours are the same and no scaling is
    // needed.
    to[3] = 0xFF;
  }
  return out;
}

BgraImage DecodeLogo(std::string_view data) {
  const bool png = StartsWith(data, kPngSignature);
  // The kind is decided by content alone, whatever the file is called.
  const bool gif = StartsWith(data, "GIF87a") || StartsWith(data, "GIF89a");
  if (!png && !gif) throw DecodeError("Not a PNG or GIF picture");
  // The size claimed in the header is checked before WIC sees the data; when no size can be read,
  // the decoders' own checks still apply.
  if (const auto claimed = LogoClaimedSize(data)) RefuseTooLarge(claimed->width, claimed->height);
  try {
    ComRef<IWICImagingFactory> factory = wic::Factory();
    return png ? DecodePng(*factory.get(), data) : DecodeGifFirstFrame(*factory.get(), data);
  } catch (const wic::Failure& failure) {
    throw DecodeError(wic::ReasonText(failure.result));
  }
}

BgraImage Stretched(const BgraImage& image, int width, int height) {
  // A non-positive target size or an empty source gives an empty image.
  if (width <= 0 || height <= 0 || image.width <= 0 || image.height <= 0) return {};
  // At the same size, a copy is returned and no COM object is made.
  if (width == image.width && height == image.height) return image;
  try {
    ComRef<IWICImagingFactory> factory = wic::Factory();
    ComRef<IWICBitmap> bitmap;
    const UINT stride = static_cast<UINT>(image.width) * 4;
    // The source's pixels are wrapped in a WIC bitmap for the scaler to read, so they are given
    // already in premultiplied BGRA.
    Check(factory->CreateBitmapFromMemory(
        static_cast<UINT>(image.width), static_cast<UINT>(image.height), GUID_WICPixelFormat32bppPBGRA,
        stride, static_cast<UINT>(image.bgra.size()), const_cast<BYTE*>(image.bgra.data()), bitmap.Out()));
    ComRef<IWICBitmapScaler> scaler;
    Check(factory->CreateBitmapScaler(scaler.Out()));
    Check(scaler->Initialize(bitmap.get(), static_cast<UINT>(width), static_cast<UINT>(height),
                             WICBitmapInterpolationModeFant));
    BgraImage out;
    out.width = width;
    out.height = height;
    out.bgra.resize(std::size_t(width) * height * 4);
    // The output rows are packed at width * 4 bytes.
    Check(scaler->CopyPixels(nullptr, static_cast<UINT>(width) * 4, static_cast<UINT>(out.bgra.size()),
                             out.bgra.data()));
    return out;
  } catch (const wic::Failure& failure) {
    throw DecodeError(wic::ReasonText(failure.result));
  }
}

}  // namespace pictures
