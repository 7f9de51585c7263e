/*
 * Starts copies of programs under test in their own temporary folders, with an environment that
 * points them at the test's display, and reads their logs and their memory from /proc. Kill,
 * Running and pid are harmless before Start, since they check for a missing process first. In a
 * sanitizer build, ProgramEnvironment and AllocatorSlackKib share kQuarantineMib.
 */
#include "programs.h"

#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace reliability {

namespace {

constexpr long kQuarantineMib = 16;

// The tests and the programs they start come from one build.
constexpr bool kSanitizerBuild =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

}  // namespace

long AllocatorSlackKib() {
  // With a 16 MiB quarantine this is (16 + 16) * 1024 = 32768 KiB.
  return kSanitizerBuild ? (kQuarantineMib + 16) * 1024 : 0;
}

std::map<std::string, std::string> ProgramEnvironment(const std::string& display,
                                                      const std::string& runtime_dir) {
  const char* inherited = std::getenv("ASAN_OPTIONS");
  std::string asan = inherited ? inherited : "";
  // The colon keeps any inherited options, so "a=1" becomes "a=1:quarantine_size_mb=16".
  if (!asan.empty()) asan += ':';
  asan += "quarantine_size_mb=" + std::to_string(kQuarantineMib);
  return {{"DISPLAY", display},
          {"QT_QPA_PLATFORM", "xcb"},
          {"XDG_RUNTIME_DIR", runtime_dir},
          {"ASAN_OPTIONS", asan}};
}

Program::Program(const std::string& binary, const std::string& display)
    : binary_(testsupport::CopyInto(binary, folder_.path())), display_(display) {}

void Program::Start(std::vector<std::string> args) {
  // The copy's path goes first so that it becomes argv[0].
  args.insert(args.begin(), binary_);
  process_ = std::make_unique<testsupport::ChildProcess>(args, ProgramEnvironment(display_, folder_.path()),
                                                         folder_.path(), folder_ / "program.log");
}

void Program::Kill() {
  if (!process_) return;
  process_->Signal(SIGKILL);
  process_->Wait(std::chrono::seconds(10));
}

bool Program::Running() {
  return process_ && process_->Running();
}

pid_t Program::pid() const {
  return process_ ? process_->pid() : -1;
}

std::string Program::Log() const {
  return testsupport::ReadFile(folder_ / "program.log");
}

namespace {

long StatusKib(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // Matching only at the line's start, with the colon, picks out this field alone. A missing
    // file or field falls through and gives 0.
    if (line.rfind(field + ":", 0) != 0) continue;
    std::istringstream in(line.substr(field.size() + 1));
    long kib = 0;
    in >> kib;
    return kib;
  }
  return 0;
}

}  // namespace

long ResidentKib(pid_t pid) {
  return StatusKib(pid, "VmRSS");
}
long PeakResidentKib(pid_t pid) {
  return StatusKib(pid, "VmHWM");
}

void RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  // The soft limit goes up to the hard limit, and a failure here is ignored.
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace reliability
