// When a screen started unattended tries its server again: about 1 s after it lost its connection
// or failed to make it, then backing off to at most 5 s between tries, for ever. Each wait is
// shortened or lengthened a little at random, so that screens that lost one server together do
// not all knock again at the same moment.
#pragma once

#include <chrono>
#include <cstdint>
#include <random>

namespace client {

class RetrySchedule {
 public:
  static constexpr std::chrono::milliseconds kFirst{1000};
  static constexpr std::chrono::milliseconds kLongest{5000};

  // `seed` makes the jitter reproducible in tests.
  explicit RetrySchedule(std::uint32_t seed = std::random_device{}());

  // The wait before the next try; each call counts one more try.
  std::chrono::milliseconds NextWait();
  // The server has answered: the next loss starts again at about 1 s. A server that accepts and
  // drops every connection at once never answers, so the waits keep growing against it.
  void Reset() { tries_ = 0; }

 private:
  int tries_ = 0;
  std::mt19937 random_;
};

}  // namespace client
