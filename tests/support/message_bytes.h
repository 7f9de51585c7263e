// Messages written out byte by byte, for black-box tests: they must not lean on the builders
// they check.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// A register, leave or poll of a seat text (usually one character, but any text a peer may send).
inline std::string SeatMessage(char even, char odd, std::string_view seat) {
  return Signature(even, odd) + std::string(seat) + '\0';
}
inline std::string Register(std::string_view seat) {
  return SeatMessage(14, 10, seat);
}
inline std::string Leave(std::string_view seat) {
  return SeatMessage(10, 14, seat);
}
inline std::string Poll(std::string_view seat) {
  return SeatMessage(15, 10, seat);
}
inline std::string Register(char seat) {
  return Register(std::string_view(&seat, 1));
}
inline std::string Leave(char seat) {
  return Leave(std::string_view(&seat, 1));
}
inline std::string Poll(char seat) {
  return Poll(std::string_view(&seat, 1));
}

// A reply to `seat`: signature, seat byte, code, then `rest`.
inline std::string Reply(char seat, int code, const std::string& rest) {
  return Signature(15, 10) + seat + static_cast<char>(code) + rest;
}

// The server's replies to a one-character seat's poll.
inline std::string SplashReply(char seat) {
  return Reply(seat, 0x0A, std::string(1, '\0'));
}
inline std::string EmptyReply(char seat) {
  return Reply(seat, 0x0B, std::string(1, '\0'));
}
inline std::string ResultReply(char seat, const std::string& text) {
  return Reply(seat, 0x0F, text);
}

inline std::string RosterHeader(std::int32_t count) {
  return Signature(10, 15) + Int32(count);
}
inline std::string RosterEntry(const std::string& seat, std::int32_t handle) {
  return seat + '\0' + Int32(handle);
}
// A whole roster: `count` as its header says, then these seat texts and handles.
inline std::string Roster(const std::vector<std::pair<std::string, std::int32_t>>& entries,
                          std::int32_t count) {
  std::string out = RosterHeader(count);
  for (const auto& [seat, handle] : entries) out += RosterEntry(seat, handle);
  return out;
}

}  // namespace testsupport::bytes
