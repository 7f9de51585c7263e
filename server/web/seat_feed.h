// What the web side tells about each seat: its view, texts and since when, kept per seat from the
// snapshots the server hands over, and written as the feed's JSON and server-sent events.
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace web {

inline constexpr int kSeatCount = 5;

enum class View { kNone, kSplash, kUnitAndScore, kScoreAlone };

// What one seat's screen shows. Texts are GBK bytes, as the screen received them.
struct SeatScreen {
  View view = View::kNone;
  std::string unit;
  std::string score;
  friend bool operator==(const SeatScreen&, const SeatScreen&) = default;
};
using SeatScreens = std::array<SeatScreen, kSeatCount>;  // seat 1 first

using WallClock = std::chrono::system_clock;

struct SeatEvent {
  int seat = 0;  // 1 to 5
  SeatScreen screen;
  WallClock::time_point since;  // when the seat began to show this
};

class SeatFeed {
 public:
  // Every seat shows nothing since `start`.
  explicit SeatFeed(WallClock::time_point start);

  // The seats whose screen differs from the last snapshot, in seat order, stamped `now`.
  std::vector<SeatEvent> Update(const SeatScreens& screens, WallClock::time_point now);
  const std::array<SeatEvent, kSeatCount>& All() const { return seats_; }

 private:
  std::array<SeatEvent, kSeatCount> seats_;
};

const char* ViewName(View view);
// One seat as a JSON object, in UTF-8.
std::string SeatJson(const SeatEvent& event);
// Every seat, as a JSON array.
std::string SeatsJson(const std::array<SeatEvent, kSeatCount>& seats);
// One seat as a server-sent event.
std::string SeatStreamEvent(const SeatEvent& event);
// "2026-12-13T22:30:00.125Z"
std::string UtcText(WallClock::time_point when);

}  // namespace web
