// The one rule both backends of Utf8ToGbk tell a lost character by.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "utf8_text.h"

namespace platform {

// `sequence` (one UTF-8 character, or bytes that are not UTF-8) did not convert: `lost`, when
// given, gains it once, as U+FFFD when it was not UTF-8.
inline void NoteLost(std::string_view sequence, std::vector<std::string>* lost) {
  if (!lost) return;
  const std::string character = strings::IsUtf8(sequence) ? std::string(sequence) : "\xEF\xBF\xBD";
  if (std::find(lost->begin(), lost->end(), character) == lost->end()) lost->push_back(character);
}

}  // namespace platform
