/*
 * Writes the stored form as uppercase hex pairs: the seed first, then for each byte its sum with
 * the previous stored pair, wrapped by 255, XORed with the key's digits in turn.
 */
#include "scramble_inverse.h"

#include <stdexcept>

namespace scramble {

std::string Scramble(std::string_view plain, int key, std::uint8_t seed) {
  const std::string key_text = std::to_string(key);
  if (key_text.size() != 4) throw std::invalid_argument("the text key must have four digits");
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  auto put = [&out](unsigned value) {
    out += kHex[value >> 4];
    out += kHex[value & 15];
  };
  unsigned previous = seed;
  put(previous);
  for (std::size_t j = 0; j < plain.size(); ++j) {
    const unsigned p = static_cast<unsigned char>(plain[j]);
    const unsigned t = previous + p;
    // The unscrambler wraps by 255, not 256, so the inverse does too.
    if (p == 0 && previous != 255) throw std::invalid_argument("a 0 byte must follow a pair of value 255");
    // Example: key 1234, seed 0x10, byte 0x41: 0x10 + 0x41 is 0x51, and XOR with '1' (0x31) gives
    // 0x60, so the output is 1060.
    const unsigned x = (p >= 1 && t <= 255) ? t : t - 255;
    const unsigned stored = x ^ static_cast<unsigned char>(key_text[j % 4]);
    put(stored);
    previous = stored;
  }
  return out;
}

}  // namespace scramble
