#include <dlfcn.h>

#include "access_setting.h"

namespace publics {

std::filesystem::path LibraryFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || info.dli_fname == nullptr) return {};
  std::error_code error;
  const std::filesystem::path module = std::filesystem::absolute(info.dli_fname, error);
  if (error) return {};
  return module.parent_path();
}

}  // namespace publics
