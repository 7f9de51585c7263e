// Messages written out byte by byte, for black-box tests: they must not lean on the builders
// they check.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport::bytes {

inline std::string Signature(char even, char odd) {
  std::string s;
  for (int i = 0; i < 8; ++i) s += {even, odd};
  return s;
}

inline std::string Int32(std::int32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}

inline std::string SeatMessage(char even, char odd, char seat) { return Signature(even, odd) + seat + '\0'; }
inline std::string Register(char seat) { return SeatMessage(14, 10, seat); }
inline std::string Leave(char seat) { return SeatMessage(10, 14, seat); }
inline std::string Poll(char seat) { return SeatMessage(15, 10, seat); }

// A reply to `seat`: signature, seat byte, code, then `rest`.
inline std::string Reply(char seat, int code, const std::string& rest) {
  return Signature(15, 10) + seat + static_cast<char>(code) + rest;
}

inline std::string RosterHeader(std::int32_t count) { return Signature(10, 15) + Int32(count); }
inline std::string RosterEntry(const std::string& seat, std::int32_t handle) { return seat + '\0' + Int32(handle); }

}  // namespace testsupport::bytes
