// The sizes that a JPEG, PNG or GIF claims in its headers, read before any decoder sees the data:
// some decoders (Wine's) decode the whole picture as soon as they open it, so a file of a few
// hundred bytes that claims 65500 x 65500 pixels must be refused before that.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pictures {

struct ClaimedSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The frame size of a JPEG (its first SOF header); nothing when there is none before the scan.
std::optional<ClaimedSize> JpegClaimedSize(std::string_view data);

// The largest of the sizes a PNG (its header) or a GIF (its canvas and every frame) claims;
// nothing for data that is neither or is cut before the first size.
std::optional<ClaimedSize> LogoClaimedSize(std::string_view data);

}  // namespace pictures
