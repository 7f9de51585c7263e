/*
 * Rebuilds the owned seat list from one roster message. It asks the reader for at most
 * kMaxRosterRecords entries, and each usable entry becomes a fixed-size record.
 */
#include "roster.h"

#include <algorithm>

#include "wire_format.h"

namespace client {

void RosterList::Clear() {
  for (auto& record : records_) record.reset();
  records_.clear();
}

void ParseRoster(RosterList& roster, std::string_view message) {
  roster.Clear();
  for (const wire::RosterEntry& entry : wire::ReadRosterEntries(message, nullptr, kMaxRosterRecords)) {
    // An entry that is too long is skipped rather than cut, so the entries after it are still
    // kept.
    if (entry.seat_text.size() > wire::kMaxSeatTextLength) continue;  // no room in a record
    auto record = std::make_unique<SeatRecord>();
    record->length = static_cast<std::uint8_t>(entry.seat_text.size());
    std::copy(entry.seat_text.begin(), entry.seat_text.end(), record->name.begin());
    record->socket = entry.handle;
    roster.Append(std::move(record));
  }
}

}  // namespace client
