// Integer texts as the run-time library's conversions read them: hexadecimal digits, and whole
// numbers with a sign in decimal or (after "$", "x", "X", "0x" or "0X") hexadecimal.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace integer_text {

// 0 to 15 for a hexadecimal digit of either case; -1 for any other byte.
int HexDigitValue(char c);

struct Integer {
  bool negative = false;
  bool hex = false;
  std::uint64_t magnitude = 0;  // never above 0xFFFFFFFF
};

// Leading spaces, an optional sign, a hexadecimal mark or none, then one or more digits and
// nothing after them. nullopt for any other text and for a magnitude beyond 32 bits: each caller
// then applies its own range.
std::optional<Integer> Read(std::string_view text);

}  // namespace integer_text
