// Result files on Windows: the ANSI file functions (the names are GBK bytes, as on the halls'
// PCs), and UTF-8 to GBK through UTF-16 with code page 936 named, never the machine's default.
#include <windows.h>

#include <algorithm>

#include "result_file.h"

namespace server {
namespace {

constexpr UINT kGbkCodePage = 936;

}  // namespace

bool ResultFileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

std::optional<std::string> ReadRegularFile(const std::string& path) {
  HANDLE file =
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<std::string> bytes;
  // Only a file on disk is read: a pipe or a device could keep the read waiting.
  if (GetFileType(file) == FILE_TYPE_DISK) {
    bytes.emplace();
    char buffer[65536];
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
        bytes.reset();
        break;
      }
      if (got == 0) break;
      bytes->append(buffer, got);
    }
  }
  CloseHandle(file);
  return bytes;
}

std::string Utf8ToGbk(std::string_view utf8, std::vector<std::string>* lost) {
  if (utf8.empty()) return {};
  // Invalid sequences become U+FFFD here, and "?" below, as GBK has no such character.
  const int wide_length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), wide_length);
  // No best fit: a character GBK lacks becomes "?", never a look-alike.
  const int length =
      WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), wide_length, nullptr, 0, "?", nullptr);
  std::string gbk(static_cast<std::size_t>(length), '\0');
  BOOL defaulted = FALSE;
  WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), wide_length, gbk.data(), length, "?",
                      &defaulted);
  if (lost && defaulted) {
    // Rare: the characters that became "?" are sought one by one.
    for (std::size_t i = 0; i < wide.size(); ++i) {
      const std::size_t units = IS_HIGH_SURROGATE(wide[i]) && i + 1 < wide.size() ? 2 : 1;
      char bytes[8];
      BOOL missing = FALSE;
      WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data() + i, static_cast<int>(units), bytes,
                          sizeof bytes, "?", &missing);
      if (missing) {
        char character[8];
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data() + i, static_cast<int>(units), character,
                                             sizeof character, nullptr, nullptr);
        const std::string text(character, size > 0 ? static_cast<std::size_t>(size) : 0);
        if (std::find(lost->begin(), lost->end(), text) == lost->end()) lost->push_back(text);
      }
      i += units - 1;
    }
  }
  return gbk;
}

}  // namespace server
