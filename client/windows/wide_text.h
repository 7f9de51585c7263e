// Texts between our 8-bit bytes and the UTF-16 of the Win32 W functions, each by its named code
// page, whatever the machine's own is set to.
#pragma once

#include <string>
#include <string_view>

namespace win {

std::wstring FromGbk(std::string_view gbk);
std::string ToGbk(std::wstring_view text);
std::wstring FromUtf8(std::string_view utf8);

}  // namespace win
