// Picture bytes checked before decoding: kind, claimed size, and whether the data reaches its end.
#include "picture_check.h"

namespace pictures {
namespace {

std::uint8_t Byte(std::string_view data, std::size_t at) {
  return static_cast<std::uint8_t>(data[at]);
}

bool TooLarge(const ClaimedSize& size) {
  return std::uint64_t{size.width} * size.height > kMaxPicturePixels;
}

bool StandsAlone(std::uint8_t marker) {
  return marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7);
}

// Walks the markers and the compressed data of every scan (a progressive picture has several)
// up to the end-of-image marker. A decoder given less pads the rest of the picture with grey and
// only warns; here that is a file cut short. Stray bytes between markers are passed over, as the
// decoder passes them over.
bool ReachesEndOfImage(std::string_view data) {
  std::size_t at = 2;
  while (at + 1 < data.size()) {
    if (Byte(data, at) != 0xFF) {
      ++at;
      continue;
    }
    const std::uint8_t marker = Byte(data, at + 1);
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    if (marker == 0xD9) return true;
    if (StandsAlone(marker) || marker == 0x00) {
      at += 2;
      continue;
    }
    if (at + 4 > data.size()) return false;
    const std::size_t length = std::size_t{Byte(data, at + 2)} << 8 | Byte(data, at + 3);
    at += 2 + length;
    if (at > data.size()) return false;
    if (marker != 0xDA) continue;
    // The scan's data: FF 00 is a data byte and FF D0..D7 a restart; any other marker ends it.
    while (at + 1 < data.size()) {
      if (Byte(data, at) == 0xFF && Byte(data, at + 1) != 0x00 && Byte(data, at + 1) != 0xFF &&
          !(Byte(data, at + 1) >= 0xD0 && Byte(data, at + 1) <= 0xD7))
        break;
      ++at;
    }
  }
  return false;
}

bool IsPng(std::string_view data) {
  return data.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
}

// A PNG ends with its end chunk, a GIF with its trailer byte; bytes of padding after them are
// common and harmless.
bool LogoReachesEnd(std::string_view data) {
  if (IsPng(data)) return data.find("IEND", 16) != std::string_view::npos;
  const std::size_t last = data.find_last_not_of('\0');
  return last != std::string_view::npos && last > 13 && Byte(data, last) == 0x3B;
}

}  // namespace

std::optional<PictureFault> CheckJpegBytes(std::string_view data) {
  if (data.size() < 3 || Byte(data, 0) != 0xFF || Byte(data, 1) != 0xD8 || Byte(data, 2) != 0xFF)
    return PictureFault::kNotJpeg;
  if (const std::optional<ClaimedSize> size = JpegClaimedSize(data); size && TooLarge(*size))
    return PictureFault::kTooLarge;
  if (!ReachesEndOfImage(data)) return PictureFault::kCutShort;
  return std::nullopt;
}

std::optional<PictureFault> CheckLogoBytes(std::string_view data) {
  const bool gif = data.substr(0, 6) == "GIF87a" || data.substr(0, 6) == "GIF89a";
  if (!IsPng(data) && !gif) return PictureFault::kNotPngOrGif;
  const std::optional<ClaimedSize> size = LogoClaimedSize(data);
  if (!size) return PictureFault::kCutShort;
  if (TooLarge(*size)) return PictureFault::kTooLarge;
  if (!LogoReachesEnd(data)) return PictureFault::kCutShort;
  return std::nullopt;
}

namespace {

std::string Detail(std::string_view data, PictureFault fault, const std::string& shown) {
  std::string detail = shown + ": ";
  switch (fault) {
    case PictureFault::kTooLarge: {
      const std::optional<ClaimedSize> size = IsPng(data) || data.substr(0, 3) == "GIF"
                                                  ? LogoClaimedSize(data)
                                                  : JpegClaimedSize(data);
      return detail + std::to_string(size ? size->width : 0) + " x " + std::to_string(size ? size->height : 0) +
             " pixels, more than " + std::to_string(kMaxPicturePixels);
    }
    case PictureFault::kCutShort:
      return detail + "the data ends after " + std::to_string(data.size()) + " bytes, before the picture does";
    default:
      return detail + std::to_string(data.size()) + " bytes of another kind";
  }
}

}  // namespace

void RequireUsableJpeg(std::string_view data, const std::string& shown) {
  if (const std::optional<PictureFault> fault = CheckJpegBytes(data))
    throw PictureError(*fault, Detail(data, *fault, shown));
}

void RequireUsableLogo(std::string_view data, const std::string& shown) {
  if (const std::optional<PictureFault> fault = CheckLogoBytes(data))
    throw PictureError(*fault, Detail(data, *fault, shown));
}

std::string FaultText(PictureFault fault) {
  switch (fault) {
    case PictureFault::kUnreadable:
      return "文件无法读取";
    case PictureFault::kNotJpeg:
      return "不是 JPEG 图片";
    case PictureFault::kNotPngOrGif:
      return "不是 PNG 或 GIF 图片";
    case PictureFault::kCutShort:
      return "文件不完整";
    case PictureFault::kTooLarge:
      return "图片过大（超过 7680×4320 像素）";
    case PictureFault::kDamaged:
      return "图片数据已损坏";
  }
  return "图片数据已损坏";
}

}  // namespace pictures
