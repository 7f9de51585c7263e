// The server session driven as a window drives it, through a recording front end: what it asks of
// the sockets, the hotkeys and the controls, in order, for each event.
#include "server_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "message_bytes.h"
#include "result_file.h"
#include "result_table_excerpt.h"

namespace server {
namespace {

using namespace std::chrono_literals;
namespace bytes = testsupport::bytes;

std::string Gbk(const std::string& utf8) {
  return Utf8ToGbk(utf8);
}

// Writes down, in order, what the session asked; keeps the captions and choices it set.
class RecordingFrontEnd : public ServerView, public ServerSockets, public ServerHotKeys {
 public:
  void SetCaptions(const ServerCaptions& c) override { captions = c; }
  void SelectChoices(ResultTextChoice text, ResultFileChoice file) override {
    selected_text = text;
    selected_file = file;
  }
  void SetListenCaption(const std::string& text) override { log.push_back("caption " + text); }
  void ShowStatus(const std::string& text) override { log.push_back("status " + text); }
  void ShowListening(bool listening) override { log.push_back(listening ? "tray turns" : "tray still"); }
  void ShowSeatLines(const std::vector<std::string>& lines) override {
    std::string shown = "seats";
    for (const std::string& line : lines) shown += " [" + line + "]";
    log.push_back(shown);
  }
  void ShowResultTable(const std::string& text) override {
    table = text;
    log.push_back("table");
  }

  bool Listen(std::uint16_t port, int backlog) override {
    log.push_back("listen " + std::to_string(port) + " " + std::to_string(backlog));
    return port_free;
  }
  void StopListening() override { log.push_back("stop listening"); }
  void Send(ConnectionId id, std::string_view data) override { sent.emplace_back(id, std::string(data)); }
  void Drop(ConnectionId id) override { log.push_back("drop " + std::to_string(id)); }

  platform::HotKeyAtom RegisterHotKey(const std::string& shortcut_text, const std::string& name) override {
    hotkeys.push_back(shortcut_text + " as " + name);
    return static_cast<platform::HotKeyAtom>(100 + hotkeys.size());
  }
  void UnregisterHotKey(platform::HotKeyAtom atom) override { log.push_back("unregister " + std::to_string(atom)); }

  // What was logged and sent since the last look.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
  std::vector<std::pair<ConnectionId, std::string>> TakeSent() { return std::exchange(sent, {}); }

  ServerCaptions captions;
  ResultTextChoice selected_text = ResultTextChoice::UnitName;
  ResultFileChoice selected_file = ResultFileChoice::Second;
  std::vector<std::string> hotkeys;
  std::vector<std::string> log;
  std::vector<std::pair<ConnectionId, std::string>> sent;
  std::string table;
  bool port_free = true;
};

// The atoms the recording front end hands out, in the order the session registers its hotkeys.
constexpr platform::HotKeyAtom kSplashAtom = 101;
constexpr platform::HotKeyAtom kResultsAtom = 102;

class TempFolder {
 public:
  TempFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("server_session_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  std::string Folder() const { return path_.string() + "/"; }
  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(path_ / name, std::ios::binary) << content;
  }

 private:
  std::filesystem::path path_;
};

class ServerSessionTest : public ::testing::Test {
 protected:
  ServerSessionTest() : session_(front_, front_, front_, folder_.Folder(), [this] { return now_; }) {}

  // A started session, listening, with what that asked forgotten.
  void StartListening() {
    session_.Start();
    session_.FirstShown();
    front_.TakeLog();
  }

  // A connection `id` that took seat `seat`; the rosters it caused are forgotten.
  void Seat(ConnectionId id, char seat) {
    session_.Accepted(id);
    session_.Received(id, bytes::Register(seat));
    front_.TakeLog();
    front_.TakeSent();
  }

