// The real server program, driven from outside: raw TCP peers on its fixed port, result files
// beside a copy of the program, and its hotkeys pressed on a private X display. The same tests
// run against either program, Linux or Windows (program_under_test.h).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "child_process.h"
#include "program_under_test.h"
#include "raw_peer.h"
#include "seat_polls.h"
#include "wait.h"
#include "x11_tools.h"
#include "xvfb.h"

namespace {

using namespace std::chrono_literals;
using testsupport::RawPeer;

constexpr std::uint16_t kPort = 6688;
using servertest::HotKey;
using servertest::kClearKeys;
using servertest::kLoadKeys;
using servertest::WindowsProgram;

std::string Sig(int even, int odd) {
  std::string s;
  for (int i = 0; i < 8; ++i) s += {static_cast<char>(even), static_cast<char>(odd)};
  return s;
}
const std::string kRegister = Sig(14, 10);
const std::string kLeave = Sig(10, 14);
const std::string kPoll = Sig(15, 10);
const std::string kRoster = Sig(10, 15);

std::string Msg(const std::string& signature, const std::string& seat) {
  return signature + seat + '\0';
}

// A byte that cannot begin any message: the server drops it unanswered, yet it is heard. Peers
// that must see exactly what the server sends them unasked send it in the background, since
// their polls would be answered in between.
const std::string kSignOfLife = "\x01";

// The seat texts of a roster, with the handles left out (they are the server's descriptors).
std::vector<std::string> RosterSeats(const std::string& roster) {
  std::vector<std::string> seats;
  if (roster.size() < 20 || roster.compare(0, 16, kRoster) != 0) return {"<not a roster>"};
  std::int32_t count = 0;
  std::memcpy(&count, roster.data() + 16, 4);
  std::size_t pos = 20;
  for (int i = 0; i < count; ++i) {
    const std::size_t end = roster.find('\0', pos);
    if (end == std::string::npos || end + 5 > roster.size()) return {"<cut roster>"};
    seats.push_back(roster.substr(pos, end - pos));
    pos = end + 5;
  }
  if (pos != roster.size()) seats.push_back("<trailing bytes>");
  return seats;
}

std::size_t RosterLength(const std::vector<std::string>& seats) {
  std::size_t n = 20;
  for (const std::string& s : seats) n += s.size() + 5;
  return n;
}

class ServerProgram : public ::testing::Test {
 protected:
  // As large as the preview test's display: under Wine one wineserver serves both suites, and its
  // desktop keeps the size of the first display it met.
  static void SetUpTestSuite() { display_ = new testsupport::Xvfb(1920, 1080); }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }

  void SetUp() override { command_ = servertest::CopyProgramInto(dir_.path()); }

  // The next test's server must not meet this one: under Wine the listening socket and the
  // single-instance mutex live in the wineserver, which lets go of them a little after the
  // process is killed.
  void TearDown() override {
    if (!server_) return;
    server_->Stop();
    EXPECT_TRUE(testsupport::WaitUntil([] { return !RawPeer().Connect(kPort, 0ms); }, 30s));
  }

  std::vector<std::string> Command() const { return command_; }

  std::map<std::string, std::string> Environment() const {
    return servertest::ProgramEnvironment(display_->display(), dir_.path());
  }

  void StartServer() {
    server_ = std::make_unique<testsupport::ChildProcess>(Command(), Environment(), dir_.path(),
                                                          dir_ / "server.log");
  }

  bool Press(const HotKey& keys) { return servertest::Press(keys, display_->display(), dir_.path()); }

  void WriteResults(const std::string& bytes, const std::string& name = "scoreboard-result1.txt") {
    testsupport::WriteFile(dir_ / name, bytes);
  }

  RawPeer Connect() {
    RawPeer peer;
    EXPECT_TRUE(peer.Connect(kPort, 30s));
    return peer;
  }

  // Registers `seat` and takes the roster that answers it, which lists `expected` seats.
  void Register(RawPeer& peer, const std::string& seat, const std::vector<std::string>& expected) {
    peer.Send(Msg(kRegister, seat));
    EXPECT_EQ(RosterSeats(peer.ReceiveExactly(RosterLength(expected))), expected);
  }

