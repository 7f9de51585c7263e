#include "unscramble.h"

#include "integer_text.h"

namespace scramble {
namespace {

// A pair read as a hexadecimal number, as the run-time library's integer conversion of "$" + pair
// does it; one digit alone is a number too, none is a failure.
unsigned ReadPair(std::string_view pair) {
  unsigned value = 0;
  for (char c : pair) {
    const int digit = integer_text::HexDigitValue(c);
    if (digit < 0)
      value = 0x100;  // marks failure below
    else
      value = value * 16 + static_cast<unsigned>(digit);
  }
  if (pair.empty() || value > 0xFF)
    throw ConversionError("'$" + std::string(pair) + "' is not a valid integer value");
  return value;
}

}  // namespace

std::string Unscramble(std::string_view scrambled, int key) {
  const std::string key_text = std::to_string(key);
  unsigned previous = ReadPair(scrambled.substr(0, 2));
  std::string result;
  std::size_t key_index = 0;
  std::size_t pos = 2;  // zero-based: the first digit after the seed pair
  do {
    const unsigned current = ReadPair(pos < scrambled.size() ? scrambled.substr(pos, 2) : std::string_view{});
    const unsigned x = current ^ static_cast<unsigned char>(key_text[key_index]);
    key_index = (key_index + 1) % key_text.size();
    // Wraps by 255, not 256: stored forms were made with this rule.
    const unsigned c = previous < x ? x - previous : x - previous + 255;
    result += static_cast<char>(c & 0xFF);
    previous = current;
    pos += 2;
  } while (pos + 1 < scrambled.size());
  return result;
}

std::string UnscrambleCut(std::string_view scrambled, int key) {
  std::string whole = Unscramble(scrambled, key);
  whole.resize(whole.find('\0') == std::string::npos ? whole.size() : whole.find('\0'));
  return whole;
}

}  // namespace scramble
