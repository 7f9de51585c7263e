// The real programs, started for a test from copies in a folder of their own (beside the files
// they read), on the test's private X display.
#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>

#include "child_process.h"
#include "wait.h"
#include "xvfb.h"

namespace reliability {

inline constexpr std::uint16_t kPort = 6688;
inline constexpr const char* kSplashKeys = "ctrl+shift+alt+s";
inline constexpr const char* kResultKeys = "ctrl+shift+alt+r";
inline constexpr const char* kResultFile = "scoreboard-result1.txt";

// The environment of a program under test. A sanitizer build's programs keep a small
// quarantine of freed memory, so that their resident size tells what they hold.
std::map<std::string, std::string> ProgramEnvironment(const std::string& display,
                                                      const std::string& runtime_dir);

// A copy of a program in its own folder, started and stopped on request.
class Program {
 public:
  Program(const std::string& binary, const std::string& display);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  void Start(std::vector<std::string> args = {});
  void Kill();  // SIGKILL, as a power cut or the task manager would
  bool Running();
  pid_t pid() const;
  const testsupport::TempDir& folder() const { return folder_; }
  std::string Log() const;

 private:
  testsupport::TempDir folder_;
  std::string binary_;
  std::string display_;
  std::unique_ptr<testsupport::ChildProcess> process_;
};

// Resident and peak resident memory of a process, in KiB (0 when it is gone).
long ResidentKib(pid_t pid);
long PeakResidentKib(pid_t pid);

// What a program's resident size may grow by beyond what it holds, for the allocator's own
// reasons: nothing in an ordinary build; in a sanitizer build its quarantine of freed memory
// (kept small by ProgramEnvironment) and the sanitizer allocator's caches.
long AllocatorSlackKib();

// Lets a test hold a few hundred connections.
void RaiseOpenFileLimit();

}  // namespace reliability
