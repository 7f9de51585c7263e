/*
 * Reads a process's CPU time and peak memory from /proc and pins its threads to one CPU; OnOneCpu
 * narrows affinities in its constructor, and its destructor restores the masks it saved.
 */
#include "process_stats.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace bench {

std::int64_t ProcessCpuNanoseconds(pid_t pid) {
  // schedstat counts in nanoseconds, where /proc/PID/stat counts in 10 ms ticks.
  std::int64_t total = 0;
  // Error codes instead of exceptions: a vanished process gives 0, and threads that have already
  // exited drop out of the sum.
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream in(task.path() / "schedstat");
    std::int64_t on_cpu = 0;
    if (in >> on_cpu) total += on_cpu;
  }
  return total;
}

std::int64_t PeakRssBytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) {
      // VmHWM is given in kB after the six-character prefix.
      std::istringstream fields(line.substr(6));
      std::int64_t kilobytes = 0;
      fields >> kilobytes;
      return kilobytes * 1024;
    }
  }
  return 0;
}

OnOneCpu::OnOneCpu(pid_t pid) {
  const int cpu = sched_getcpu();
  if (cpu < 0) return;
  // Id 0 stands for the calling thread in the affinity calls.
  std::vector<pid_t> threads{0};
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error))
    threads.push_back(static_cast<pid_t>(std::stol(task.path().filename().string())));
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  for (const pid_t thread : threads) {
    cpu_set_t before;
    if (sched_getaffinity(thread, sizeof before, &before) != 0) continue;
    // Saves only masks it actually replaced, so the destructor undoes just those.
    if (sched_setaffinity(thread, sizeof one, &one) == 0) saved_.emplace_back(thread, before);
  }
}

OnOneCpu::~OnOneCpu() {
  for (const auto& [thread, before] : saved_) sched_setaffinity(thread, sizeof before, &before);
}

}  // namespace bench
