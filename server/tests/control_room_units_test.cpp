// The control room's small units on worked values: the poll interval's median, the log's last
// lines, seat numbers and message texts.
#include <gtest/gtest.h>

#include "log_tail.h"
#include "screen_notices.h"
#include "seat_health.h"

namespace server {
namespace {

using namespace std::chrono_literals;

TEST(MedianIntervalTest, TakesTheMiddleOfTheIntervals) {
  const Clock::time_point t{};
  EXPECT_EQ(MedianInterval({}), std::nullopt);
  EXPECT_EQ(MedianInterval({t}), std::nullopt);
  // Intervals 900, 100, 2000 ms: the middle one is 900.
  EXPECT_EQ(MedianInterval({t, t + 900ms, t + 1000ms, t + 3000ms}), Clock::duration(900ms));
  // Intervals 900 and 1100 ms: halfway.
  EXPECT_EQ(MedianInterval({t, t + 900ms, t + 2000ms}), Clock::duration(1000ms));
}

// Connection `id` connects and registers for seat `seat`, in the registration's own bytes.
void TakeSeat(ServerCore& core, ConnectionId id, char seat, Clock::time_point at) {
  core.Connected(id, at);
  core.Received(
      id, "\x0E\x0A\x0E\x0A\x0E\x0A\x0E\x0A\x0E\x0A\x0E\x0A\x0E\x0A\x0E\x0A" + std::string{seat, '\0'}, at);
}

TEST(SeatHealthTest, KeepsTheLastTenPollIntervals) {
  SeatHealth health;
  const Clock::time_point t{};
  health.Connected(7, t, "a");
  // Eleven slow polls, then ten fast ones: only the fast ones count.
  Clock::time_point at = t;
  for (int i = 0; i < 11; ++i) health.Heard(7, at += 5s, true);
  for (int i = 0; i < 10; ++i) health.Heard(7, at += 900ms, true);
  health.Heard(7, at += 100ms, false);  // a message that is no poll moves no interval
  ServerCore core("p", "s");
  TakeSeat(core, 7, '1', t);
  health.Update(core, at, DropReason::kClosedByScreen);
  const auto entries = health.Entries(at);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].poll_interval, Clock::duration(900ms));
  EXPECT_EQ(entries[0].since_last_message, Clock::duration(0ms));
  EXPECT_EQ(entries[0].address, "a");
}

TEST(SeatHealthTest, AConnectionsAddressLastsWhileTheCoreKnowsItAndADroppedSeatKeepsIts) {
  SeatHealth health;
  const Clock::time_point t{};
  ServerCore core("p", "s");
  health.Connected(7, t, "10.0.0.7:5000");
  EXPECT_EQ(health.AddressOf(7), "10.0.0.7:5000");  // before the core has heard of it
  TakeSeat(core, 7, '2', t);
  health.Update(core, t, DropReason::kClosedByScreen);
  EXPECT_EQ(health.AddressOf(7), "10.0.0.7:5000");
  EXPECT_EQ(health.AddressOf(8), "");

  core.Closed(7);
  health.Update(core, t + 1s, DropReason::kClosedByScreen);
  EXPECT_EQ(health.AddressOf(7), "");
  const auto entries = health.Entries(t + 1s);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].condition, SeatCondition::kDropped);
  EXPECT_EQ(entries[0].address, "10.0.0.7:5000");

  health.ClearDropped();
  EXPECT_TRUE(health.Entries(t + 1s).empty());
}

TEST(LogTailTest, KeepsTheLastTwentyLinesAndPassesEveryLineOn) {
  struct Counting : SessionLog {
    void Write(std::string_view) override { ++count; }
    int count = 0;
  } next;
  LogTail tail([] { return std::chrono::system_clock::time_point{}; });
  tail.ForwardTo(&next);
  for (int i = 1; i <= 25; ++i) tail.Write("line " + std::to_string(i));
  ASSERT_EQ(tail.lines().size(), kLogLinesShown);
  EXPECT_EQ(tail.lines().front().text, "line 6");
  EXPECT_EQ(tail.lines().back().text, "line 25");
  EXPECT_EQ(tail.written(), 25u);
  EXPECT_EQ(next.count, 25);
}

TEST(ScreenNoticesTest, SeatNumbersAsThePollAnswerReadsThem) {
  EXPECT_EQ(SeatNumberForNotices("3"), 3);
  EXPECT_EQ(SeatNumberForNotices(" 3 "), 3);
  EXPECT_EQ(SeatNumberForNotices("+3"), std::nullopt);
  EXPECT_EQ(SeatNumberForNotices(""), std::nullopt);
  EXPECT_EQ(IdentifyText(4), "4\xBA\xC5\xC6\xC1");
}

TEST(ScreenNoticesTest, MessageTextsOnTheWire) {
  EXPECT_EQ(MessageWireText("\xE6\x9A\x82\xE5\x81\x9C"), "\xD4\xDD\xCD\xA3");  // 暂停
  EXPECT_EQ(MessageWireText("1,2"),
            "1\xA3\xAC"
            "2");
  EXPECT_EQ(MessageWireText("why?"), "why?");
  EXPECT_EQ(MessageWireText("\xE2\x82\xAC"), "\x80");            // the euro sign is in GBK
  EXPECT_EQ(MessageWireText("\xF0\x9F\x98\x80"), std::nullopt);  // an emoji is not
  EXPECT_EQ(MessageWireText("\xC3"), std::nullopt);              // nor a cut UTF-8 sequence
}

TEST(ScreenNoticesTest, IdentifyThenTheSeatsOwnMessageThenTheMessageToAll) {
  ScreenNotices notices;
  const Clock::time_point t{};
  notices.Show(std::nullopt, "all");
  notices.Show(2, "two");
  EXPECT_EQ(notices.TextFor(1), "all");
  EXPECT_EQ(notices.TextFor(2), "two");
  EXPECT_EQ(notices.TextFor(std::nullopt), "all");
  notices.Identify(t);
  EXPECT_EQ(notices.TextFor(2), "2\xBA\xC5\xC6\xC1");
  EXPECT_FALSE(notices.Expire(t + 4999ms));
  EXPECT_TRUE(notices.Expire(t + 5s));
  EXPECT_FALSE(notices.Expire(t + 6s));
  notices.Clear(2);
  EXPECT_EQ(notices.TextFor(2), "all");
  notices.Show(3, "three");
  notices.Clear(std::nullopt);
  EXPECT_EQ(notices.TextFor(3), std::nullopt);
}

}  // namespace
}  // namespace server
