// A program started for a test, killed and reaped when the test lets go of it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class ChildProcess {
 public:
  // argv[0] is the program's path. `env` adds to or overrides the test's environment; a value of
  // "\x01unset" removes the variable. Output goes to `log_path` when given, else is inherited.
  ChildProcess(std::vector<std::string> argv, std::map<std::string, std::string> env = {},
               std::string working_dir = {}, std::string log_path = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  bool Running();
  // The exit status (or 128 + signal) once the process has ended within `timeout`.
  std::optional<int> Wait(std::chrono::milliseconds timeout);
  void Signal(int signal);
  // SIGTERM, then SIGKILL after `grace`; returns the exit status.
  int Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(3000));

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

inline constexpr const char* kUnset = "\x01unset";

}  // namespace testsupport