  std::string NextRoster(RawPeer& peer, const std::vector<std::string>& expected) {
    return peer.ReceiveExactly(RosterLength(expected));
  }

  // A second peer seated as "2" beside `first`, seated as "1"; both have taken the new roster.
  RawPeer SeatSecond(RawPeer& first) {
    RawPeer second = Connect();
    second.Send(Msg(kRegister, "2"));
    NextRoster(first, {"1", "2"});
    NextRoster(second, {"1", "2"});
    return second;
  }

  // Presses `keys` and polls until exactly `expected` answers a poll. Hotkeys and polls reach
  // the server in no fixed order, so this keeps polling until the new mode shows; once one poll
  // gets exactly one reply, no earlier reply is still on its way. The polls go on while the key
  // is pressed, as a screen's do: a press can take longer than the server waits for a silent seat.
  bool PressAndPoll(const HotKey& keys, RawPeer& peer, const std::string& seat, const std::string& expected) {
    std::atomic<bool> done{false};
    bool pressed = false;
    std::thread press([&] {
      pressed = Press(keys);
      done = true;
    });
    const bool answered = testsupport::WaitUntil(
        [&] {
          const bool after_press = done;
          peer.Send(Msg(kPoll, seat));
          return peer.Receive(300ms, 100ms) == expected && after_press;
        },
        60s, 0ms);
    press.join();
    EXPECT_TRUE(pressed);
    return answered;
  }

  // Where a click lands inside the window, from its client area's top-left corner.
  QPoint InWindow(int x, int y) { return servertest::InServerWindow(display_->display(), x, y); }

  static std::string Splash(char seat) { return kPoll + seat + std::string("\x0A\0", 2); }
  static std::string Empty(char seat) { return kPoll + seat + std::string("\x0B\0", 2); }

  static testsupport::Xvfb* display_;
  testsupport::TempDir dir_;
  std::vector<std::string> command_;
  std::unique_ptr<testsupport::ChildProcess> server_;
};

testsupport::Xvfb* ServerProgram::display_ = nullptr;

TEST_F(ServerProgram, ListensFromTheStartAndAnswersNothingBeforeAHotkey) {
  StartServer();
  RawPeer a = Connect();
  Register(a, "2", {"2"});
  // No display mode yet: the poll gets no answer, so the next thing to arrive is the roster of
  // the seat registered after it.
  a.Send(Msg(kPoll, "2"));
  RawPeer b = Connect();
  b.Send(Msg(kRegister, "3"));
  EXPECT_EQ(RosterSeats(NextRoster(a, {"2", "3"})), (std::vector<std::string>{"2", "3"}));
}

TEST_F(ServerProgram, ClearingHotkeyBringsSplashRepliesToAnyPoll) {
  StartServer();
  RawPeer registered = Connect();
  Register(registered, "4", {"4"});
  EXPECT_TRUE(PressAndPoll(kClearKeys, registered, "4", Splash('4')));

  RawPeer stranger = Connect();  // never registered
  stranger.Send(Msg(kPoll, "9"));
  EXPECT_EQ(stranger.ReceiveExactly(19), Splash('9'));
}

TEST_F(ServerProgram, LoadingHotkeyAnswersEachSeatFromItsLineOfTheFirstResultFile) {
  WriteResults("Unit1\tU1\t10\r\nUnit2\t\tU2\t20\r\nonly\ttwo\r\n");
  StartServer();
  RawPeer two = Connect();
  Register(two, "2", {"2"});
  EXPECT_TRUE(PressAndPoll(kLoadKeys, two, "2", kPoll + "2\x0FU2,20"));

  RawPeer three = Connect();
  three.Send(Msg(kRegister, "3"));
  NextRoster(two, {"2", "3"});
  NextRoster(three, {"2", "3"});
  three.Send(Msg(kPoll, "3"));
  EXPECT_EQ(three.ReceiveExactly(19), Empty('3'));  // two fields only

  RawPeer five = Connect();
  five.Send(Msg(kRegister, "5"));
  NextRoster(five, {"2", "3", "5"});
  five.Send(Msg(kPoll, "5"));
  EXPECT_EQ(five.ReceiveExactly(19), Empty('5'));  // beyond the last line

  // Back to splash mode, and the table is gone.
  EXPECT_TRUE(PressAndPoll(kClearKeys, two, "2", Splash('2')));
}

