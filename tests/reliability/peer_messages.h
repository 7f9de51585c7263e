// The bytes a test peer sends to the programs and looks for in what comes back.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "raw_peer.h"

namespace reliability {

std::string Signature(int even, int odd);
std::string Register(const std::string& seat);
std::string Leave(const std::string& seat);
std::string Poll(const std::string& seat);

// The server's replies to a one-character seat's poll.
std::string SplashReply(char seat);
std::string EmptyReply(char seat);
std::string ResultReply(char seat, const std::string& text);

// A roster message of these seat texts and handles.
std::string Roster(const std::vector<std::pair<std::string, std::int32_t>>& entries, std::int32_t count);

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

  // For a peer that only ever receives rosters: true once a roster whose seat texts, sorted,
  // are `seats` has arrived; it and the rosters before it are dropped.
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
