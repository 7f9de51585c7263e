// Command-line texts on POSIX systems: the terminal takes UTF-8 as it is.
#include <unistd.h>

#include <cstdio>

#include "console_text.h"

namespace platform {

bool WriteToConsole(ConsoleStream stream, std::string_view utf8) {
  std::FILE* file = stream == ConsoleStream::kOut ? stdout : stderr;
  std::fwrite(utf8.data(), 1, utf8.size(), file);
  std::fflush(file);
  return true;
}

bool ConsoleIsInteractive(ConsoleStream stream) {
  return isatty(stream == ConsoleStream::kOut ? STDOUT_FILENO : STDERR_FILENO) == 1;
}

void ShowTextBox(std::string_view, std::string_view utf8, bool) {
  WriteToConsole(ConsoleStream::kError, utf8);
}

}  // namespace platform
