// The running program's file on Windows: the module file of the process.
#include <windows.h>

#include <shellapi.h>

#include <vector>

#include "program_path.h"

namespace platform {

std::filesystem::path ProgramPath() {
  std::vector<wchar_t> name(MAX_PATH);
  for (;;) {
    // The length excludes the terminator; a name that fills the buffer may be cut, so the buffer
    // doubles (260, 520, 1040 …) until the name fits.
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) return std::filesystem::path(std::wstring(name.data(), length));
    name.resize(name.size() * 2);  // cut short: a longer path than MAX_PATH
  }
}

std::string ProgramPathText() {
  std::string name(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) return name.substr(0, length);
    name.resize(name.size() * 2);  // cut short: a longer path than MAX_PATH
  }
}

std::string ProgramFolderText() {
  std::string path = ProgramPathText();
  // Both separators count, and the folder keeps its last one; with none (or an empty path) npos +
  // 1 is 0 and the result is empty.
  path.erase(path.find_last_of("\\/") + 1);
  return path;
}

std::vector<std::string> ProgramArguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  // Index 0 is the program's own name.
  for (int i = 1; i < count; ++i) {
    // With -1 as the length the count includes the terminating null, so the text is length - 1
    // bytes; a failed count of 0 gives an empty argument.
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), length, nullptr, nullptr);
    args.push_back(arg);
  }
  // The whole array returned by CommandLineToArgvW is one block, freed with a single LocalFree.
  LocalFree(wide);
  return args;
}

}  // namespace platform
