/*
 * Splits a result text at commas, CR and LF outside quotes, e.g. "A,'x,y'\r\n95" gives A, 'x,y'
 * and 95.
 */
#include "result_fields.h"

namespace screen {
namespace {

constexpr char kCr = 13;
constexpr char kLf = 10;

bool IsSeparator(char c) {
  return c == ',' || c == kCr || c == kLf;
}

}  // namespace

std::vector<std::string> SplitResultFields(std::string_view text) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && (text[pos] == kCr || text[pos] == kLf)) ++pos;
    const std::size_t start = pos;
    char quote = 0;
    for (; pos < text.size(); ++pos) {
      const char c = text[pos];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (IsSeparator(c)) {
        break;
      }
    }
    // An empty field, as between two commas, leaves pos at start and is dropped; an unclosed quote
    // runs to the end of the text.
    if (pos > start) fields.emplace_back(text.substr(start, pos - start));
    ++pos;  // past the separator (or past the end)
  }
  return fields;
}

}  // namespace screen
