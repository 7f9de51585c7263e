// Command-line texts on Windows. A GUI program has no standard streams when started from a
// console, so it borrows its parent's; the console is written in UTF-16 so that Chinese reads
// right whatever its code page.
#include <windows.h>

#include <cstdio>
#include <string>

#include "console_text.h"

namespace platform {
namespace {

DWORD StandardHandleId(ConsoleStream stream) {
  return stream == ConsoleStream::kOut ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
}

bool Usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// The stream's handle; for a program without one, the console of the process that started it.
HANDLE StreamHandle(ConsoleStream stream) {
  HANDLE handle = GetStdHandle(StandardHandleId(stream));
  if (Usable(handle)) return handle;
  static const HANDLE parent_console = [] {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return INVALID_HANDLE_VALUE;
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
  }();
  return parent_console;
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string WithCrLf(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace

bool WriteToConsole(ConsoleStream stream, std::string_view utf8) {
  // Whatever the C run-time still buffers goes first, so that the order holds.
  std::fflush(stream == ConsoleStream::kOut ? stdout : stderr);
  const HANDLE handle = StreamHandle(stream);
  if (!Usable(handle)) return false;
  if (IsConsole(handle)) {
    const std::wstring wide = Wide(WithCrLf(utf8));
    DWORD written = 0;
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
  }
  const std::string bytes = WithCrLf(utf8);
  DWORD written = 0;
  return WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0;
}

bool ConsoleIsInteractive(ConsoleStream stream) {
  const HANDLE handle = StreamHandle(stream);
  return Usable(handle) && IsConsole(handle);
}

void ShowTextBox(std::string_view title, std::string_view utf8, bool error) {
  MessageBoxW(nullptr, Wide(utf8).c_str(), Wide(title).c_str(), MB_OK | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

}  // namespace platform
