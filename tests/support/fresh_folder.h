// A folder of a test's own under the system's temporary folder, removed with everything in it at
// the end. ctest runs test processes side by side, and two may start in the same millisecond with
// the same heap addresses (a sanitizer's allocator is that regular), so a name made of the clock or
// an address can be another test's: the folder is made new here, or another name is tried.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace testsupport {

class FreshFolder {
 public:
  explicit FreshFolder(const std::string& prefix) {
    std::random_device random;
    do {
      path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(random()) + std::to_string(random()));
    } while (!std::filesystem::create_directory(path_));
  }
  ~FreshFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FreshFolder(const FreshFolder&) = delete;
  FreshFolder& operator=(const FreshFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
