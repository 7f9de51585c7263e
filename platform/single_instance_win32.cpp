// One instance per session on Windows: a named mutex, which the system closes with the process.
#include <windows.h>

#include "single_instance.h"

namespace platform {
namespace {

class NamedMutexLock final : public SingleInstanceLock {
 public:
  explicit NamedMutexLock(HANDLE handle) : handle_(handle) {}
  ~NamedMutexLock() override {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  NamedMutexLock(const NamedMutexLock&) = delete;
  NamedMutexLock& operator=(const NamedMutexLock&) = delete;

 private:
  HANDLE handle_;
};

}  // namespace

std::unique_ptr<SingleInstanceLock> AcquireSingleInstance(const std::string& name) {
  HANDLE handle = CreateMutexA(nullptr, FALSE, name.c_str());
  const DWORD error = GetLastError();
  // Access denied means the mutex exists but belongs to an instance of another account, which
  // holds the machine just as much as one of ours.
  if (error == ERROR_ALREADY_EXISTS || (handle == nullptr && error == ERROR_ACCESS_DENIED)) {
    if (handle != nullptr) CloseHandle(handle);
    return nullptr;
  }
  // Any other failure leaves no lock to hold; the program runs as it would have without one.
  return std::make_unique<NamedMutexLock>(handle);
}

}  // namespace platform
