// GBK bytes (what the programs keep and send) and UTF-8 (the log of the day, a window's own texts,
// result files written on Linux) one into the other, without a toolkit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Bytes that are not GBK become U+FFFD.
std::string GbkToUtf8(std::string_view gbk);

// A character that GBK cannot hold, and a sequence that is not UTF-8, become one "?" each (never a
// look-alike). When `lost` is given it gains each such character once, in UTF-8, in the order they
// first appear (U+FFFD for what was not UTF-8): the operator hears of them before a screen shows "?".
std::string Utf8ToGbk(std::string_view utf8, std::vector<std::string>* lost = nullptr);

}  // namespace platform
