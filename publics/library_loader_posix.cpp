#include <dlfcn.h>

#include <filesystem>

#include "library_loader.h"

namespace publics {
namespace {

class SharedObject final : public LoadedLibrary {
 public:
  explicit SharedObject(void* handle) : handle_(handle) {}
  ~SharedObject() override { dlclose(handle_); }
  SharedObject(const SharedObject&) = delete;
  SharedObject& operator=(const SharedObject&) = delete;

  SendKeyFunction FindSendKey() override {
    return reinterpret_cast<SendKeyFunction>(dlsym(handle_, "SendKey"));
  }
  std::optional<std::string> FunctionTableResource(const std::string&) override { return std::nullopt; }

 private:
  void* handle_;
};

}  // namespace

std::unique_ptr<LoadedLibrary> LoadLibraryAt(const std::filesystem::path& path, std::string& error) {
  // A bare file name would send dlopen searching the system's folders; the caller meant a file.
  const std::filesystem::path file = path.has_parent_path() ? path : std::filesystem::path(".") / path;
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    error = reason ? reason : "原因不明";
    return nullptr;
  }
  return std::make_unique<SharedObject>(handle);
}

std::filesystem::path DefaultLibraryPath() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (error ? std::filesystem::path(".") : self.parent_path()) / "libpublics.so";
}

}  // namespace publics
