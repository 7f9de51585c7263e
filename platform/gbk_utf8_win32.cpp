// GBK and UTF-8 one into the other through UTF-16, with code page 936 named rather than the
// machine's own.
#include <windows.h>

#include "gbk_utf8.h"
#include "lost_characters.h"
#include "utf8_text.h"

namespace platform {
namespace {

constexpr UINT kGbk = 936;

std::wstring ToWide(std::string_view text, UINT code_page) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// To GBK with no best fit: a character GBK lacks becomes "?", never a look-alike, and sets
// `defaulted`.
std::string FromWide(const std::wstring& wide, BOOL* defaulted) {
  *defaulted = FALSE;
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, "?", nullptr);
  std::string gbk(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, gbk.data(), length, "?", defaulted);
  return gbk;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  const std::wstring wide = ToWide(gbk, kGbk);
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::string Utf8ToGbk(std::string_view utf8, std::vector<std::string>* lost) {
  // Most texts are well-formed and all in GBK: one conversion each way.
  if (strings::IsUtf8(utf8)) {
    BOOL defaulted = FALSE;
    std::string gbk = FromWide(ToWide(utf8, CP_UTF8), &defaulted);
    if (!defaulted) return gbk;
  }
  // Otherwise a character at a time, so that each mark stands for one character, whatever the
  // system makes of a surrogate pair or of bytes that are not UTF-8.
  std::string gbk;
  while (!utf8.empty()) {
    const std::size_t length = strings::Utf8SequenceLength(utf8);
    const std::string_view sequence = utf8.substr(0, length);
    utf8.remove_prefix(length);
    BOOL defaulted = TRUE;
    std::string character;
    if (strings::IsUtf8(sequence)) character = FromWide(ToWide(sequence, CP_UTF8), &defaulted);
    if (defaulted) {
      gbk.push_back('?');
      NoteLost(sequence, lost);
    } else {
      gbk += character;
    }
  }
  return gbk;
}

}  // namespace platform
