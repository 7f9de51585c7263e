// Stored texts turned back into plain bytes: any text under any key either converts or raises
// the conversion error, gives one character per pair after the seed, and undoes the inverse.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "integer_text.h"
#include "scramble_inverse.h"
#include "unscramble.h"

namespace {

// The digits the routine reads: all of them, but for the last one of an odd count of five or more.
std::size_t DigitsRead(std::size_t length) {
  return (length >= 5 && length % 2 == 1) ? length - 1 : length;
}

void CheckAnyText(std::string_view text, int key) {
  bool well_formed = text.size() >= 3;
  for (std::size_t i = 0; i < DigitsRead(text.size()); ++i)
    well_formed = well_formed && integer_text::HexDigitValue(text[i]) >= 0;
  std::string whole;
  try {
    whole = scramble::Unscramble(text, key);
  } catch (const scramble::ConversionError&) {
    FUZZ_CHECK(!well_formed);
    return;
  }
  FUZZ_CHECK(well_formed);
  FUZZ_CHECK(whole.size() == (text.size() == 3 ? 1 : (text.size() - 2) / 2));
  const std::string cut = scramble::UnscrambleCut(text, key);
  FUZZ_CHECK(cut == whole.substr(0, whole.find('\0')));
}

void CheckRoundTrip(std::string_view plain, int key, std::uint8_t seed) {
  if (plain.empty()) return;  // every stored form holds at least one character
  std::string stored;
  try {
    stored = scramble::Scramble(plain, key, seed);
  } catch (const std::invalid_argument&) {
    return;  // a 0 byte where the stored form cannot hold one
  }
  FUZZ_CHECK(scramble::Unscramble(stored, key) == plain);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint16_t choice = in.Word();
  // Keys are four-digit constants; any other integer must not break the routine either.
  const int key = (choice & 0x8000) ? static_cast<int>(in.Dword()) : 1000 + choice % 9000;
  const std::uint8_t seed = in.Byte();
  const std::string_view text = in.Rest();
  CheckAnyText(text, key);
  if (key >= 1000 && key <= 9999) CheckRoundTrip(text, key, seed);
  return 0;
}