  TempFolder folder_;
  RecordingFrontEnd front_;
  Clock::time_point now_{};
  ServerSession session_;
};

TEST_F(ServerSessionTest, StartSetsTheTextsChoicesPortAndTheThreeHotkeys) {
  session_.Start();
  EXPECT_EQ(front_.captions.window_title, Gbk("比分服务"));
  EXPECT_EQ(front_.captions.listen_button, Gbk("启动"));
  EXPECT_EQ(front_.captions.close_button, Gbk("退出"));
  EXPECT_EQ(front_.captions.control_room_window_title, Gbk("显示屏总控"));
  EXPECT_EQ(front_.selected_text, ResultTextChoice::SecondName);
  EXPECT_EQ(front_.selected_file, ResultFileChoice::First);
  EXPECT_EQ(front_.hotkeys, (std::vector<std::string>{"Ctrl+Shift+Alt+S as ScoreboardClearKey",
                                                      "Ctrl+Shift+Alt+R as ScoreboardResultKey",
                                                      "Ctrl+Shift+Alt+I as ScoreboardIdentifyKey"}));
  EXPECT_EQ(session_.port(), 6688);
  EXPECT_TRUE(front_.TakeLog().empty());  // nothing listens before the window is shown

  session_.End();
  EXPECT_EQ(front_.TakeLog(),
            (std::vector<std::string>{"unregister 101", "unregister 102", "unregister 103"}));
  session_.End();
  EXPECT_TRUE(front_.TakeLog().empty());
}

TEST_F(ServerSessionTest, TheListenButtonTurnsListeningOnAndOff) {
  session_.Start();
  const std::vector<std::string> on{"listen 6688 5", "status " + Gbk("正在监听端口"), "caption " + Gbk("停止"),
                                    "tray turns"};
  const std::vector<std::string> off{"stop listening", "table", "status " + Gbk("服务已停止监听"),
                                     "caption " + Gbk("启动"), "tray still"};
  session_.FirstShown();
  EXPECT_EQ(front_.TakeLog(), on);
  EXPECT_TRUE(session_.listening());
  session_.ListenButtonClicked();
  EXPECT_EQ(front_.TakeLog(), off);
  EXPECT_FALSE(session_.listening());
  session_.ListenButtonClicked();
  EXPECT_EQ(front_.TakeLog(), on);
}

TEST_F(ServerSessionTest, APortThatIsTakenChangesNothingAndALaterClickTriesAgain) {
  session_.Start();
  front_.port_free = false;
  session_.FirstShown();
  EXPECT_EQ(front_.TakeLog(), (std::vector<std::string>{"listen 6688 5"}));
  EXPECT_FALSE(session_.listening());
  front_.port_free = true;
  session_.ListenButtonClicked();
  EXPECT_EQ(front_.TakeLog().front(), "listen 6688 5");
  EXPECT_TRUE(session_.listening());
}

TEST_F(ServerSessionTest, StoppingDropsEveryConnectionAndForgetsModeAndTable) {
  folder_.Write("scoreboard-result1.txt", "P\tQ\tR\nP2\tQ2\tR2\n");
  StartListening();
  Seat(7, '2');
  session_.HotKeyPressed(kResultsAtom);
  EXPECT_EQ(front_.table, "P\tQ\tR\nP2\tQ2\tR2");
  front_.TakeLog();
  front_.TakeSent();

  session_.ListenButtonClicked();
  const std::vector<std::string> log = front_.TakeLog();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], "stop listening");
  EXPECT_EQ(log[1], "drop 7");
  EXPECT_EQ(log[2], "seats");
  EXPECT_EQ(front_.table, "");
  EXPECT_EQ(session_.core().mode(), DisplayMode::None);
  EXPECT_EQ(session_.core().result_table().LineCount(), 0u);
}

TEST_F(ServerSessionTest, ClosingStopsAListeningServerWithoutShowingIt) {
  StartListening();
  Seat(7, '1');
  session_.Close();
  EXPECT_EQ(front_.TakeLog(), (std::vector<std::string>{"stop listening", "drop 7", "seats"}));
  EXPECT_FALSE(session_.listening());
  session_.Close();
  EXPECT_TRUE(front_.TakeLog().empty());
}

// Seat 2 on connection 7, a hotkey, and what the seat is sent at once and the table shows.
struct HotKeyCase {
  const char* name;
  ResultFileChoice file;
  bool first_file_there;
  bool second_file_there;
  platform::HotKeyAtom atom;
  std::string pushed;  // empty: nothing
  std::string table;
};

