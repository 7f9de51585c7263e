// What the system measures on a connected TCP socket, where it says: the smoothed round-trip time
// and the bytes it holds that the peer has not acknowledged yet.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

struct TcpLine {
  std::optional<std::chrono::microseconds> round_trip;
  std::optional<std::size_t> unacknowledged;
};

// Nothing in it where the system does not report it (older Windows, Wine).
TcpLine ReadTcpLine(std::intptr_t socket);

}  // namespace platform
