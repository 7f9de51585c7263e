// GBK to UTF-8 through code page 936.
#include <windows.h>

#include "server/web/gbk_to_utf8.h"

namespace web {

std::string GbkToUtf8(std::string_view gbk) {
  if (gbk.empty()) return {};
  constexpr UINT kGbkCodePage = 936;
  // Without MB_ERR_INVALID_CHARS, bytes that are no character become U+FFFD or a private-use
  // character; either is valid UTF-8 below.
  const int wide_length = MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
  MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), static_cast<int>(gbk.size()), wide.data(), wide_length);
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_length, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

}  // namespace web
