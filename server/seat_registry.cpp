/*
 * Judges the seat text a screen registers with and keeps the registered seats twice: as records of
 * seat text and socket handle, and as lines built by SeatLine from a prefix, the text, a separator
 * and the handle. Append, Remove and RemoveConnection change both lists together; Remove finds the
 * line by building it again, so it needs the prefix and separator used on Append. DecideRegister
 * turns the verdict and the per-connection limit into an action.
 */
#include "seat_registry.h"

#include <algorithm>
#include <cstdint>

#include "integer_text.h"
#include "wire_format.h"

namespace server {
namespace {

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

std::optional<std::int32_t> SeatNumberOf(std::string_view seat_text) {
  // Within the signed 32-bit range, hexadecimal texts too.
  const auto integer = integer_text::Read(seat_text.substr(0, seat_text.find('\0')));
  // The negative limit is one larger, so -2147483648 is accepted; it is negated in 64 bits, where
  // it fits, before narrowing.
  if (!integer || integer->magnitude > (integer->negative ? 2147483648ull : 2147483647ull))
    return std::nullopt;
  const auto magnitude = static_cast<std::int64_t>(integer->magnitude);
  return static_cast<std::int32_t>(integer->negative ? -magnitude : magnitude);
}

SeatVerdict JudgeSeatText(std::string_view seat_text) {
  // The length is checked on the whole text, 0 byte and what follows it included, before any
  // number is read.
  if (seat_text.size() > wire::kMaxSeatTextLength) return SeatVerdict::TooLong;
  const std::optional<std::int32_t> number = SeatNumberOf(seat_text);
  if (!number) return SeatVerdict::NotANumber;
  // Numbers are read over the full 32-bit range first, so 7 or -1 is OutOfRange rather than
  // NotANumber.
  if (*number < 1 || *number > 5) return SeatVerdict::OutOfRange;
  return SeatVerdict::Accepted;
}

std::string SeatLine(std::string_view prefix, std::string_view seat_text, std::string_view separator,
                     SocketHandle handle) {
  std::string line;
  line.reserve(prefix.size() + seat_text.size() + separator.size() + 11);
  line.append(prefix).append(seat_text).append(separator).append(std::to_string(handle));
  return line;
}

void SeatRegistry::Append(std::string_view seat_text, SocketHandle handle, std::string_view prefix,
                          std::string_view separator) {
  records_.push_back(SeatRecord{std::string(seat_text), handle});
  lines_.push_back(SeatLine(prefix, seat_text, separator, handle));
}

bool SeatRegistry::Remove(std::string_view seat_text, SocketHandle handle, std::string_view prefix,
                          std::string_view separator) {
  const auto record = std::find_if(records_.begin(), records_.end(), [&](const SeatRecord& r) {
    return r.handle == handle && r.seat_text == seat_text;
  });
  const bool found = record != records_.end();
  if (found) records_.erase(record);
  const std::string wanted = SeatLine(prefix, seat_text, separator, handle);
  const auto line = std::find(lines_.begin(), lines_.end(), wanted);
  // Only the first matching line goes; a line not found changes nothing, and the result tells
  // about the record alone.
  if (line != lines_.end()) lines_.erase(line);
  return found;
}

std::size_t SeatRegistry::RemoveConnection(SocketHandle handle, std::string_view separator) {
  const std::size_t before = records_.size();
  std::erase_if(records_, [handle](const SeatRecord& r) { return r.handle == handle; });
  std::string tail(separator);
  tail += std::to_string(handle);
  std::erase_if(lines_, [&tail](const std::string& line) { return EndsWith(line, tail); });
  // The count is of records removed, not of lines.
  return before - records_.size();
}

bool SeatRegistry::Admits(SocketHandle handle) const {
  if (full()) return false;
  const auto held = std::count_if(records_.begin(), records_.end(),
                                  [handle](const SeatRecord& r) { return r.handle == handle; });
  // A connection may hold up to kMaxSeatsPerConnection seats, and none at all while the registry
  // is full.
  return static_cast<std::size_t>(held) < kMaxSeatsPerConnection;
}

void SeatRegistry::Clear() {
  records_.clear();
  lines_.clear();
}

std::optional<std::string> SeatRegistry::SeatTextOf(SocketHandle handle) const {
  // For a connection holding several seats, its first record in list order wins.
  for (const SeatRecord& record : records_)
    if (record.handle == handle) return record.seat_text;
  return std::nullopt;
}

std::string SeatRegistry::Roster() const {
  std::vector<wire::RosterEntry> entries;
  entries.reserve(records_.size());
  for (const SeatRecord& record : records_) entries.push_back({record.seat_text, record.handle});
  return wire::BuildRoster(entries);
}

RegisterAction DecideRegister(std::string_view seat_text, const SeatRegistry& seats, SocketHandle handle) {
  switch (JudgeSeatText(seat_text)) {
    case SeatVerdict::TooLong:
      return RegisterAction::Ignore;
    case SeatVerdict::NotANumber:
      return RegisterAction::Leave;
    case SeatVerdict::OutOfRange:
      return RegisterAction::LeaveAndClose;
    case SeatVerdict::Accepted:
      break;
  }
  // An accepted text is still refused with Close when the registry is full or the connection
  // already holds its limit.
  return seats.Admits(handle) ? RegisterAction::Append : RegisterAction::Close;
}

}  // namespace server
