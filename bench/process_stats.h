// What the kernel tells about a running process: CPU time and peak memory.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace bench {

// CPU time (user + system) used so far by the live threads of `pid`, in nanoseconds.
std::int64_t ProcessCpuNanoseconds(pid_t pid);

// Peak resident set size of `pid` (VmHWM), in bytes; 0 when it cannot be read.
std::int64_t PeakRssBytes(pid_t pid);

}  // namespace bench