TEST_F(ServerProgram, RadioButtonsChooseTheNameAndTheResultFile) {
  WriteResults("Unit1\tU1\t10\n");
  WriteResults("Other1\tO1\t30\n", "scoreboard-result2.txt");
  StartServer();
  // Found before a seat is held: the window can be slow to come up.
  const QPoint score_only = InWindow(2 + 111 + 8, 329 + 14 + 8);
  const QPoint second_file = InWindow(2 + 111 + 8, 365 + 14 + 8);
  RawPeer one = Connect();
  Register(one, "1", {"1"});
  EXPECT_TRUE(PressAndPoll(kLoadKeys, one, "1", kPoll + "1\x0FU1,10"));

  // The choice is read at every poll: the score alone, with no new press.
  ASSERT_TRUE(testsupport::ClickAt(display_->display(), score_only.x(), score_only.y()));
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] {
        one.Send(Msg(kPoll, "1"));
        return one.Receive(300ms, 100ms) == kPoll + "1\x0F-1,10";
      },
      30s));
  // The second file is taken at the next press of the loading hotkey.
  ASSERT_TRUE(testsupport::ClickAt(display_->display(), second_file.x(), second_file.y()));
  EXPECT_TRUE(PressAndPoll(kLoadKeys, one, "1", kPoll + "1\x0F-1,30"));
}

TEST_F(ServerProgram, Utf8ResultFileReachesTheScreensAsGbk) {
  // "单位一\t简称一\t99" in UTF-8 with its byte-order mark.
  WriteResults(
      "\xEF\xBB\xBF\xE5\x8D\x95\xE4\xBD\x8D\xE4\xB8\x80\t\xE7\xAE\x80\xE7\xA7\xB0\xE4\xB8\x80\t99\n");
  StartServer();
  RawPeer one = Connect();
  Register(one, "1", {"1"});
  EXPECT_TRUE(PressAndPoll(kLoadKeys, one, "1", kPoll + "1\x0F\xBC\xF2\xB3\xC6\xD2\xBB,99"));
}

TEST_F(ServerProgram, MissingOrBinaryResultFileLeavesTheTableEmpty) {
  StartServer();
  RawPeer one = Connect();
  Register(one, "1", {"1"});
  EXPECT_TRUE(PressAndPoll(kLoadKeys, one, "1", Empty('1')));

  WriteResults("A\tB\t7\n");  // read afresh at every press
  EXPECT_TRUE(PressAndPoll(kLoadKeys, one, "1",
                           kPoll + "1\x0F"
                                   "B,7"));

  WriteResults(std::string("\0\x01\x02\tA\tB\tC\n", 11));
  EXPECT_TRUE(PressAndPoll(kLoadKeys, one, "1", Empty('1')));
  EXPECT_TRUE(server_->Running());
}

TEST_F(ServerProgram, LeaveRemovesOnlyTheSeatOfTheSameConnection) {
  StartServer();
  RawPeer a = Connect();
  Register(a, "1", {"1"});
  RawPeer b = SeatSecond(a);

  b.Send(Msg(kLeave, "1"));  // not b's seat: nothing removed, a roster all the same
  EXPECT_EQ(RosterSeats(NextRoster(a, {"1", "2"})), (std::vector<std::string>{"1", "2"}));
  NextRoster(b, {"1", "2"});

  a.Send(Msg(kLeave, "1"));
  EXPECT_EQ(RosterSeats(NextRoster(b, {"2"})), (std::vector<std::string>{"2"}));
}

