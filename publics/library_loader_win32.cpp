#include <windows.h>

#include <filesystem>

#include "function_table.h"
#include "library_loader.h"

namespace publics {
namespace {

class Dll final : public LoadedLibrary {
 public:
  explicit Dll(HMODULE module) : module_(module) {}
  ~Dll() override { FreeLibrary(module_); }
  Dll(const Dll&) = delete;
  Dll& operator=(const Dll&) = delete;

  SendKeyFunction FindSendKey() override {
    return reinterpret_cast<SendKeyFunction>(reinterpret_cast<void*>(GetProcAddress(module_, "SendKey")));
  }

  std::optional<std::string> FunctionTableResource(const std::string& name) override {
    // A decimal name is a numeric resource identifier, which the resource functions take as "#n".
    const bool numeric = !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
    const std::string id = numeric ? "#" + name : name;
    HRSRC info = FindResourceExA(module_, kFunctionTableType, id.c_str(), kFunctionTableLanguage);
    if (info == nullptr) return std::nullopt;
    HGLOBAL data = LoadResource(module_, info);
    const DWORD size = SizeofResource(module_, info);
    const void* bytes = data ? LockResource(data) : nullptr;
    if (bytes == nullptr) return std::nullopt;
    return std::string(static_cast<const char*>(bytes), size);
  }

 private:
  HMODULE module_;
};

}  // namespace

std::unique_ptr<LoadedLibrary> LoadLibraryAt(const std::filesystem::path& path, std::string& error) {
  // Search only the path given, never the program's or the system's folders for a bare name.
  const std::filesystem::path full = std::filesystem::absolute(path);
  HMODULE module = LoadLibraryExW(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) {
    error = "错误 " + std::to_string(GetLastError());
    return nullptr;
  }
  return std::make_unique<Dll>(module);
}

std::filesystem::path DefaultLibraryPath() {
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (length == 0) return "publics.dll";
    if (length < self.size()) {
      self.resize(length);
      break;
    }
    self.resize(self.size() * 2);
  }
  return std::filesystem::path(self).parent_path() / "publics.dll";
}

}  // namespace publics
