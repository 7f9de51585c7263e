// Stored texts: every caption, status, name and key text is kept in the programs only as a
// string of hex digits and turned into its plain bytes where it is used.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace scramble {

// The conversion failure of a malformed pair: "'$XY' is not a valid integer value".
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole plain text under the four-digit `key` (a 0 byte stays in it).
// Throws ConversionError for a text that is not hex digits or has fewer than three digits.
std::string Unscramble(std::string_view scrambled, int key);

// The same, ending before the first 0 byte (the client's and the library's form).
std::string UnscrambleCut(std::string_view scrambled, int key);

}  // namespace scramble
