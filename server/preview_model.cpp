/*
 * Builds a preview row for each seat record in the core's registry: whether its connection is
 * still known, how long since its last poll, what its screen shows now according to the on_air
 * lookup, and what it would show if results went out now. That last picture comes from running
 * DecideAnswer on a poll built from the connection's first seat text and applying the reply to a
 * fresh screen of the assumed size. Warnings follow for a missing file, a faulty table line, a
 * line taken twice and captions that the caller's test says shrink.
 */
#include "preview_model.h"

#include <charconv>

#include "blank_trim.h"
#include "poll_answer.h"
#include "reply_state.h"
#include "wire_format.h"

namespace server {
namespace {

// The line of the result table that belongs to a seat text, as the poll answer finds it.
std::optional<std::size_t> SeatLineNumber(std::string_view seat_text) {
  const std::string_view seat = strings::TrimBlanks(seat_text);
  if (seat.empty() || !IsAllDigits(seat)) return std::nullopt;
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(seat.data(), seat.data() + seat.size(), number);
  // The same parse as the poll answer, except that a number too large for size_t yields nothing
  // here, where the answer sends an empty reply.
  if (error != std::errc()) return std::nullopt;
  return number;
}

void WarnAboutLine(const ResultTable& table, std::size_t number, std::vector<SeatWarning>& warnings) {
  if (number == 0 || number > table.LineCount()) {
    warnings.push_back({.kind = PreviewWarning::kBeyondLastLine, .line = number});
    return;
  }
  const std::string_view line = table.Line(number);
  if (SplitFields(strings::TrimBlanks(line)).size() < 3)
    warnings.push_back({.kind = PreviewWarning::kFewerThanThreeFields, .line = number});
  // Checked on the untrimmed line, as it sits in the table.
  if (!IsGbkText(line)) warnings.push_back({.kind = PreviewWarning::kNotGbk, .line = number});
  if (const std::vector<std::string>& lost = table.LostCharactersOf(number); !lost.empty())
    warnings.push_back({.kind = PreviewWarning::kLostCharacters, .line = number, .characters = lost});
}

bool AnyCaptionShrinks(const screen::ScreenState& state, const ShrinkTest& shrinks) {
  using screen::ScoreLabel;
  for (ScoreLabel label : {ScoreLabel::kUnitName, ScoreLabel::kScore, ScoreLabel::kScoreAlone})
    if (!state.Label(label).caption.empty() && shrinks(state.Label(label), state.ScreenWidth())) return true;
  return false;
}

}  // namespace

bool IsGbkText(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    // Bytes up to 0x80 count as single; a higher lead byte needs a trail byte of 0x40 or more
    // other than 0x7F and 0xFF: B1 A6 passes, while B1 30, or a lone B1 at the end, fails.
    if (lead <= 0x80) continue;
    if (lead == 0xFF || i + 1 == bytes.size()) return false;
    const auto trail = static_cast<unsigned char>(bytes[++i]);
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
  }
  return true;
}

std::vector<SeatPreview> BuildPreview(const ServerCore& core, const ShownOnScreen& on_air,
                                      const ResultTable* result_file, Clock::time_point now,
                                      const ShrinkTest& shrinks) {
  const ResultTable no_file;
  // Without a file the answer is still decided, against an empty table, so a numeric seat gets an
  // empty reply and a screen picture.
  const ResultTable& table = result_file ? *result_file : no_file;

  std::vector<SeatPreview> seats;
  for (const SeatRecord& record : core.seats().records()) {
    SeatPreview seat;
    seat.seat_text = record.seat_text;
    seat.connection = record.handle;
    seat.connected = core.Knows(record.handle);
    if (const auto polled = core.LastPoll(record.handle)) seat.since_last_poll = now - *polled;
    if (const screen::ScreenState* shown = on_air(record.handle)) seat.on_air = *shown;

    // The results hotkey answers every connection from its first seat, with the table loaded now.
    const std::optional<std::string> answered_seat = core.seats().SeatTextOf(record.handle);
    // Every record of a connection is previewed with the same first seat, so a record's own seat
    // text counts only in the check for a line taken twice.
    const std::optional<PollAnswer> answer =
        DecideAnswer(wire::BuildPoll(answered_seat.value_or(std::string())), DisplayMode::Results,
                     answered_seat, table, core.choice());
    if (answer) {
      seat.next.emplace(kAssumedScreenWidth, kAssumedScreenHeight);
      screen::ApplyReply(*seat.next, answer->content.code, answer->content.result_text);
    }

    if (!result_file) {
      seat.warnings.push_back({.kind = PreviewWarning::kNoResultFile});
    } else if (const auto number = SeatLineNumber(answered_seat.value_or(std::string()))) {
      WarnAboutLine(table, *number, seat.warnings);
    }
    // Two screens on one seat show the same line: one of them was set up wrong.
    if (const auto number = SeatLineNumber(record.seat_text)) {
      for (const SeatRecord& other : core.seats().records()) {
        if (other.handle == record.handle || SeatLineNumber(other.seat_text) != number) continue;
        // Only the first other connection on the same line is named; another record on this same
        // connection does not count.
        seat.warnings.push_back({.kind = PreviewWarning::kSeatTakenTwice, .line = *number, .other = other.handle});
        break;
      }
    }
    // The line given is 0 when the answered seat text yields no number.
    if (seat.next && AnyCaptionShrinks(*seat.next, shrinks))
      seat.warnings.push_back(
          {.kind = PreviewWarning::kTextShrinks,
           .line = SeatLineNumber(answered_seat.value_or(std::string())).value_or(0)});
    seats.push_back(std::move(seat));
  }
  return seats;
}

}  // namespace server
