// GBK bytes (what the programs keep and send) as UTF-8, for the log of the day, without a toolkit.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Bytes that are not GBK become U+FFFD.
std::string GbkToUtf8(std::string_view gbk);

}  // namespace platform
