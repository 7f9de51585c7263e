// What the kernel tells about a running process (CPU time, peak memory), and where it may run.
#pragma once

#include <sched.h>
#include <sys/types.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace bench {

// CPU time (user + system) used so far by the live threads of `pid`, in nanoseconds.
std::int64_t ProcessCpuNanoseconds(pid_t pid);

// Peak resident set size of `pid` (VmHWM), in bytes; 0 when it cannot be read.
std::int64_t PeakRssBytes(pid_t pid);

// Keeps the calling thread and every thread of `pid` on the one CPU the caller is on, while it
// lives. A poll's CPU cost then never includes waking a peer on the other core: on a virtual
// machine that wake-up alone can cost several times the poll, and whether it happens is up to the
// scheduler, which made trials of the same program differ fivefold.
class OnOneCpu {
 public:
  explicit OnOneCpu(pid_t pid);
  ~OnOneCpu();
  OnOneCpu(const OnOneCpu&) = delete;
  OnOneCpu& operator=(const OnOneCpu&) = delete;

 private:
  std::vector<std::pair<pid_t, cpu_set_t>> saved_;  // thread (0: the caller) and where it could run
};

}  // namespace bench