class HotKeyTest : public ServerSessionTest, public ::testing::WithParamInterface<HotKeyCase> {};

TEST_P(HotKeyTest, SetsTheModeLoadsTheChosenFileAndShowsTheTable) {
  const HotKeyCase& c = GetParam();
  if (c.first_file_there) folder_.Write("scoreboard-result1.txt", "P\tQ\tR\r\nA\tB\tC\r\n");
  if (c.second_file_there) folder_.Write("scoreboard-result2.txt", "X\tY\tZ\nX2\tY2\tZ2\n");
  StartListening();
  Seat(7, '2');
  session_.FileChoiceClicked(c.file);
  session_.HotKeyPressed(c.atom);
  const auto sent = front_.TakeSent();
  if (c.pushed.empty()) {
    EXPECT_TRUE(sent.empty());
  } else {
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::make_pair(ConnectionId{7}, c.pushed));
  }
  EXPECT_EQ(front_.table, c.table);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HotKeyTest,
    ::testing::Values(
        HotKeyCase{"ClearingBringsSplash", ResultFileChoice::First, true, true, kSplashAtom,
                   bytes::SplashReply('2'), ""},
        HotKeyCase{"LoadingReadsTheFirstFile", ResultFileChoice::First, true, true, kResultsAtom,
                   bytes::ResultReply('2', "B,C"), "P\tQ\tR\nA\tB\tC"},
        HotKeyCase{"LoadingReadsTheSecondFile", ResultFileChoice::Second, true, true, kResultsAtom,
                   bytes::ResultReply('2', "Y2,Z2"), "X\tY\tZ\nX2\tY2\tZ2"},
        HotKeyCase{"AMissingFileLeavesTheTableEmpty", ResultFileChoice::Second, true, false, kResultsAtom,
                   bytes::EmptyReply('2'), ""},
        HotKeyCase{"AnotherAtomDoesNothing", ResultFileChoice::First, true, true, 999, "", ""}),
    [](const ::testing::TestParamInfo<HotKeyCase>& param_info) { return param_info.param.name; });

TEST_F(ServerSessionTest, TheFileChoiceIsReadAtTheNextLoadAndNamesThePreviewsFile) {
  folder_.Write("scoreboard-result1.txt", "P\tQ\tR\n");
  StartListening();
  EXPECT_EQ(session_.ChosenResultFilePath(), folder_.Folder() + "scoreboard-result1.txt");
  session_.HotKeyPressed(kResultsAtom);
  folder_.Write("scoreboard-result2.txt", "X\tY\tZ\n");
  session_.FileChoiceClicked(ResultFileChoice::Second);
  EXPECT_EQ(session_.ChosenResultFilePath(), folder_.Folder() + "scoreboard-result2.txt");
  EXPECT_EQ(session_.core().result_table().Line(1), "P\tQ\tR");
}

TEST_F(ServerSessionTest, ANameChoiceIsSentAtOnceAndTheChosenOneAgainChangesNothing) {
  folder_.Write("scoreboard-result1.txt", "P\tQ\tR\n");
  StartListening();
  Seat(7, '1');
  session_.HotKeyPressed(kResultsAtom);
  front_.TakeSent();
  session_.TextChoiceClicked(ResultTextChoice::SecondName);  // chosen from the start
  EXPECT_TRUE(front_.TakeSent().empty());
  session_.TextChoiceClicked(ResultTextChoice::ScoreOnly);
  EXPECT_EQ(front_.TakeSent(), (std::vector<std::pair<ConnectionId, std::string>>{
                                   {7, bytes::ResultReply('1', "-1,R")}}));
  session_.TextChoiceClicked(ResultTextChoice::ScoreOnly);
  EXPECT_TRUE(front_.TakeSent().empty());
}

