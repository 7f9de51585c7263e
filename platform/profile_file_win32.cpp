// The settings file on Windows: the system's own profile functions, whose rules the portable
// reader imitates elsewhere.
#include <windows.h>

#include <string>

#include "profile_file.h"

namespace settings {
namespace {

// The profile functions look for a bare or relative name in the Windows folder, not in the
// current one: they are always given the full path.
std::string FullPath(const std::string& path) {
  const DWORD size = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::string full(size, '\0');
  const DWORD length = GetFullPathNameA(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return path;
  full.resize(length);
  return full;
}

// The error's text is UTF-8 like every error text; the path is in the code page of the A functions.
std::string Utf8Path(const std::string& ansi) {
  const int size = static_cast<int>(ansi.size());
  const int wide_length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0);
  if (wide_length <= 0) return ansi;
  std::wstring wide(static_cast<std::size_t>(wide_length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, wide.data(), wide_length);
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
  if (length > 0)
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wide_length, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

}  // namespace

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view default_value) const {
  std::string value(kMaxValueLength + 1, '\0');
  const DWORD length = GetPrivateProfileStringA(std::string(section).c_str(), std::string(key).c_str(),
                                                std::string(default_value).c_str(), value.data(),
                                                static_cast<DWORD>(value.size()), FullPath(path_).c_str());
  value.resize(length);
  return value;
}

void ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const std::string full = FullPath(path_);
  // A line break in a value would end the line early and turn the rest into lines of their own.
  value = value.substr(0, value.find_first_of("\r\n"));
  if (!WritePrivateProfileStringA(std::string(section).c_str(), std::string(key).c_str(),
                                  std::string(value).c_str(), full.c_str()))
    throw ProfileWriteError("无法写入设置文件 " + Utf8Path(full));
}

}  // namespace settings
