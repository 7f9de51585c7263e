// The running program's file on Windows: the module file of the process.
#include <windows.h>

#include <vector>

#include "program_path.h"

namespace platform {

std::filesystem::path ProgramPath() {
  std::vector<wchar_t> name(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) return std::filesystem::path(std::wstring(name.data(), length));
    name.resize(name.size() * 2);  // cut short: a longer path than MAX_PATH
  }
}

}  // namespace platform
