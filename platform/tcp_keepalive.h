// TCP keepalive on a connected socket, so that a peer behind a pulled cable is noticed even
// while nothing is being sent.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

struct KeepAliveTimes {
  std::chrono::seconds idle{5};      // silence before the first probe
  std::chrono::seconds interval{2};  // between unanswered probes
  int probes = 3;                    // unanswered probes before the connection is dropped
};

// Turns keepalive on for the socket `fd` with `times`. False when the system refused.
bool EnableKeepAlive(std::intptr_t fd, KeepAliveTimes times = {});

}  // namespace platform
