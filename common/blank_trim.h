// Texts without the blanks at their ends: the rule of the run-time library's trim, which takes
// every byte of code 32 or below (spaces, tabs, line ends, other control bytes) as blank.
#pragma once

#include <string_view>

namespace strings {

// `text` without its leading and trailing bytes of code 32 or below; bytes above 127 (parts of
// GBK characters) are never blank.
inline std::string_view TrimBlanks(std::string_view text) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace strings
