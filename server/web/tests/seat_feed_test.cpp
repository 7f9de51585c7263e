// The feed: what each seat shows, taken from the replies its screen was sent, as JSON and events.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "message_bytes.h"
#include "on_air.h"
#include "server/web/on_air_seats.h"
#include "server/web/seat_feed.h"
#include "server_core.h"

namespace web {
namespace {

namespace bytes = testsupport::bytes;
using namespace std::chrono_literals;

// The default time point of the server clock, used for every connect and receive in these tests.
const server::Clock::time_point kStart{};
// 2026-12-13T22:30:00.125Z
const WallClock::time_point kThen = WallClock::time_point(std::chrono::milliseconds(1797201000125));

// One table row: a hot-key mode, the result file it reads, which text is chosen, and the JSON
// expected for seat 1.
struct FeedCase {
  const char* name;
  server::DisplayMode mode;
  // nullopt is used with the splash mode, which needs no result file.
  std::optional<std::string> result_file;  // GBK bytes
  server::ResultTextChoice choice;
  // The test appends "since" itself, because the time depends on when Update runs.
  std::string json_of_seat_1;              // UTF-8, "since" left out
};

// Each row registers only seat 1. Rows with an empty result file or a line with too few fields
// expect the splash view rather than an error. The GBK row compares against the UTF-8 bytes
// written in its expected text.
const FeedCase kCases[] = {
    {"splash", server::DisplayMode::Splash, std::nullopt, server::ResultTextChoice::SecondName,
     R"({"seat":1,"view":"splash","unit":"","score":"")"},
    {"unit and score", server::DisplayMode::Results, "Team A\tA\t95\n", server::ResultTextChoice::UnitName,
     R"({"seat":1,"view":"unit-and-score","unit":"Team A","score":"95")"},
    {"score alone", server::DisplayMode::Results, "Team A\tA\t95\n", server::ResultTextChoice::ScoreOnly,
     R"({"seat":1,"view":"score-alone","unit":"","score":"95")"},
    {"an ampersand stays as it is", server::DisplayMode::Results, "R&D\tR&D\t1&2\n",
     server::ResultTextChoice::SecondName, R"({"seat":1,"view":"unit-and-score","unit":"R&D","score":"1&2")"},
    {"GBK, a character beyond GB2312 among them", server::DisplayMode::Results,
     "\xD6\xD0\xCE\xC4\t\x81\x40\xD6\xD0\t\xA3\xB9\xA3\xB5\n", server::ResultTextChoice::SecondName,
     "{\"seat\":1,\"view\":\"unit-and-score\",\"unit\":\"\xE4\xB8\x82\xE4\xB8\xAD\",\"score\":\"\xEF\xBC\x99\xEF\xBC\x95\""},
    {"quotes and backslashes escaped", server::DisplayMode::Results, "x\ta\"b\\c\"\t9\n",
     server::ResultTextChoice::SecondName, R"({"seat":1,"view":"unit-and-score","unit":"a\"b\\c\"","score":"9")"},
    {"no line for the seat: the splash", server::DisplayMode::Results, "", server::ResultTextChoice::SecondName,
     R"({"seat":1,"view":"splash","unit":"","score":"")"},
    {"too few fields: the splash", server::DisplayMode::Results, "A\t95\n", server::ResultTextChoice::SecondName,
     R"({"seat":1,"view":"splash","unit":"","score":"")"},
};

class FeedTableTest : public testing::TestWithParam<FeedCase> {};

// Each ServerCore call's result goes into the on-air log, in the order a live connection would
// produce them: connect, register as seat 1, pick the text choice, press the hot key.
TEST_P(FeedTableTest, SeatOneAsTheScreenShowsIt) {
  const FeedCase& c = GetParam();
  server::ServerCore core("seat ", " socket ");
  server::OnAirLog on_air;
  on_air.Record(core.Connected(7, kStart));
  on_air.Record(core.Received(7, bytes::Register('1'), kStart));
  on_air.Record(core.ChoiceChanged(c.choice));
  on_air.Record(core.HotKey(c.mode, c.result_file));

  SeatFeed feed(kThen);
  // The feed starts at kThen with every seat showing none, so the snapshot one second later
  // changes only seat 1, and that event is stamped kThen + 1s.
  const auto changed = feed.Update(SeatScreensOf(core, on_air), kThen + 1s);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(SeatJson(changed[0]), c.json_of_seat_1 + R"(,"since":"2026-12-13T22:30:01.125Z"})");
  // A stream event is exactly the seat's JSON framed as one data line and a blank line.
  EXPECT_EQ(SeatStreamEvent(changed[0]), "data: " + SeatJson(changed[0]) + "\n\n");
}

// Cases are named by index because the row names contain spaces, which test names cannot hold.
INSTANTIATE_TEST_SUITE_P(Views, FeedTableTest, testing::ValuesIn(kCases),
                         [](const auto& param) { return "case" + std::to_string(param.index); });

// screens[2] is seat 3. A second update with the same screens returns no events and leaves seat
// 3's time at its first change, while seat 1, which never changed, keeps the start time.
TEST(SeatFeedTest, OnlyChangedSeatsAreEventsAndKeepTheirSince) {
  SeatFeed feed(kThen);
  SeatScreens screens;
  screens[2] = {View::kScoreAlone, "", "7"};
  const auto first = feed.Update(screens, kThen + 1s);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].seat, 3);
  EXPECT_TRUE(feed.Update(screens, kThen + 2s).empty());
  EXPECT_EQ(feed.All()[2].since, kThen + 1s);
  EXPECT_EQ(feed.All()[0].since, kThen);
  EXPECT_EQ(SeatsJson(feed.All()).substr(0, 2), "[{");
}

