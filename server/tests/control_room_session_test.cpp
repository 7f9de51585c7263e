// The session's control-room part driven as the window drives it: identify, messages to the
// screens and the seats' health, with what went out on each connection and what the log got.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "message_bytes.h"
#include "server_session.h"
#include "session_fakes.h"

namespace server {
namespace {

using namespace std::chrono_literals;
namespace bytes = testsupport::bytes;
using Sent = SocketsOnlyFrontEnd::Sent;

// GBK of "号屏", "，" and "暂停", written out.
const std::string kScreenWord = "\xBA\xC5\xC6\xC1";
const std::string kFullWidthComma = "\xA3\xAC";
const std::string kPauseGbk = "\xD4\xDD\xCD\xA3";
// The same word in UTF-8: messages go into ShowMessage as UTF-8, and the screens receive them as
// kPauseGbk.
const std::string kPauseUtf8 = "\xE6\x9A\x82\xE5\x81\x9C";

// Atoms handed to HotKeyPressed: LoadResults uses the first to enter result mode, and the identify
// test uses the second.
constexpr platform::HotKeyAtom kResultsAtom = 102;
constexpr platform::HotKeyAtom kIdentifyAtom = 103;

class ControlRoomSessionTest : public ::testing::Test {
 protected:
  // The one fake front end serves as view, sockets and connection facts. The clock reads now_, so
  // tests move time by adding to it. The log is attached before Start so that the start record
  // reaches log_.
  ControlRoomSessionTest() : session_(front_, front_, front_, Folder(), [this] { return now_; }) {
    session_.SetConnectionFacts(front_);
    session_.SetLog(log_);
    session_.Start();
    session_.FirstShown();
  }
  // Every file a test wrote goes with its folder, so the next test starts without result files.
  ~ControlRoomSessionTest() override { std::filesystem::remove_all(Folder()); }

  // The random seed and the test's name make each test's folder its own, and repeated calls within
  // a test return the same path. The trailing slash lets file names be appended directly, as
  // LoadResults does.
  static std::string Folder() {
    const auto path =
        std::filesystem::temp_directory_path() /
        ("control_room_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(path);
    return path.string() + "/";
  }

  // Result mode with seat 1's line "P1 Q1 R1" and seat 2's "P2 Q2 R2".
  void LoadResults() {
    // Tab-separated fields with CRLF line ends. A seat's reply drops its line's first field and
    // joins the rest with commas: seat 1 gets "Q1,R1".
    std::ofstream(Folder() + "scoreboard-result1.txt", std::ios::binary) << "P1\tQ1\tR1\r\nP2\tQ2\tR2\r\n";
    session_.HotKeyPressed(kResultsAtom);
  }

  void Seat(ConnectionId id, char seat) {
    session_.Accepted(id);
    session_.Received(id, bytes::Register(seat));
  }

  // Everything sent since the last look but the rosters.
  Sent Replies() {
    // Entries whose first four bytes match the roster prefix are left out; the rest keep their
    // order and connection ids.
    Sent replies;
    for (auto& [id, data] : front_.TakeSent())
      if (data.compare(0, 4, "\x0A\x0F\x0A\x0F") != 0) replies.emplace_back(id, std::move(data));
    return replies;
  }

  Clock::time_point now_{};
  SocketsOnlyFrontEnd front_;
  RecordedLog log_;
  ServerSession session_;
};

// A notice travels as a result reply whose text is prefixed with "-1,".
std::string Notice(char seat, const std::string& text) {
  return bytes::ResultReply(seat, "-1," + text);
}

TEST_F(ControlRoomSessionTest, IdentifyShowsEachSeatItsNumberForFiveSecondsThenPushesTheNormalAnswer) {
  LoadResults();
  Seat(7, '1');
  Seat(8, '2');
  Replies();

  // Identify does not wait for polls: each seat is sent its own number at once.
  session_.HotKeyPressed(kIdentifyAtom);
  EXPECT_EQ(Replies(), (Sent{{7, Notice('1', "1" + kScreenWord)}, {8, Notice('2', "2" + kScreenWord)}}));

  // At 4.9 s a poll is still answered with the number. At 5.0 s (4900 + 100 ms) the timer ends
  // identify and pushes the normal answer to every seat without waiting for a poll.
  now_ += 4900ms;
  session_.Received(7, bytes::Poll('1'));
  session_.SilenceTimerFired();
  EXPECT_EQ(Replies(), (Sent{{7, Notice('1', "1" + kScreenWord)}}));

  now_ += 100ms;
  session_.SilenceTimerFired();
  EXPECT_EQ(Replies(), (Sent{{7, bytes::ResultReply('1', "Q1,R1")}, {8, bytes::ResultReply('2', "Q2,R2")}}));
  session_.Received(8, bytes::Poll('2'));
  EXPECT_EQ(Replies(), (Sent{{8, bytes::ResultReply('2', "Q2,R2")}}));
}

TEST_F(ControlRoomSessionTest, IdentifyBeforeAnyModeAnswersPollsAndEndsOnTheSplash) {
  Seat(7, '3');
  front_.TakeSent();
  session_.Received(7, bytes::Poll('3'));
  // Before any display mode is chosen, a poll gets no reply.
  EXPECT_EQ(Replies(), Sent{});  // no display mode yet: no answer

  session_.IdentifyPressed();
  session_.Received(7, bytes::Poll('3'));
  // One notice is sent when identify is pressed and one more for the poll.
  EXPECT_EQ(Replies(), (Sent{{7, Notice('3', "3" + kScreenWord)}, {7, Notice('3', "3" + kScreenWord)}}));

  now_ += 5s;
  session_.SilenceTimerFired();
  // With no mode chosen, the end of identify pushes the splash reply instead of a result.
  EXPECT_EQ(Replies(), (Sent{{7, bytes::SplashReply('3')}}));
}

struct MessageCase {
  const char* name;
  std::optional<int> target;
  bool seat1_told;
  bool seat2_told;
};

class MessageTest : public ControlRoomSessionTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(MessageTest, ReachesItsScreensAtOnceAndAtEveryPollUntilClearedThenTheNormalAnswer) {
  const MessageCase& c = GetParam();
  LoadResults();
  Seat(7, '1');
  Seat(8, '2');
  Replies();
  // For each connection, a told seat should get the notice and any other seat its normal result
  // line.
  const auto expect = [&](ConnectionId id, char seat, bool told, const std::string& normal) {
    return std::make_pair(id, told ? Notice(seat, kPauseGbk) : bytes::ResultReply(seat, normal));
  };

