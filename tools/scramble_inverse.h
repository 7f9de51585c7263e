// The inverse of the unscrambler, used only at build time and by tests: stored forms are
// prepared outside the deliverables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scramble {

// The stored form of `plain` under the four-digit `key`, starting with `seed` as its first pair.
// A 0 byte in `plain` can be written only right after a pair whose value is 255; otherwise
// throws std::invalid_argument.
std::string Scramble(std::string_view plain, int key, std::uint8_t seed);

}  // namespace scramble
