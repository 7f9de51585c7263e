// Polls on a raw test peer's behalf, as a screen does, so that the server keeps the seat it holds.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "raw_peer.h"

namespace testsupport {

// The server drops a registered peer that stays silent for a while; a test that is slowed down by a
// busy machine must not lose its listening seat that way. Polls every 900 ms, a screen's pace, from
// a thread of its own until destroyed, or until a poll cannot be sent (the server has gone), which
// is recorded rather than thrown. Destroy it before the peer is closed.
class SeatPolls {
 public:
  SeatPolls(RawPeer& peer, std::string poll, std::chrono::milliseconds every = std::chrono::milliseconds(900));
  SeatPolls(const SeatPolls&) = delete;
  SeatPolls& operator=(const SeatPolls&) = delete;

  // True once a poll could not be sent; polling has stopped then.
  bool failed() const { return failed_; }

 private:
  std::atomic<bool> failed_{false};
  std::jthread thread_;
};

}  // namespace testsupport