  // A target that no screen holds, such as seat 4, is still accepted as shown.
  ASSERT_EQ(session_.ShowMessage(kPauseUtf8, c.target), MessageVerdict::kShown);
  Sent at_once;
  if (c.seat1_told) at_once.push_back({7, Notice('1', kPauseGbk)});
  if (c.seat2_told) at_once.push_back({8, Notice('2', kPauseGbk)});
  EXPECT_EQ(Replies(), at_once);

  session_.Received(7, bytes::Poll('1'));
  session_.Received(8, bytes::Poll('2'));
  EXPECT_EQ(Replies(), (Sent{expect(7, '1', c.seat1_told, "Q1,R1"), expect(8, '2', c.seat2_told, "Q2,R2")}));

  // Seat 2's screen comes back on a new connection: the message is the seat's, not the connection's.
  session_.PeerClosed(8);
  // Connection 8 is gone; seat 2 registers again on connection 9.
  Seat(9, '2');
  Replies();
  session_.Received(9, bytes::Poll('2'));
  EXPECT_EQ(Replies(), (Sent{expect(9, '2', c.seat2_told, "Q2,R2")}));

  // Only the seats that were told get their normal answer pushed, and they get it at once.
  session_.ClearMessage(c.target);
  Sent pushed;
  if (c.seat1_told) pushed.push_back({7, bytes::ResultReply('1', "Q1,R1")});
  if (c.seat2_told) pushed.push_back({9, bytes::ResultReply('2', "Q2,R2")});
  EXPECT_EQ(Replies(), pushed);
  session_.Received(9, bytes::Poll('2'));
  EXPECT_EQ(Replies(), (Sent{{9, bytes::ResultReply('2', "Q2,R2")}}));
}

// The case name becomes the test name's suffix. Seat 4 exercises a message to a seat no screen
// holds: nobody is told, and both seats keep their normal answers.
INSTANTIATE_TEST_SUITE_P(Targets, MessageTest,
                         ::testing::Values(MessageCase{"ToAll", std::nullopt, true, true},
                                           MessageCase{"ToSeatTwo", 2, false, true},
                                           MessageCase{"ToAnEmptySeat", 4, false, false}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

TEST_F(ControlRoomSessionTest, IdentifyGoesOverAMessageWhichComesBackAfterIt) {
  LoadResults();
  Seat(7, '1');
  session_.ShowMessage(kPauseUtf8, std::nullopt);
  Replies();
  session_.IdentifyPressed();
  EXPECT_EQ(Replies(), (Sent{{7, Notice('1', "1" + kScreenWord)}}));
  now_ += 5s;
  session_.SilenceTimerFired();
  // After identify's 5 s, the message still in force comes back instead of the result line.
  EXPECT_EQ(Replies(), (Sent{{7, Notice('1', kPauseGbk)}}));
}

TEST_F(ControlRoomSessionTest, AMessageIsRefusedBeforeAnythingIsSent) {
  LoadResults();
  Seat(7, '1');
  Replies();
  log_.Take();
  EXPECT_EQ(session_.ShowMessage("\xF0\x9F\x8F\x81 go", std::nullopt),
            MessageVerdict::kNotGbk);  // a flag emoji
  EXPECT_EQ(session_.ShowMessage("", 1), MessageVerdict::kEmpty);
  session_.Received(7, bytes::Poll('1'));
  EXPECT_EQ(Replies(), (Sent{{7, bytes::ResultReply('1', "Q1,R1")}}));
  EXPECT_TRUE(log_.Take().empty());
}

TEST_F(ControlRoomSessionTest, ACommaInAMessageTurnsFullWidthSoTheScreenShowsItWhole) {
  Seat(7, '1');
  Replies();
  session_.ShowMessage("a,b?", 1);
  // The ASCII comma becomes the GBK full-width comma; other characters pass through.
  EXPECT_EQ(Replies(), (Sent{{7, Notice('1', "a" + kFullWidthComma + "b?")}}));
}

TEST_F(ControlRoomSessionTest, ASilentSeatIsMarkedAfterThreeSecondsDroppedAtTenAndListedUntilItComesBack) {
  Seat(7, '1');
  log_.Take();
  const auto condition = [&] { return session_.health().Entries(now_).at(0).condition; };

  now_ += 3s;
  session_.SilenceTimerFired();
  // At exactly 3 s the seat still counts as live: only more than 3 s of silence marks it.
  EXPECT_EQ(condition(), SeatCondition::kLive);
  EXPECT_TRUE(log_.Take().empty());

  now_ += 1s;
  session_.SilenceTimerFired();
  EXPECT_EQ(condition(), SeatCondition::kSilent);
  // At 4 s the seat turns silent and one log line records it. Further timer ticks while silent add
  // no line, as the next check shows.
  EXPECT_EQ(log_.Take(), (std::vector<std::string>{"显示屏 1 (10.0.0.7:5000) 超过 3 秒没有消息"}));

  now_ += 6s;
  session_.SilenceTimerFired();
  const std::vector<SeatHealthEntry> entries = session_.health().Entries(now_);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].condition, SeatCondition::kDropped);
  EXPECT_EQ(entries[0].reason, DropReason::kSilent);
  EXPECT_EQ(entries[0].dropped_at, now_);
  // At 10 s of silence (3 + 1 + 6) the server closes the connection: two lines are logged, and the
  // entry keeps the drop time.
  EXPECT_EQ(log_.Take(), (std::vector<std::string>{"关闭 10.0.0.7:5000（连接 7） 的连接：太久没有消息",
                                                  "显示屏 1 (10.0.0.7:5000) 掉线：10 秒没有消息，服务端断开"}));

  now_ += 30s;  // still listed, as long as it takes
  EXPECT_EQ(session_.health().Entries(now_).at(0).condition, SeatCondition::kDropped);
  // A new connection registering the same seat brings it back to live in the same entry, so the
  // count stays at one.
  Seat(8, '1');
  EXPECT_EQ(log_.Take(), (std::vector<std::string>{"新连接来自 10.0.0.8:5000（连接 8）",
                                                  "1 号屏登记，来自 10.0.0.8:5000（连接 8）",
                                                  "显示屏 1 (10.0.0.8:5000) 恢复"}));
  EXPECT_EQ(condition(), SeatCondition::kLive);
  EXPECT_EQ(session_.health().Entries(now_).size(), 1u);
}

TEST_F(ControlRoomSessionTest, DropReasonsAndTheOperatorsClear) {
  Seat(7, '1');
  Seat(8, '2');
  Seat(9, '3');
  session_.PeerClosed(7);
  session_.Failed(8);
  session_.Received(9, bytes::Leave('3'));
  const std::vector<SeatHealthEntry> entries = session_.health().Entries(now_);
  ASSERT_EQ(entries.size(), 3u);
  // Each way of ending gives its own reason: the peer closing, a socket error, and the screen's
  // own leave message. Here the order of seats and the order of drops are the same.
  EXPECT_EQ(entries[0].reason, DropReason::kClosedByScreen);
  EXPECT_EQ(entries[1].reason, DropReason::kFailed);
  EXPECT_EQ(entries[2].reason, DropReason::kLeft);
  // Every seat here has dropped, so clearing the dropped seats leaves no entry.
  session_.ClearDroppedSeats();
  EXPECT_TRUE(session_.health().Entries(now_).empty());
}

TEST_F(ControlRoomSessionTest, TheLogKeepsItsLastLinesForTheControlRoom) {
  Seat(7, '1');
  session_.IdentifyPressed();
  ASSERT_FALSE(session_.log_tail().lines().empty());
  // The control room's tail and the attached log get the same line text.
  EXPECT_EQ(session_.log_tail().lines().back().text, "辨认：各显示屏显示自己的屏号 5 秒");
  EXPECT_EQ(log_.lines.back(), "辨认：各显示屏显示自己的屏号 5 秒");
}

}  // namespace
}  // namespace server
