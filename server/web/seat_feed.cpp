/*
 * Keeps, for each seat, what its screen shows and since when, and writes that state out for the
 * web side. Update compares a fresh snapshot with the kept state and returns only the seats that
 * differ, stamped with the new time. The free functions render events as JSON objects, with texts
 * turned from GBK into escaped UTF-8, as the array of all seats, and as server-sent-event data
 * lines. UtcText formats each time stamp.
 */
#include "server/web/seat_feed.h"

#include <cstdio>
#include <ctime>

#include "gbk_utf8.h"

namespace web {

SeatFeed::SeatFeed(WallClock::time_point start) {
  // Index i holds seat i + 1, showing nothing since `start`.
  for (int i = 0; i < kSeatCount; ++i) seats_[static_cast<std::size_t>(i)] = {i + 1, {}, start};
}

std::vector<SeatEvent> SeatFeed::Update(const SeatScreens& screens, WallClock::time_point now) {
  std::vector<SeatEvent> changed;
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    // An unchanged seat keeps its old `since`, so the time tells when the current view began, not
    // when it was last seen.
    if (seats_[i].screen == screens[i]) continue;
    seats_[i].screen = screens[i];
    seats_[i].since = now;
    changed.push_back(seats_[i]);
  }
  return changed;
}

const char* ViewName(View view) {
  switch (view) {
    case View::kSplash:
      return "splash";
    case View::kUnitAndScore:
      return "unit-and-score";
    case View::kScoreAlone:
      return "score-alone";
    case View::kNone:
      break;
  }
  // kNone and any value not listed both read "none".
  return "none";
}

namespace {

void AppendJsonString(std::string& out, std::string_view utf8) {
  out.push_back('"');
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    // Only the quote, the backslash and bytes below 0x20 are escaped; bytes 0x80 and above pass
    // through unchanged as parts of UTF-8 sequences.
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

}  // namespace

std::string UtcText(WallClock::time_point when) {
  // The time is cut to whole milliseconds; 1500 ms past the epoch gives 1 second, with ".500" as
  // the fraction.
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm parts{};
#ifdef _WIN32
  gmtime_s(&parts, &seconds);
#else
  gmtime_r(&seconds, &parts);
#endif
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                static_cast<int>(millis % 1000));
  return text;
}

std::string SeatJson(const SeatEvent& event) {
  std::string out = "{\"seat\":" + std::to_string(event.seat) + ",\"view\":\"" + ViewName(event.screen.view) +
                    "\",\"unit\":";
  AppendJsonString(out, platform::GbkToUtf8(event.screen.unit));
  out += ",\"score\":";
  AppendJsonString(out, platform::GbkToUtf8(event.screen.score));
  out += ",\"since\":\"" + UtcText(event.since) + "\"}";
  return out;
}

std::string SeatsJson(const std::array<SeatEvent, kSeatCount>& seats) {
  std::string out = "[";
  for (const SeatEvent& seat : seats) {
    // The string is "[" alone until the first object is added, so every later object gets a
    // leading comma.
    if (out.size() > 1) out.push_back(',');
    out += SeatJson(seat);
  }
  out += "]";
  return out;
}

std::string SeatStreamEvent(const SeatEvent& event) {
  // The JSON holds no line break (control characters are escaped), so one data line carries it.
  return "data: " + SeatJson(event) + "\n\n";
}

}  // namespace web