// A screen that has registered but has been sent nothing counts as none for every seat.
TEST(SeatFeedTest, SeatsWithoutAScreenOrBeforeTheFirstReplyShowNone) {
  server::ServerCore core("seat ", " socket ");
  server::OnAirLog on_air;
  on_air.Record(core.Connected(7, kStart));
  on_air.Record(core.Received(7, bytes::Register('2'), kStart));
  // Registering alone is not enough for a seat to show anything.
  EXPECT_EQ(SeatScreensOf(core, on_air), SeatScreens{});
  // Seat 2 polls in splash mode: only seat 2 shows something.
  on_air.Record(core.HotKey(server::DisplayMode::Splash, std::nullopt));
  const SeatScreens screens = SeatScreensOf(core, on_air);
  EXPECT_EQ(screens[1].view, View::kSplash);
  EXPECT_EQ(screens[0].view, View::kNone);
  // The screen goes: its seat shows nothing again.
  on_air.Record(core.Closed(7));
  // The close is recorded, and then the log forgets the handle, after which its seat shows none
  // again.
  on_air.Forget(7);
  EXPECT_EQ(SeatScreensOf(core, on_air), SeatScreens{});
}

// 0xFF and a lone 0x81 are not whole GBK characters; each is expected to come out as U+FFFD, whose
// UTF-8 bytes are EF BF BD.
TEST(SeatFeedTest, NoGbkBytesBecomeTheReplacementCharacter) {
  SeatFeed feed(kThen);
  SeatScreens screens;
  screens[0] = {View::kUnitAndScore, "a\xFF", "\x81"};
  // A change from none gives exactly one event, so changed[0] is seat 1.
  const auto changed = feed.Update(screens, kThen);
  EXPECT_NE(SeatJson(changed[0]).find(R"("unit":"a)" "\xEF\xBF\xBD" R"(","score":")" "\xEF\xBF\xBD" "\""),
            std::string::npos)
      << SeatJson(changed[0]);
}

}  // namespace
}  // namespace web
