/*
 * Starts a program with fork and execve in a process group of its own. Its environment is the
 * test's own plus overrides, with an optional working folder, an optional log for its output, and
 * stdin from /dev/null. Wait polls waitpid without blocking and keeps the decoded status in
 * status_. Signal, Stop and the destructor check status_, so a reaped pid, which the system may
 * hand to another process, is never signalled. Stop sends SIGTERM to the process alone, then
 * SIGKILL to its whole group once the grace period runs out.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testsupport {
namespace {

// A normal exit gives its code; a death by signal gives 128 plus the signal, so SIGKILL (9) reads
// as 137.
int DecodeStatus(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv, std::map<std::string, std::string> env,
                           std::string working_dir, std::string log_path) {
  // Build everything the child needs before fork: only async-signal-safe calls after it.
  std::map<std::string, std::string> merged;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    const auto eq = entry.find('=');
    if (eq != std::string::npos) merged[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (auto& [key, value] : env) {
    // The kUnset marker removes the variable whether or not it came from environ.
    if (value == kUnset) merged.erase(key);
    else merged[key] = value;
  }
  std::vector<std::string> env_strings;
  for (auto& [key, value] : merged) env_strings.push_back(key + "=" + value);
  std::vector<char*> envp, args;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  for (auto& s : argv) args.push_back(s.data());
  args.push_back(nullptr);

  int log_fd = -1;
  if (!log_path.empty()) {
    log_fd = open(log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log_fd < 0) throw std::runtime_error("cannot open log " + log_path);
  }
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    setpgid(0, 0);  // its own group, so that Stop() reaches whatever it starts
    // The codes 126 and 127 tell a failed chdir from a failed execve in the exit status.
    if (!working_dir.empty() && chdir(working_dir.c_str()) != 0) _exit(126);
    if (log_fd >= 0) {
      dup2(log_fd, 1);
      dup2(log_fd, 2);
    }
    const int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd >= 0) dup2(null_fd, 0);
    // execve does not search PATH, so argv[0] must be a path to the program.
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  // The parent needs no copy of the log; O_CLOEXEC kept the original out of the program, which
  // writes through its stdout and stderr copies.
  if (log_fd >= 0) close(log_fd);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !status_) {
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    int raw = 0;
    waitpid(pid_, &raw, 0);
  }
}

// A zero timeout makes Wait call waitpid once; if the process has ended, this also reaps it.
bool ChildProcess::Running() { return !Wait(std::chrono::milliseconds(0)).has_value(); }

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
  if (status_) return status_;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int raw = 0;
    const pid_t r = waitpid(pid_, &raw, WNOHANG);
    if (r == pid_) {
      status_ = DecodeStatus(raw);
      kill(-pid_, SIGKILL);  // anything it left in its group
      return status_;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void ChildProcess::Signal(int signal) {
  if (!status_) kill(pid_, signal);
}

int ChildProcess::Stop(std::chrono::milliseconds grace) {
  if (status_) return *status_;
  kill(pid_, SIGTERM);
  if (auto s = Wait(grace)) return *s;
  kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
  return *Wait(std::chrono::hours(1));
}

}  // namespace testsupport
