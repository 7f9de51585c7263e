// The dotted IPv4 form by the rule of inet_pton, read here so that every system reads it alike.
#include "address_check.h"

#include <array>
#include <cstring>

namespace client {

std::optional<std::uint32_t> ParseDottedIPv4(const std::string& text) {
  std::array<unsigned char, 4> bytes{};
  std::size_t part = 0;
  std::size_t digits = 0;
  unsigned value = 0;
  for (const char c : text) {
    if (c == '.') {
      if (digits == 0 || part == 3) return std::nullopt;
      bytes[part++] = static_cast<unsigned char>(value);
      digits = 0;
      value = 0;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    if (digits > 0 && value == 0) return std::nullopt;  // a leading zero
    value = value * 10 + static_cast<unsigned>(c - '0');
    if (value > 255) return std::nullopt;
    ++digits;
  }
  if (digits == 0 || part != 3) return std::nullopt;
  bytes[part] = static_cast<unsigned char>(value);
  std::uint32_t address = 0;  // network order: the bytes as they stand
  std::memcpy(&address, bytes.data(), sizeof address);
  return address;
}

}  // namespace client