TEST_F(ServerProgram, BadSeatTextsAreRejected) {
  StartServer();
  RawPeer a = Connect();
  Register(a, "1", {"1"});

  RawPeer empty = Connect();
  empty.Send(Msg(kRegister, ""));  // does not convert: a roster, and the connection stays
  EXPECT_EQ(RosterSeats(NextRoster(a, {"1"})), (std::vector<std::string>{"1"}));
  Register(empty, " 3", {"1", " 3"});  // a leading space is kept
  NextRoster(a, {"1", " 3"});

  RawPeer six = Connect();
  six.Send(Msg(kRegister, "6"));
  EXPECT_EQ(RosterSeats(NextRoster(a, {"1", " 3"})), (std::vector<std::string>{"1", " 3"}));
  EXPECT_TRUE(six.WaitClosed(10s));

  RawPeer trailing = Connect();
  trailing.Send(Msg(kRegister, "3 "));
  EXPECT_EQ(RosterSeats(NextRoster(a, {"1", " 3"})), (std::vector<std::string>{"1", " 3"}));

  RawPeer too_long = Connect();  // longer than a seat record holds: ignored altogether
  too_long.Send(Msg(kRegister, std::string(300, ' ') + "2"));
  too_long.Send(Msg(kRegister, "4"));
  EXPECT_EQ(RosterSeats(NextRoster(a, {"1", " 3", "4"})), (std::vector<std::string>{"1", " 3", "4"}));
}

TEST_F(ServerProgram, ClosedConnectionTakesEveryOneOfItsSeats) {
  StartServer();
  RawPeer keeper = Connect();
  Register(keeper, "1", {"1"});
  {
    RawPeer twice = Connect();
    twice.Send(Msg(kRegister, "2"));
    NextRoster(keeper, {"1", "2"});
    twice.Send(Msg(kRegister, "2"));
    NextRoster(keeper, {"1", "2", "2"});
  }
  EXPECT_EQ(RosterSeats(NextRoster(keeper, {"1"})), (std::vector<std::string>{"1"}));
}

TEST_F(ServerProgram, SeveralMessagesInOneReadAreEachHandled) {
  StartServer();
  RawPeer a = Connect();
  a.Send(Msg(kRegister, "1") + Msg(kRegister, "2"));
  EXPECT_EQ(RosterSeats(NextRoster(a, {"1"})), (std::vector<std::string>{"1"}));
  EXPECT_EQ(RosterSeats(NextRoster(a, {"1", "2"})), (std::vector<std::string>{"1", "2"}));
  NextRoster(a, {"1", "2"});

  // A message cut over two sends waits for its end.
  const std::string leave = Msg(kLeave, "2");
  a.Send(leave.substr(0, 10));
  a.Send(leave.substr(10));
  EXPECT_EQ(RosterSeats(NextRoster(a, {"1"})), (std::vector<std::string>{"1"}));
}

TEST_F(ServerProgram, GarbageNeverStopsTheServer) {
  StartServer();
  RawPeer noise = Connect();
  std::string junk;
  for (int i = 0; i < 20000; ++i) junk += static_cast<char>((i * 7919) % 251 + 1);
  noise.Send(junk);
  noise.Send(kRegister + std::string(5000, '7'));  // a message that never ends: dropped
  EXPECT_TRUE(noise.WaitClosed(10s));

  RawPeer a = Connect();
  Register(a, "5", {"5"});
  EXPECT_TRUE(server_->Running());
}

TEST_F(ServerProgram, APeerThatRegistersWithoutEndIsDropped) {
  StartServer();
  RawPeer keeper = Connect();
  Register(keeper, "1", {"1"});
  testsupport::SeatPolls polls(keeper, Msg(kPoll, "1"));  // unanswered: no hotkey yet
  RawPeer flood = Connect();
  std::string registers;
  for (int i = 0; i < 200; ++i) registers += Msg(kRegister, "2");
  flood.Send(registers);
  EXPECT_TRUE(flood.WaitClosed(20s));
  // The flood's seats went with it: the next roster lists the keeper and the newcomer only.
  RawPeer newcomer = Connect();
  newcomer.Send(Msg(kRegister, "3"));
  EXPECT_EQ(RosterSeats(newcomer.ReceiveExactly(RosterLength({"1", "3"}), 10s)),
            (std::vector<std::string>{"1", "3"}));
}

TEST_F(ServerProgram, SecondInstanceEndsAtOnceAndTheFirstKeepsServing) {
  StartServer();
  RawPeer a = Connect();
  Register(a, "1", {"1"});
  // No hotkey yet, so the polls that keep the seat while the second instance starts go unanswered.
  std::optional<testsupport::SeatPolls> polls(std::in_place, a, Msg(kPoll, "1"));
  testsupport::ChildProcess second(Command(), Environment(), dir_.path(), dir_ / "second.log");
  EXPECT_EQ(second.Wait(30s), 0);
  EXPECT_TRUE(server_->Running());
  polls.reset();
  a.Send(Msg(kRegister, "2"));
  NextRoster(a, {"1", "2"});
}

