// The bytes a test peer sends to the programs and looks for in what comes back.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "message_bytes.h"
#include "raw_peer.h"

namespace reliability {

using namespace testsupport::bytes;

using Seats = std::vector<std::string>;

// "0F 0A ..." for a failure message (at most the first 64 bytes).
std::string Hex(const std::string& bytes);

// What one peer has received so far. Replies and rosters arrive mixed and without boundaries,
// so a test looks for the exact bytes it expects and drops whatever came before them.
class Inbox {
 public:
  explicit Inbox(testsupport::RawPeer& peer) : peer_(peer) {}

  // True once `expected` has arrived within `timeout`; it and everything before it are dropped.
  bool Expect(const std::string& expected, std::chrono::milliseconds timeout);

  // For a peer that receives rosters, and at most replies to its own polls between them (which
  // are skipped): true once a roster whose seat texts, sorted, are `seats` has arrived; it and
  // everything before it are dropped.
  bool ExpectRoster(Seats seats, std::chrono::milliseconds timeout);

  // The seats of the rosters taken so far by ExpectRoster, the last one last.
  const std::vector<Seats>& rosters_seen() const { return rosters_; }
  const std::string& pending() const { return bytes_; }
  void Drop() { bytes_.clear(); }

 private:
  bool Take(std::chrono::milliseconds timeout);

  testsupport::RawPeer& peer_;
  std::string bytes_;
  std::vector<Seats> rosters_;
};

}  // namespace reliability
