// UTF-8 as texts arrive in it (result files, a window's own texts): checked by its shape alone.
#pragma once

#include <cstddef>
#include <string_view>

namespace strings {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsUtf8(std::string_view text);

// Bytes of the sequence that `text` begins with, going by its lead byte and the continuation
// bytes that follow; 1 for a stray byte or a sequence cut short, so that the next byte is never
// taken with it. `text` must not be empty.
std::size_t Utf8SequenceLength(std::string_view text);

}  // namespace strings