TEST_F(ServerProgram, StopDropsEveryoneAndARestartAnswersNothingUntilAHotkey) {
  StartServer();
  const QPoint button = InWindow(1 + 10 + 32, 328 + 78 + 12);
  RawPeer a = Connect();
  Register(a, "1", {"1"});
  EXPECT_TRUE(PressAndPoll(kClearKeys, a, "1", Splash('1')));

  ASSERT_TRUE(testsupport::ClickAt(display_->display(), button.x(), button.y()));
  EXPECT_TRUE(a.WaitClosed(10s));

  // Elsewhere on the button: a move to where the pointer already is never completes.
  ASSERT_TRUE(testsupport::ClickAt(display_->display(), button.x() + 8, button.y() + 2));
  RawPeer b = Connect();
  Register(b, "1", {"1"});
  b.Send(Msg(kPoll, "1"));  // the mode went with the stop: no answer before the next roster
  RawPeer c = Connect();
  c.Send(Msg(kRegister, "2"));
  EXPECT_EQ(RosterSeats(NextRoster(b, {"1", "2"})), (std::vector<std::string>{"1", "2"}));
}

TEST_F(ServerProgram, HotkeysSendEverySeatAtOnceWhatItsNextPollWouldGet) {
  WriteResults("P1\tQ1\t10\nP2\tQ2\t20\n");
  StartServer();
  RawPeer one = Connect();
  Register(one, "1", {"1"});
  RawPeer two = SeatSecond(one);
  RawPeer hex = Connect();  // seat 4, named in hexadecimal: its polls are never answered by seat
  hex.Send(Msg(kRegister, "$4"));
  for (RawPeer* peer : {&one, &two, &hex}) NextRoster(*peer, {"1", "2", "$4"});
  RawPeer seatless = Connect();
  // Alive through the presses, with nothing answered in between.
  testsupport::SeatPolls alive[] = {
      {one, kSignOfLife}, {two, kSignOfLife}, {hex, kSignOfLife}, {seatless, kSignOfLife}};

  ASSERT_TRUE(Press(kClearKeys));
  EXPECT_EQ(one.ReceiveExactly(19, 10s), Splash('1'));
  EXPECT_EQ(two.ReceiveExactly(19, 10s), Splash('2'));
  ASSERT_TRUE(Press(kLoadKeys));
  EXPECT_EQ(one.ReceiveExactly(23, 10s), kPoll + "1\x0FQ1,10");
  EXPECT_EQ(two.ReceiveExactly(23, 10s), kPoll + "2\x0FQ2,20");
  EXPECT_EQ(hex.Receive(300ms), "");
  EXPECT_EQ(seatless.Receive(300ms), "");
  // What came unasked is byte for byte what a poll gets.
  one.Send(Msg(kPoll, "1"));
  EXPECT_EQ(one.ReceiveExactly(23), kPoll + "1\x0FQ1,10");

  // An edited result file reaches the screens at the next press, not before.
  WriteResults("P1\tQ1\t11\nP2\tQ2\t21\n");
  EXPECT_EQ(one.Receive(1s), "");
  one.Send(Msg(kPoll, "1"));
  EXPECT_EQ(one.ReceiveExactly(23), kPoll + "1\x0FQ1,10");
  ASSERT_TRUE(Press(kLoadKeys));
  EXPECT_EQ(one.ReceiveExactly(23, 10s), kPoll + "1\x0FQ1,11");
  EXPECT_EQ(two.ReceiveExactly(23, 10s), kPoll + "2\x0FQ2,21");
  EXPECT_EQ(hex.Receive(300ms), "");
  EXPECT_EQ(seatless.Receive(300ms), "");
}

