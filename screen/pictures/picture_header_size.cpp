#include "picture_header_size.h"

#include <algorithm>

namespace pictures {
namespace {

std::uint32_t BigEndian16(std::string_view data, std::size_t at) {
  return std::uint32_t{static_cast<std::uint8_t>(data[at])} << 8 | static_cast<std::uint8_t>(data[at + 1]);
}

std::uint32_t BigEndian32(std::string_view data, std::size_t at) {
  return BigEndian16(data, at) << 16 | BigEndian16(data, at + 2);
}

std::uint32_t LittleEndian16(std::string_view data, std::size_t at) {
  return std::uint32_t{static_cast<std::uint8_t>(data[at + 1])} << 8 | static_cast<std::uint8_t>(data[at]);
}

std::uint8_t Byte(std::string_view data, std::size_t at) {
  return static_cast<std::uint8_t>(data[at]);
}

// The larger in pixels of two claims.
ClaimedSize Larger(const ClaimedSize& a, const ClaimedSize& b) {
  return std::uint64_t{a.width} * a.height >= std::uint64_t{b.width} * b.height ? a : b;
}

bool IsFrameHeader(std::uint8_t marker) {
  // SOF0..SOF15, less DHT (C4), JPG (C8) and DAC (CC), which share the range.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ClaimedSize> PngClaimedSize(std::string_view data) {
  // The signature, the header chunk's length and type, then its width and height.
  if (data.size() < 24 || data.substr(12, 4) != "IHDR") return std::nullopt;
  return ClaimedSize{BigEndian32(data, 16), BigEndian32(data, 20)};
}

// Skips a run of GIF sub-blocks from `at`; the place after its terminator, or npos when cut short.
std::size_t SkipSubBlocks(std::string_view data, std::size_t at) {
  while (at < data.size()) {
    const std::uint8_t length = Byte(data, at);
    at += 1 + std::size_t{length};
    if (length == 0) return at;
  }
  return std::string_view::npos;
}

std::optional<ClaimedSize> GifClaimedSize(std::string_view data) {
  if (data.size() < 13) return std::nullopt;
  ClaimedSize largest{LittleEndian16(data, 6), LittleEndian16(data, 8)};
  const std::uint8_t flags = Byte(data, 10);
  std::size_t at = 13 + ((flags & 0x80) ? 3 * (std::size_t{2} << (flags & 7)) : 0);
  while (at < data.size()) {
    const std::uint8_t block = Byte(data, at);
    if (block == 0x21 && at + 1 < data.size()) {  // an extension: its label, then sub-blocks
      at = SkipSubBlocks(data, at + 2);
    } else if (block == 0x2C && at + 10 <= data.size()) {  // a frame: its descriptor, palette, data
      largest = Larger(largest, {LittleEndian16(data, at + 5), LittleEndian16(data, at + 7)});
      const std::uint8_t frame_flags = Byte(data, at + 9);
      at += 10 + ((frame_flags & 0x80) ? 3 * (std::size_t{2} << (frame_flags & 7)) : 0);
      at = at < data.size() ? SkipSubBlocks(data, at + 1) : std::string_view::npos;  // after the code size
    } else {
      break;  // the trailer, or data no decoder would take further
    }
  }
  return largest;
}

}  // namespace

std::optional<ClaimedSize> JpegClaimedSize(std::string_view data) {
  std::size_t at = 2;  // after the start-of-image marker
  while (at + 4 <= data.size()) {
    if (Byte(data, at) != 0xFF) return std::nullopt;
    const std::uint8_t marker = Byte(data, at + 1);
    if (marker == 0xFF) {  // fill bytes before a marker
      ++at;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length follows
      at += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // the scan, or the end, before any frame
    if (IsFrameHeader(marker)) {
      if (at + 9 > data.size()) return std::nullopt;
      return ClaimedSize{BigEndian16(data, at + 7), BigEndian16(data, at + 5)};
    }
    at += 2 + BigEndian16(data, at + 2);
  }
  return std::nullopt;
}

std::optional<ClaimedSize> LogoClaimedSize(std::string_view data) {
  if (data.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return PngClaimedSize(data);
  if (data.substr(0, 6) == "GIF87a" || data.substr(0, 6) == "GIF89a") return GifClaimedSize(data);
  return std::nullopt;
}

}  // namespace pictures