TEST_F(ServerSessionTest, ConnectionsRegisterPollAndLeave) {
  StartListening();
  session_.Accepted(7);
  session_.Received(7, bytes::Register('3'));
  EXPECT_EQ(front_.TakeLog(), (std::vector<std::string>{"seats [" + Gbk("显示屏:") + "3" + Gbk(" 套接字: ") + "7]"}));
  EXPECT_EQ(front_.TakeSent(), (std::vector<std::pair<ConnectionId, std::string>>{
                                   {7, bytes::Roster({{"3", 7}}, 1)}}));

  session_.HotKeyPressed(kSplashAtom);
  front_.TakeSent();
  front_.TakeLog();
  session_.Received(7, bytes::Poll('3'));
  EXPECT_EQ(front_.TakeSent(), (std::vector<std::pair<ConnectionId, std::string>>{{7, bytes::SplashReply('3')}}));
  ASSERT_NE(session_.on_air().Of(7), nullptr);

  session_.SeatListDoubleClicked();
  EXPECT_EQ(front_.TakeSent(), (std::vector<std::pair<ConnectionId, std::string>>{
                                   {7, bytes::Roster({{"3", 7}}, 1)}}));

  session_.PeerClosed(7);
  EXPECT_EQ(front_.TakeLog(), (std::vector<std::string>{"seats"}));
  // A new connection under the same id has shown nothing yet.
  session_.Accepted(7);
  EXPECT_EQ(session_.on_air().Of(7), nullptr);
}

TEST_F(ServerSessionTest, AFailedConnectionIsDroppedAndItsSeatLeaves) {
  StartListening();
  Seat(7, '1');
  Seat(8, '2');
  session_.Failed(7);
  const std::vector<std::string> log = front_.TakeLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "drop 7");
  EXPECT_EQ(log[1], "seats [" + Gbk("显示屏:") + "2" + Gbk(" 套接字: ") + "8]");
  EXPECT_EQ(front_.TakeSent(), (std::vector<std::pair<ConnectionId, std::string>>{
                                   {8, bytes::Roster({{"2", 8}}, 1)}}));
}

TEST_F(ServerSessionTest, TheSilenceTimerDropsASeatThatStoppedPolling) {
  StartListening();
  Seat(7, '1');
  now_ += 5s;
  session_.SilenceTimerFired();
  EXPECT_TRUE(front_.TakeLog().empty());
  now_ += SilenceLimits::kSeated;
  session_.SilenceTimerFired();
  EXPECT_EQ(front_.TakeLog(), (std::vector<std::string>{"drop 7", "seats"}));
}

TEST_F(ServerSessionTest, ObserversHearOfSeatsAndScreensAfterTheFrontEnd) {
  struct Observer : SessionObserver {
    void SeatsChanged() override { heard.push_back("seats"); }
    void ScreenMayHaveChanged(ConnectionId id) override { heard.push_back("screen " + std::to_string(id)); }
    std::vector<std::string> heard;
  } observer;
  StartListening();
  session_.AddObserver(observer);
  Seat(7, '1');
  EXPECT_EQ(observer.heard, (std::vector<std::string>{"screen 7", "seats"}));
}

// The fault seen on Windows: a result file of a few very long lines must neither reach the window
// whole nor be cut in the table the polls are answered from.
TEST_F(ServerSessionTest, TheWindowShowsAnExcerptOfAHugeTableWhileTheTableStaysWhole) {
  std::string file;
  for (int i = 1; i <= 5; ++i) {
    const std::string head = "Unit" + std::to_string(i) + "\tU" + std::to_string(i) + "\t" + std::to_string(i * 10) + "\t";
    file += head + std::string(100000 - head.size(), 'x') + "\r\n";
  }
  folder_.Write("scoreboard-result1.txt", file);
  StartListening();
  Seat(7, '3');
  session_.HotKeyPressed(kResultsAtom);
  EXPECT_EQ(front_.TakeSent(), (std::vector<std::pair<ConnectionId, std::string>>{
                                   {7, bytes::ResultReply('3', "U3,30")}}));
  EXPECT_EQ(session_.core().result_table().text().size(), file.size());
  EXPECT_EQ(session_.core().result_table().LineCount(), 5u);
  EXPECT_LT(front_.table.size(), 5 * 600u);
  EXPECT_NE(front_.table.find(kCutNote), std::string::npos);
}

}  // namespace
}  // namespace server
