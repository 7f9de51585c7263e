// GBK bytes (what the programs keep and send) and UTF-8 (the log of the day) one into the other,
// without a toolkit.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Bytes that are not GBK become U+FFFD.
std::string GbkToUtf8(std::string_view gbk);

// For texts made in UTF-8 that a window shows among its GBK ones; a character that GBK cannot
// hold becomes "?".
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace platform
