// GBK bytes (the screens' texts) as UTF-8 for the web: a byte sequence that is no GBK character
// becomes U+FFFD, so the result is always valid UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace web {

std::string GbkToUtf8(std::string_view gbk);

}  // namespace web
