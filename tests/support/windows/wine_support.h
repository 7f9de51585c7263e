// Small helpers for the test programs that run under Wine.
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace wine_test {

// Dispatches this thread's messages until `condition` holds (true) or `timeout` passes (false).
bool PumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// The folder of this test program, where publics.dll and sendkey.exe lie too.
std::filesystem::path ProgramFolder();

// Runs `command_line` and returns its exit code, or -1 if it cannot start or does not end
// within `timeout` (it is ended then). Messages are dispatched while it runs. Its standard
// output goes to `output` when given.
int Run(const std::string& command_line, const std::filesystem::path& output = {},
        std::chrono::milliseconds timeout = std::chrono::seconds(30));

std::string ReadFile(const std::filesystem::path& file);

// A fresh folder, removed with its contents at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace wine_test
