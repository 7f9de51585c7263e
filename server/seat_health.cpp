// Seat health: marks, drops and returns, worked out from the core after each event.
#include "seat_health.h"

#include <algorithm>

namespace server {

// One long gap moves the median little: polls at 0, 900, 1800 and 5000 ms give intervals 900, 900
// and 3200, and a median of 900 ms.
std::optional<Clock::duration> MedianInterval(const std::deque<Clock::time_point>& polls) {
  if (polls.size() < 2) return std::nullopt;
  std::vector<Clock::duration> intervals;
  for (std::size_t i = 1; i < polls.size(); ++i) intervals.push_back(polls[i] - polls[i - 1]);
  std::sort(intervals.begin(), intervals.end());
  const std::size_t middle = intervals.size() / 2;
  if (intervals.size() % 2 == 1) return intervals[middle];
  // With an even count the two middle intervals are averaged: 800 and 1000 give 900.
  return (intervals[middle - 1] + intervals[middle]) / 2;
}

void SeatHealth::Connected(ConnectionId id, Clock::time_point now, std::string address) {
  // A connection id seen again replaces the old record, polls included.
  connections_[id] = Connection{std::move(address), now, now, {}};
}

void SeatHealth::Heard(ConnectionId id, Clock::time_point now, bool polled) {
  const auto found = connections_.find(id);
  if (found == connections_.end()) return;
  found->second.last_heard = now;
  if (!polled) return;
  found->second.polls.push_back(now);
  // Keeps kPollIntervalsKept + 1 times, which give kPollIntervalsKept intervals for the median.
  if (found->second.polls.size() > kPollIntervalsKept + 1) found->second.polls.pop_front();
}

std::string SeatHealth::AddressOf(ConnectionId id) const {
  const auto found = connections_.find(id);
  return found == connections_.end() ? std::string() : found->second.address;
}

std::vector<HealthChange> SeatHealth::Update(const ServerCore& core, Clock::time_point now,
                                             DropReason reason) {
  std::vector<Seated> current;
  // A connection may hold several seats; only its first record in seat-list order is followed
  // here.
  for (const SeatRecord& record : core.seats().records()) {
    const bool listed = std::any_of(current.begin(), current.end(),
                                    [&](const Seated& seat) { return seat.connection == record.handle; });
    if (!listed) current.push_back(Seated{record.handle, record.seat_text, false});
  }
  const auto same = [](const Seated& a, const Seated& b) {
    return a.connection == b.connection && a.seat_text == b.seat_text;
  };

  std::vector<HealthChange> changes;
  // A seat is gone when its connection and seat text pair is no longer present, so the same seat
  // on a new connection logs a drop here and then a return below.
  for (const Seated& seat : seated_) {
    if (std::any_of(current.begin(), current.end(),
                    [&](const Seated& now_seated) { return same(seat, now_seated); }))
      continue;
    SeatHealthEntry entry = EntryOf(seat, now);
    entry.condition = SeatCondition::kDropped;
    entry.dropped_at = now;
    // A connection still there left its seat by its own message.
    entry.reason = core.Knows(seat.connection) ? DropReason::kLeft : reason;
    changes.push_back({HealthChange::Kind::kDropped, entry.seat_text, entry.address, entry.reason});
    dropped_.push_back(std::move(entry));
  }

  for (Seated& seat : current) {
    const auto before =
        std::find_if(seated_.begin(), seated_.end(), [&](const Seated& old) { return same(old, seat); });
    if (before != seated_.end()) {
      // An unchanged seat carries its mark over, so a mark is logged once, not on every update.
      seat.marked = before->marked;
    } else {
      // The same seat taken again: the screen is back, whatever PC it now runs on.
      const auto gone = std::find_if(dropped_.begin(), dropped_.end(), [&](const SeatHealthEntry& entry) {
        return entry.seat_text == seat.seat_text;
      });
      // find_if takes the first match, which is the oldest dropped entry for this seat text, since
      // dropped_ only grows at its end.
      if (gone != dropped_.end()) {
        dropped_.erase(gone);
        const auto connection = connections_.find(seat.connection);
        changes.push_back({HealthChange::Kind::kBack, seat.seat_text,
                           connection == connections_.end() ? std::string() : connection->second.address,
                           DropReason::kClosedByScreen});
      }
    }
    const auto connection = connections_.find(seat.connection);
    if (connection == connections_.end()) continue;
    // Strictly more than kSilentMark: exactly 3 s after the last message the seat is still live.
    const bool silent = now - connection->second.last_heard > kSilentMark;
    // Silence starting or ending is logged; a marked seat that speaks again is reported as kBack.
    if (silent != seat.marked)
      changes.push_back({silent ? HealthChange::Kind::kMarked : HealthChange::Kind::kBack, seat.seat_text,
                         connection->second.address, DropReason::kClosedByScreen});
    seat.marked = silent;
  }
  seated_ = std::move(current);
  // Done last, after the drop entries above have taken their addresses from these records.
  std::erase_if(connections_, [&](const auto& entry) { return !core.Knows(entry.first); });
  return changes;
}

SeatHealthEntry SeatHealth::EntryOf(const Seated& seat, Clock::time_point now) const {
  SeatHealthEntry entry;
  entry.seat_text = seat.seat_text;
  entry.connection = seat.connection;
  // For an unknown connection the entry keeps now as its start, no address and the condition
  // kLive.
  entry.connected_since = now;
  const auto connection = connections_.find(seat.connection);
  if (connection == connections_.end()) return entry;
  entry.address = connection->second.address;
  entry.connected_since = connection->second.since;
  entry.since_last_message = now - connection->second.last_heard;
  entry.poll_interval = MedianInterval(connection->second.polls);
  entry.condition = entry.since_last_message > kSilentMark ? SeatCondition::kSilent : SeatCondition::kLive;
  return entry;
}

std::vector<SeatHealthEntry> SeatHealth::Entries(Clock::time_point now) const {
  std::vector<SeatHealthEntry> entries;
  for (const Seated& seat : seated_) entries.push_back(EntryOf(seat, now));
  // Dropped entries are kept as they stood at the drop and are not worked out again.
  entries.insert(entries.end(), dropped_.begin(), dropped_.end());
  return entries;
}

}  // namespace server

namespace server {

// A value outside the enum gets an empty text.
const char* DropReasonText(DropReason reason) {
  switch (reason) {
    case DropReason::kClosedByScreen:
      return "显示屏关闭了连接";
    case DropReason::kSilent:
      return "10 秒没有消息，服务端断开";
    case DropReason::kFailed:
      return "连接出错";
    case DropReason::kLeft:
      return "显示屏离开了座位";
    case DropReason::kClosedByServer:
      return "服务端断开";
    case DropReason::kStopped:
      return "服务端不再监听";
  }
  return "";
}

}  // namespace server
