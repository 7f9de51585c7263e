// How well every seated screen is doing, as the server sees it: where it is, since when, how
// recently and how regularly it speaks; a screen silent for a few seconds is marked before the
// silence limit drops it, and a dropped one stays listed, with when and why, until it comes back
// or the operator clears it.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server_core.h"

namespace server {

// A screen polls every 900 ms: three missed polls is worth a look, well before the drop at 10 s.
inline constexpr std::chrono::seconds kSilentMark{3};
// Poll intervals kept for the median.
inline constexpr std::size_t kPollIntervalsKept = 10;

enum class SeatCondition { kLive, kSilent, kDropped };

enum class DropReason {
  kClosedByScreen,  // the screen closed its connection
  kSilent,          // nothing heard for the silence limit
  kFailed,          // the connection broke
  kLeft,            // the screen left its seat and kept its connection
  kClosedByServer,  // refused or closed from this side for another reason
  kStopped,         // the listener stopped
};

struct SeatHealthEntry {
  std::string seat_text;  // GBK, as registered
  ConnectionId connection = 0;
  std::string address;  // "address:port"; empty when unknown
  SeatCondition condition = SeatCondition::kLive;
  Clock::time_point connected_since;
  Clock::duration since_last_message{};
  std::optional<Clock::duration> poll_interval;  // median of the last ten; nullopt before two polls
  // Only for a dropped seat.
  Clock::time_point dropped_at;
  DropReason reason = DropReason::kClosedByScreen;
};

// A change worth the log.
struct HealthChange {
  enum class Kind { kMarked, kDropped, kBack };
  Kind kind = Kind::kMarked;
  std::string seat_text;
  std::string address;
  DropReason reason = DropReason::kClosedByScreen;  // for kDropped
  friend bool operator==(const HealthChange&, const HealthChange&) = default;
};

class SeatHealth {
 public:
  void Connected(ConnectionId id, Clock::time_point now, std::string address);
  // A message arrived; `polled` when it held a poll.
  void Heard(ConnectionId id, Clock::time_point now, bool polled);
  // "address:port" of a connection from its connect until an update finds the core has forgotten
  // it; empty otherwise. A dropped seat keeps its own copy in its entry.
  std::string AddressOf(ConnectionId id) const;

  // Looks at the core after an event: seats taken, seats gone (for `reason` unless the connection
  // is still there), seats that fell silent or spoke again.
  std::vector<HealthChange> Update(const ServerCore& core, Clock::time_point now, DropReason reason);

  // The operator has seen the dropped seats: they leave the list.
  void ClearDropped() { dropped_.clear(); }

  // Seated screens in seat-list order, then the dropped ones, oldest first.
  std::vector<SeatHealthEntry> Entries(Clock::time_point now) const;

 private:
  struct Connection {
    std::string address;
    Clock::time_point since;
    Clock::time_point last_heard;
    std::deque<Clock::time_point> polls;  // the last kPollIntervalsKept + 1
  };
  struct Seated {
    ConnectionId connection = 0;
    std::string seat_text;
    bool marked = false;
  };

  SeatHealthEntry EntryOf(const Seated& seat, Clock::time_point now) const;

  std::map<ConnectionId, Connection> connections_;
  std::vector<Seated> seated_;  // one per seated connection, its first seat, in seat-list order
  std::vector<SeatHealthEntry> dropped_;
};

// The median of the intervals between `polls`; nullopt with fewer than two.
std::optional<Clock::duration> MedianInterval(const std::deque<Clock::time_point>& polls);

}  // namespace server

namespace server {

// Why a seat went, in words (UTF-8), for the log and the control room.
const char* DropReasonText(DropReason reason);

}  // namespace server
