// Colour texts of the settings file: whatever a hand-edited file holds is read or refused, and
// every colour that is written reads back as the same colour.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "colour_text.h"
#include "fuzz_input.h"

namespace {

void CheckWritten(colour::Colour c) {
  const std::string text = colour::ColourToText(c);
  FUZZ_CHECK(!text.empty() && text.size() <= 25);
  FUZZ_CHECK(colour::ColourFromText(text) == c);
  FUZZ_CHECK(colour::ToRgb(c) <= 0xFFFFFFu);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const std::optional<colour::Colour> read = colour::ColourFromText(text)) CheckWritten(*read);
  fuzz::Input in(data, size);
  CheckWritten(in.Dword());
  return 0;
}
