// The registered seats: one record per accepted register message, in order of registration,
// and the seat lines that the window lists for them.
//
// Seat texts are raw bytes as they came over the wire. A seat line is the entry prefix, the seat
// text, the entry separator and the connection's handle in decimal; the prefix and separator are
// the window's stored texts and are handed in by the caller at each use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

using SocketHandle = std::int32_t;

struct SeatRecord {
  std::string seat_text;  // at most wire::kMaxSeatTextLength bytes
  SocketHandle handle = 0;
  friend bool operator==(const SeatRecord&, const SeatRecord&) = default;
};

// The integer value of a seat text, or nullopt when it does not convert: leading spaces, at most
// one sign, then decimal digits or a hexadecimal number after "$", "x", "X", "0x" or "0X", and
// nothing else; the value must fit 32 bits signed. The text ends at its first 0 byte.
std::optional<std::int32_t> SeatNumberOf(std::string_view seat_text);

enum class SeatVerdict {
  Accepted,    // a seat number from 1 to 5
  NotANumber,  // treated as a leave of that text; the connection stays open
  OutOfRange,  // the same, and then the connection is closed
  TooLong,     // longer than a seat record holds: the message is ignored
};

SeatVerdict JudgeSeatText(std::string_view seat_text);

std::string SeatLine(std::string_view prefix, std::string_view seat_text, std::string_view separator,
                     SocketHandle handle);

class SeatRegistry {
 public:
  // Five screens, a few of them perhaps twice: a list this long is no longer screens but a peer
  // that registers without end, and it gets no more records.
  static constexpr std::size_t kMaxSeats = 64;
  // A screen registers once on its connection. A connection that holds this many records is a
  // peer registering over and over; left alone it could fill the list and turn real screens away.
  static constexpr std::size_t kMaxSeatsPerConnection = 5;

  const std::vector<SeatRecord>& records() const { return records_; }
  // Always one line per record, in the same order.
  const std::vector<std::string>& lines() const { return lines_; }
  bool empty() const { return records_.empty(); }
  bool full() const { return records_.size() >= kMaxSeats; }
  // True when `handle` may register one more seat: the list is not full and the connection holds
  // fewer than kMaxSeatsPerConnection records.
  bool Admits(SocketHandle handle) const;

  // Appends a record and its line; duplicates of text, number or handle are allowed.
  void Append(std::string_view seat_text, SocketHandle handle, std::string_view prefix,
              std::string_view separator);

  // Removes the first record with exactly this text and handle, and the first line equal to its
  // seat line. False when no record matched.
  bool Remove(std::string_view seat_text, SocketHandle handle, std::string_view prefix,
              std::string_view separator);

  // A closed or failed connection: removes every record of `handle` and every line that ends
  // with the separator and that handle (a line of handle 124 never matches 12). Returns the
  // number of records removed.
  std::size_t RemoveConnection(SocketHandle handle, std::string_view separator);

  void Clear();

  // The seat text of the first record of `handle`, if any.
  std::optional<std::string> SeatTextOf(SocketHandle handle) const;

  // The roster message of the whole list, in list order.
  std::string Roster() const;

 private:
  std::vector<SeatRecord> records_;
  std::vector<std::string> lines_;
};

// What a register message with `seat_text` does on connection `handle`.
enum class RegisterAction {
  Ignore,         // no record could hold the text
  Leave,          // not a number: taken as a leave of that text, the connection stays open
  LeaveAndClose,  // a number outside 1..5: the same, then the connection is closed
  Close,          // no room, or a connection registering over and over: it is dropped
  Append,         // a seat: append its record and line
};
RegisterAction DecideRegister(std::string_view seat_text, const SeatRegistry& seats, SocketHandle handle);

}  // namespace server
