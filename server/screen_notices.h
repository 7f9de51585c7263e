// What the operator puts on the screens over their normal answers: identify (every seat's number
// for a few seconds) and messages (to every screen or to one seat, until cleared). Both travel as
// score-alone replies, which every screen already shows.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "server_core.h"

namespace server {

// Long enough to walk along a row of screens and read them, short enough not to hold up the day.
inline constexpr std::chrono::seconds kIdentifyDuration{5};

// The seat number a seat text stands for, as the poll answer reads it (blanks trimmed, digits
// only); nullopt for any other text.
std::optional<int> SeatNumberForNotices(std::string_view seat_text);

// "N号屏" in GBK.
std::string IdentifyText(int seat_number);

// Why a message was not shown.
enum class MessageVerdict {
  kShown,
  kEmpty,   // nothing to show
  kNotGbk,  // holds a character that GBK lacks: nothing was sent
};

// The text as it goes on the wire: GBK, with commas made full-width since a screen splits its
// reply at commas; nullopt when a character has no GBK form. `utf8` is what the operator typed.
std::optional<std::string> MessageWireText(std::string_view utf8);

class ScreenNotices {
 public:
  void Identify(Clock::time_point now) { identify_until_ = now + kIdentifyDuration; }
  // Ends identify once its time is up; true when it ended now.
  bool Expire(Clock::time_point now);
  bool identifying() const { return identify_until_.has_value(); }

  // `seat` nullopt: every screen. `gbk` is the text as it goes on the wire.
  void Show(std::optional<int> seat, std::string gbk);
  // `seat` nullopt: every message, to all and to single seats.
  void Clear(std::optional<int> seat);

  // The score-alone text a screen at `seat_number` gets in place of its normal answer: identify
  // first, then its own seat's message, then the message to all; nullopt: its normal answer.
  std::optional<std::string> TextFor(std::optional<int> seat_number) const;

  const std::optional<std::string>& to_all() const { return to_all_; }
  const std::map<int, std::string>& to_seats() const { return to_seats_; }

 private:
  std::optional<Clock::time_point> identify_until_;
  std::optional<std::string> to_all_;
  std::map<int, std::string> to_seats_;
};

}  // namespace server
