// The one reader of integer texts behind the seat numbers and the colour numbers.
#include "integer_text.h"

namespace integer_text {

// Any byte that is not a hexadecimal digit gives -1, which Read rejects.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only spaces are skipped here; a leading tab makes the text fail.
std::optional<Integer> Read(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  Integer integer;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    integer.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // "$1F", "x1F" and "0x1F" all read as 31; "-0x10" reads as negative, hex, magnitude 16.
  if (!text.empty() && (text.front() == '$' || text.front() == 'x' || text.front() == 'X')) {
    integer.hex = true;
    text.remove_prefix(1);
  } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    integer.hex = true;
    text.remove_prefix(2);
  }
  // A sign or mark with no digits after it, such as "0x" or "-", gives nullopt.
  if (text.empty()) return std::nullopt;
  const int base = integer.hex ? 16 : 10;
  for (const char c : text) {
    const int digit = HexDigitValue(c);
    // In decimal, a digit from a to f fails because it is not below the base.
    if (digit < 0 || digit >= base) return std::nullopt;
    integer.magnitude = integer.magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    // The check after each digit keeps the magnitude within 32 bits; the next step reaches at most
    // 0xFFFFFFFF × 16 + 15, which still fits in 64 bits.
    if (integer.magnitude > 0xFFFFFFFFull) return std::nullopt;
  }
  return integer;
}

}  // namespace integer_text