TEST_F(ServerProgram, TheIdentifyHotkeyShowsEverySeatItsNumberThenItsNormalAnswer) {
  WriteResults("P1\tQ1\t10\nP2\tQ2\t20\n");
  StartServer();
  RawPeer one = Connect();
  Register(one, "1", {"1"});
  RawPeer two = SeatSecond(one);
  // Alive through the presses, with nothing answered in between.
  testsupport::SeatPolls alive[] = {{one, kSignOfLife}, {two, kSignOfLife}};
  ASSERT_TRUE(Press(servertest::kLoadKeys));
  EXPECT_EQ(one.ReceiveExactly(23, 10s), kPoll + "1\x0FQ1,10");
  EXPECT_EQ(two.ReceiveExactly(23, 10s), kPoll + "2\x0FQ2,20");

  // "1号屏" and "2号屏" in GBK, as a score alone.
  const std::string identify_one = kPoll + "1\x0F-1,1\xBA\xC5\xC6\xC1";
  const std::string identify_two = kPoll + "2\x0F-1,2\xBA\xC5\xC6\xC1";
  // The server's five seconds start somewhere within the press, which may end after they began.
  const auto pressed = std::chrono::steady_clock::now();
  ASSERT_TRUE(Press(servertest::kIdentifyKeys));
  EXPECT_EQ(one.ReceiveExactly(identify_one.size(), 10s), identify_one);
  EXPECT_EQ(two.ReceiveExactly(identify_two.size(), 10s), identify_two);

  // Every poll in the five seconds is answered with it.
  std::this_thread::sleep_for(1s);
  one.Send(Msg(kPoll, "1"));
  EXPECT_EQ(one.ReceiveExactly(identify_one.size()), identify_one);

  // Then the normal answer comes unasked, not before the five seconds are up.
  EXPECT_EQ(one.ReceiveExactly(23, 15s), kPoll + "1\x0FQ1,10");
  EXPECT_GE(std::chrono::steady_clock::now() - pressed, 5s);
  EXPECT_EQ(two.ReceiveExactly(23, 10s), kPoll + "2\x0FQ2,20");
}

TEST_F(ServerProgram, ChangingTheNameChoiceSendsEverySeatItsNewAnswer) {
  WriteResults("Unit1\tU1\t10\n");
  StartServer();
  const QPoint unit_name = InWindow(2 + 3 + 8, 329 + 14 + 8);
  RawPeer one = Connect();
  Register(one, "1", {"1"});
  testsupport::SeatPolls alive(one, kSignOfLife);  // through the press, with nothing answered in between
  ASSERT_TRUE(Press(kLoadKeys));
  EXPECT_EQ(one.ReceiveExactly(23, 10s), kPoll + "1\x0FU1,10");
  ASSERT_TRUE(testsupport::ClickAt(display_->display(), unit_name.x(), unit_name.y()));
  EXPECT_EQ(one.ReceiveExactly(26, 10s), kPoll + "1\x0FUnit1,10");
}

TEST_F(ServerProgram, OnlyALeftDoubleClickOnTheListSendsTheRosterAgain) {
  StartServer();
  const QPoint list = InWindow(1 + 90, 23 + 150);
  RawPeer a = Connect();
  Register(a, "1", {"1"});
  ASSERT_TRUE(testsupport::DoubleClickAt(display_->display(), list.x(), list.y(), 3));
  ASSERT_TRUE(testsupport::DoubleClickAt(display_->display(), list.x(), list.y(), 2));
  ASSERT_TRUE(testsupport::DoubleClickAt(display_->display(), list.x(), list.y(), 1));
  // One roster only: the right and middle double-clicks, handled before the left one, sent none.
  EXPECT_EQ(RosterSeats(a.ReceiveExactly(RosterLength({"1"}), 10s)), (std::vector<std::string>{"1"}));
  EXPECT_EQ(a.Receive(500ms), "");
}

