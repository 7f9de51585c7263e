// Conversions through MultiByteToWideChar and WideCharToMultiByte.
#include "wide_text.h"

#include <windows.h>

namespace win {
namespace {

// Naming the code page makes the conversion independent of the machine's ANSI code page.
constexpr UINT kGbk = 936;

std::wstring Widen(UINT code_page, std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  // A first call with no buffer returns the number of UTF-16 units needed.
  const int length = MultiByteToWideChar(code_page, 0, bytes.data(), size, nullptr, 0);
  // A failed conversion returns 0, which yields an empty string instead of a negative size.
  std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) MultiByteToWideChar(code_page, 0, bytes.data(), size, text.data(), length);
  return text;
}

}  // namespace

std::wstring FromGbk(std::string_view gbk) {
  return Widen(kGbk, gbk);
}

std::wstring FromUtf8(std::string_view utf8) {
  return Widen(CP_UTF8, utf8);
}

std::string ToGbk(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // The same two calls, first to measure and then to fill, are used in the narrow direction.
  const int length = WideCharToMultiByte(kGbk, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) WideCharToMultiByte(kGbk, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

}  // namespace win
