/*
 * Turns the on-air log's per-screen state into what each of the five seats shows. ScreenOf reads
 * one screen state and copies the label captions that belong to the view it shows. SeatScreensOf
 * walks the registry's records in order and turns each record's seat text into an array index,
 * keeping only seat numbers 1 to 5 written as bare digits. It fills each seat from the first
 * record whose screen the log holds a state for.
 */
#include "server/web/on_air_seats.h"

#include "blank_trim.h"
#include "seat_registry.h"

namespace web {

SeatScreen ScreenOf(const screen::ScreenState* shown) {
  if (shown == nullptr) return {};
  using screen::ScoreLabel;
  switch (shown->Shows()) {
    case screen::ScreenShows::kNothingYet:
      return {};
    case screen::ScreenShows::kSplash:
      return {View::kSplash, {}, {}};
    case screen::ScreenShows::kUnitAndScore:
      return {View::kUnitAndScore, shown->Label(ScoreLabel::kUnitName).caption,
              shown->Label(ScoreLabel::kScore).caption};
    case screen::ScreenShows::kScoreAlone:
      return {View::kScoreAlone, {}, shown->Label(ScoreLabel::kScoreAlone).caption};
  }
  // A ScreenShows value outside the cases above shows nothing.
  return {};
}

SeatScreens SeatScreensOf(const server::ServerCore& core, const server::OnAirLog& on_air) {
  SeatScreens seats;
  std::array<bool, kSeatCount> taken{};
  for (const server::SeatRecord& record : core.seats().records()) {
    // The seat number as the poll answer reads it: the trimmed text, digits only.
    const std::string_view seat_text = strings::TrimBlanks(record.seat_text);
    // Only plain digits pass after trimming, so " 3" is kept as "3", while "+3", "3a" or blank
    // text skip the record.
    if (seat_text.empty() || seat_text.find_first_not_of("0123456789") != std::string_view::npos) continue;
    const auto number = server::SeatNumberOf(seat_text);
    // Seat 0, or 6 and above, would fall outside the array; such records are skipped.
    if (!number || *number < 1 || *number > kSeatCount) continue;
    // Seat 1 goes to index 0, seat 5 to index 4.
    const auto index = static_cast<std::size_t>(*number - 1);
    const screen::ScreenState* shown = on_air.Of(record.handle);
    // The seat is marked taken only once a record with a state fills it. A record whose screen was
    // sent nothing does not block a later record for the same seat, but a later record never
    // replaces an earlier filled one.
    if (taken[index] || shown == nullptr) continue;
    taken[index] = true;
    seats[index] = ScreenOf(shown);
  }
  return seats;
}

}  // namespace web