// Each seat's row shows its text whole: a row lower than the font's own height would cut the
// text at the top and the bottom ("2" read as "?"), and the rows' ink would run together.
TEST_F(ServerProgram, SeatRowsShowTheirTextWhole) {
  StartServer();
  RawPeer one = Connect();
  Register(one, "1", {"1"});
  RawPeer two = SeatSecond(one);
  const QPoint inside_list = InWindow(1 + 3, 23 + 1);
  // The first and last pixel line of each run of lines with ink, top down.
  std::vector<std::pair<int, int>> bands;
  ASSERT_TRUE(testsupport::WaitUntil([&] {
    const QImage shot = testsupport::Screenshot(display_->display());
    bands.clear();
    bool in_band = false;
    for (int y = 0; y < 60; ++y) {
      bool ink = false;
      for (int x = 0; x < 170 && !ink; ++x) ink = shot.pixelColor(inside_list + QPoint(x, y)).lightness() < 128;
      if (ink && !in_band) bands.push_back({y, y});
      if (ink) bands.back().second = y;
      in_band = ink;
    }
    return bands.size() >= 2;
  }, 15s)) << bands.size() << " separate rows of text: the rows run together or show nothing";
  for (int row = 0; row < 2; ++row) {
    const int height = bands[row].second - bands[row].first + 1;
    EXPECT_GE(height, 9) << "row " << row + 1 << "'s text is " << height << " pixels high";
  }
}

// A result file of a few very long lines: the window shows a part of it, and the screens' polls
// keep their answers in time while it does.
TEST_F(ServerProgram, PollsAreAnsweredInTimeAfterLoadingAFileOfHugeLines) {
  std::string file;
  for (int seat = 1; seat <= 5; ++seat) {
    const std::string n = std::to_string(seat);
    const std::string fields = "Unit" + n + "\tU" + n + "\t" + n + "0\t";
    file += fields + std::string(100000 - fields.size() - 2, 'x') + "\r\n";
  }
  WriteResults(file);
  StartServer();
  RawPeer peer = Connect();
  Register(peer, "2", {"2"});
  ASSERT_TRUE(PressAndPoll(kClearKeys, peer, "2", Splash('2')));

  // A press takes its time under Wine: the polls go on meanwhile, as a screen's do, and each
  // must be answered, before the load, while it happens and after it.
  std::thread press([this] { Press(kLoadKeys); });
  const std::string answer = kPoll + "2\x0FU2,20";
  int answered_after_load = 0;
  const auto give_up = std::chrono::steady_clock::now() + 30s;
  while (answered_after_load < 10 && std::chrono::steady_clock::now() < give_up) {
    peer.Send(Msg(kPoll, "2"));
    const std::string got = peer.Receive(500ms, 50ms);
    if (got.empty()) {
      ADD_FAILURE() << "a poll went unanswered for 500 ms, " << answered_after_load
                    << " answered from the loaded table before it";
      break;
    }
    if (got.ends_with(answer)) ++answered_after_load;
    std::this_thread::sleep_for(100ms);
  }
  press.join();
  EXPECT_EQ(answered_after_load, 10);
}

// The command line is answered before any display is needed.
struct CommandLineCase {
  std::vector<std::string> args;
  std::string display;  // empty: DISPLAY unset
  int exit_code;
  std::string output_part;
};

TEST(ServerCommandLine, AnsweredWithoutADisplay) {
  if (WindowsProgram() != nullptr) GTEST_SKIP() << "the Linux program's command line";
  const CommandLineCase cases[] = {
      {{"--help"}, "", 0, "用法：scoreboard-server"},
      {{"--version"}, "", 0, "scoreboard-server 1."},
      {{"--bogus"}, "", 2, "不认识的参数：--bogus\n\n用法：scoreboard-server"},
      {{"--web-port", "70000"}, "", 2, "--web-port 只能是 1 到 65535 的端口号，不能是“70000”"},
      {{"--web=yes"}, ":97", 2, "--web 只能是 on 或 off，不能是“yes”"},
      {{"--web"}, ":97", 2, "--web 后面缺少 on 或 off"},
      {{}, "", 1, "scoreboard-server: 没有显示器（DISPLAY 未设置）"},
      {{}, ":97", 1, "scoreboard-server: 无法打开显示器 :97"},
  };
  for (const CommandLineCase& c : cases) {
    testsupport::TempDir dir;
    std::vector<std::string> argv{SCOREBOARD_SERVER_BINARY};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    testsupport::ChildProcess program(argv,
                                      {{"DISPLAY", c.display.empty() ? testsupport::kUnset : c.display},
                                       {"QT_QPA_PLATFORM", testsupport::kUnset}},
                                      dir.path(), dir / "out.log");
    EXPECT_EQ(program.Wait(10s), c.exit_code) << testing::PrintToString(c.args);
    const std::string output = testsupport::ReadFile(dir / "out.log");
    EXPECT_NE(output.find(c.output_part), std::string::npos) << output;
    if (c.exit_code == 1) {
      EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    }
  }
}

