// Waiting for a condition instead of sleeping for a guess.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace testsupport {

// Polls `condition` every `step` until it holds (true) or `timeout` passes (false).
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(10),
               std::chrono::milliseconds step = std::chrono::milliseconds(20));

// A fresh folder under /tmp, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Copies `file` into `dir` keeping its name and mode; returns the new path.
std::string CopyInto(const std::string& file, const std::string& dir);
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

}  // namespace testsupport
