// Server messages written out byte by byte, so the tests do not lean on the code they check.
#pragma once

#include <cstdint>
#include <string>

namespace client::testmsg {

inline std::string Signature(char even, char odd) {
  std::string s;
  for (int i = 0; i < 8; ++i) s += {even, odd};
  return s;
}

// A reply to seat '1': signature, seat byte, code, then `rest`.
inline std::string Reply(int code, const std::string& rest = std::string(1, '\0')) {
  return Signature(15, 10) + '1' + static_cast<char>(code) + rest;
}
inline std::string Result(const std::string& text) {
  return Reply(15, text);
}

inline std::string Int32(std::int32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}

inline std::string RosterHeader(std::int32_t count) {
  return Signature(10, 15) + Int32(count);
}
inline std::string RosterEntry(const std::string& seat, std::int32_t handle) {
  return seat + '\0' + Int32(handle);
}

}  // namespace client::testmsg