// The day of the event: a server killed in the middle comes back where it was, with no key pressed.
TEST_F(ServerProgram, ARestartShowsTheUnitNamesOfTheSecondFileAgainWithNoKeyPressed) {
  WriteResults("Unit1\tU1\t10\n");
  WriteResults("Other1\tO1\t30\nOther2\tO2\t40\n", "scoreboard-result2.txt");
  StartServer();
  {
    const QPoint unit_name = InWindow(2 + 3 + 8, 329 + 14 + 8);
    const QPoint second_file = InWindow(2 + 111 + 8, 365 + 14 + 8);
    RawPeer one = Connect();
    Register(one, "1", {"1"});
    ASSERT_TRUE(testsupport::ClickAt(display_->display(), unit_name.x(), unit_name.y()));
    ASSERT_TRUE(testsupport::ClickAt(display_->display(), second_file.x(), second_file.y()));
    EXPECT_TRUE(PressAndPoll(kLoadKeys, one, "1", kPoll + "1\x0FOther1,30"));
  }
  server_->Stop();
  ASSERT_TRUE(testsupport::WaitUntil([] { return !RawPeer().Connect(kPort, 0ms); }, 30s));

  StartServer();
  RawPeer two = Connect();
  Register(two, "2", {"2"});
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] {
        two.Send(Msg(kPoll, "2"));
        return two.Receive(300ms, 100ms) == kPoll + "2\x0FOther2,40";
      },
      30s, 0ms));
}

// A port another program holds is tried again until it is free, with no click.
TEST_F(ServerProgram, ATakenPortIsTriedAgainUntilItIsFree) {
  // Close-on-exec: the server started below must not inherit the port it waits for.
  const int holder = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(holder, 0);
  // Past the earlier tests' connections still waiting on the port; the listen still holds it.
  const int reuse = 1;
  ::setsockopt(holder, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(kPort);
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  ASSERT_EQ(::bind(holder, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(holder, 1), 0);
  StartServer();
  std::this_thread::sleep_for(3s);
  ASSERT_TRUE(server_->Running());
  ::close(holder);
  RawPeer one = Connect();
  Register(one, "1", {"1"});
}

// "退出" with a screen connected asks first, and the screen goes on being served meanwhile;
// with no screen it closes at once.
TEST_F(ServerProgram, ClosingWithAScreenConnectedAsksFirst) {
  StartServer();
  const QPoint close_button = InWindow(1 + 108 + 32, 328 + 78 + 12);
  RawPeer one = Connect();
  Register(one, "1", {"1"});
  EXPECT_TRUE(PressAndPoll(kClearKeys, one, "1", Splash('1')));
  ASSERT_TRUE(testsupport::ClickAt(display_->display(), close_button.x(), close_button.y()));
  // The question comes in a box with the window's title.
  const auto windows = [this] {
    return testsupport::WindowCount(display_->display(), servertest::kWindowTitle);
  };
  ASSERT_TRUE(testsupport::WaitUntil([&] { return windows() == 2; }, 30s));
  EXPECT_TRUE(server_->Running());
  one.Send(Msg(kPoll, "1"));
  EXPECT_EQ(one.Receive(3s, 100ms), Splash('1'));
  // The question's default answer keeps the server.
  ASSERT_TRUE(testsupport::PressKeys(display_->display(), "Return"));
  ASSERT_TRUE(testsupport::WaitUntil([&] { return windows() == 1; }, 30s));
  EXPECT_TRUE(server_->Running());

  one.Close();
  std::this_thread::sleep_for(2s);  // the seat leaves with its connection
  ASSERT_TRUE(testsupport::ClickAt(display_->display(), close_button.x() + 4, close_button.y() + 2));
  EXPECT_TRUE(testsupport::WaitUntil([&] { return !server_->Running(); }, 30s));
}

}  // namespace
