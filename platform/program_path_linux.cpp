// The running program's file on Linux: the kernel's link to it, which holds however the program
// was started (a relative path, a search of PATH, a symbolic link).
#include <system_error>

#include "program_path.h"

namespace platform {

std::filesystem::path ProgramPath() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return path;
}

std::string ProgramPathText() {
  return ProgramPath().string();
}

std::string ProgramFolderText() {
  std::string path = ProgramPathText();
  path.erase(path.find_last_of('/') + 1);
  return path;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  if (argc < 1) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace platform
