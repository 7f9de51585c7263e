// Helpers for tables of cases: byte strings written as hex and shown as hex when a case fails,
// and case names taken from the table.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace test {

// "0F 0A 00" -> the three bytes.
inline std::string Hex(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == ' ') continue;
    bytes += static_cast<char>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16));
    ++i;
  }
  return bytes;
}

inline std::string Repeat(char c, std::size_t n) {
  return std::string(n, c);
}

// Every byte as two hex digits, so that a failed comparison shows where the bytes differ.
inline std::string Dump(std::string_view bytes) {
  std::string out;
  char buf[4];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    out += buf;
  }
  return out;
}

// Names each parameterised case after its `name` field.
struct ByName {
  template <class Info>
  std::string operator()(const Info& case_info) const {
    return case_info.param.name;
  }
};

}  // namespace test
