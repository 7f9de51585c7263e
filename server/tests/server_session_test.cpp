// The server session driven as a window drives it, through a recording front end: what it asks of
// the sockets, the hotkeys and the controls, in order, for each event.
#include "server_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fresh_folder.h"
#include "gbk_utf8.h"
#include "message_bytes.h"
#include "result_file.h"
#include "result_table_excerpt.h"
#include "session_fakes.h"

namespace server {
namespace {

using namespace std::chrono_literals;
namespace bytes = testsupport::bytes;

// Expected captions, statuses and questions are compared in GBK, because that is the form the
// session hands to its front end. The record lines the tests read back stay in UTF-8.
std::string Gbk(const std::string& utf8) {
  return platform::Utf8ToGbk(utf8);
}

// Writes down, in order, what the session asked; keeps the captions and choices it set.
class RecordingFrontEnd : public ServerView, public ServerSockets, public ServerHotKeys {
 public:
  // Captions and choices are stored, not logged. This keeps the log empty after Start, which is
  // how the start test shows that nothing listens before the window is shown.
  void SetCaptions(const ServerCaptions& c) override { captions = c; }
  // The defaults below, UnitName and Second, differ from what Start selects (SecondName and
  // First). A passing check therefore proves that the session really called this.
  void SelectChoices(ResultTextChoice text, ResultFileChoice file) override {
    selected_text = text;
    selected_file = file;
  }
  void SetListenCaption(const std::string& text) override { log.push_back("caption " + text); }
  void ShowStatus(const std::string& text) override { log.push_back("status " + text); }
  void ShowListening(bool listening) override { log.push_back(listening ? "tray turns" : "tray still"); }
  // Each line is bracketed after the word "seats", for example "seats [line]". When the last seat
  // leaves, the entry is just "seats", and several tests expect exactly that.
  void ShowSeatLines(const std::vector<std::string>& lines) override {
    std::string shown = "seats";
    for (const std::string& line : lines) shown += " [" + line + "]";
    log.push_back(shown);
  }
  // Only the word "table" goes into the log, so log comparisons do not depend on the table's text.
  // The text itself is kept in `table` and checked there.
  void ShowResultTable(const std::string& text) override {
    table = text;
    log.push_back("table");
  }
  // Records every question asked and answers with `answer`, which is true unless a case sets it
  // otherwise. This lets the close tests check both what was asked and what follows from the
  // reply.
  bool Confirm(const std::string& question) override {
    questions.push_back(question);
    return answer;
  }

  // Logged with its backlog, for example "listen 6688 5". It succeeds only while `port_free`
  // holds, so a test can make the port look taken and later free it.
  bool Listen(std::uint16_t port, int backlog) override {
    log.push_back("listen " + std::to_string(port) + " " + std::to_string(backlog));
    return port_free;
  }
  void StopListening() override { log.push_back("stop listening"); }
  // Sent bytes go to `sent`, not to the log, so tests take what was shown and what was sent
  // separately with TakeLog and TakeSent.
  void Send(ConnectionId id, std::string_view data) override { sent.emplace_back(id, std::string(data)); }
  void Drop(ConnectionId id) override { log.push_back("drop " + std::to_string(id)); }
  std::string PeerAddress(ConnectionId id) const override { return "10.0.0." + std::to_string(id) + ":5000"; }
  // ListeningStatus and StoppedStatus list these two addresses in this order, joined by "、".
  std::vector<std::string> LocalAddresses() const override { return {"192.168.1.10", "10.0.0.2"}; }

  // The atom is 100 plus the number of registrations so far, counted after the push. The session's
  // three hotkeys therefore get 101, 102 and 103 in order. Registration fails only for the
  // shortcut text named in `taken_hotkey`.
  HotKeyRegistration RegisterHotKey(const std::string& shortcut_text, const std::string& name) override {
    hotkeys.push_back(shortcut_text + " as " + name);
    return {static_cast<platform::HotKeyAtom>(100 + hotkeys.size()), shortcut_text != taken_hotkey};
  }
  // Logged with the atom number, so End's log shows which hotkeys were released and in what order.
  void UnregisterHotKey(platform::HotKeyAtom atom) override { log.push_back("unregister " + std::to_string(atom)); }

  // What was logged and sent since the last look.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
  // Returns what was sent and empties the buffer in one step, so each look sees only what the last
  // event caused.
  std::vector<std::pair<ConnectionId, std::string>> TakeSent() { return std::exchange(sent, {}); }

  ServerCaptions captions;
  ResultTextChoice selected_text = ResultTextChoice::UnitName;
  ResultFileChoice selected_file = ResultFileChoice::Second;
  std::vector<std::string> hotkeys;
  std::vector<std::string> log;
  std::vector<std::pair<ConnectionId, std::string>> sent;
  std::string table;
  // Cleared by tests to make Listen fail, which makes the session fall back to retrying on its
  // timer.
  bool port_free = true;
  std::string taken_hotkey;  // held by another program
  std::vector<std::string> questions;
  // What Confirm returns; the close cases set it before calling MayClose.
  bool answer = true;
};

// What a settings file would keep, in memory.
class KeptChoices : public ResumeStore {
 public:
  // Stands in for a settings file: Load hands back whatever a test put in `point`.
  ResumePoint Load() const override { return point; }
  // When not writable, it reports failure and leaves both `point` and `saves` as they were.
  // Otherwise it stores the point and counts the save, so tests can show that a repeated choice or
  // a resume writes nothing.
  bool Save(const ResumePoint& saved) override {
    if (!writable) return false;
    point = saved;
    ++saves;
    return true;
  }
  ResumePoint point;
  bool writable = true;
  int saves = 0;
};

// The status line while listening, with the recording front end's addresses.
std::string ListeningStatus() {
  // Built from the recording front end's two LocalAddresses, so it has to change if those change.
  return Gbk("正在监听端口 6688；本机地址 192.168.1.10、10.0.0.2");
}
// The status shown after the listen button stops the server; it lists the same two addresses.
std::string StoppedStatus() {
  return Gbk("服务已停止监听；本机地址 192.168.1.10、10.0.0.2");
}

// The atoms the recording front end hands out, in the order the session registers its hotkeys.
constexpr platform::HotKeyAtom kSplashAtom = 101;
// The second registration, Ctrl+Shift+Alt+R, gets 102; the third, the identify hotkey, gets 103.
constexpr platform::HotKeyAtom kResultsAtom = 102;

class TempFolder {
 public:
  // The trailing slash is part of the folder the session is given. ChosenResultFilePath is
  // expected to be this folder followed by the bare file name.
  std::string Folder() const { return folder_.path().string() + "/"; }
  // Written in binary so that "\r\n" line ends and byte-order marks reach the file exactly as
  // given.
  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(folder_.path() / name, std::ios::binary) << content;
  }

 private:
  testsupport::FreshFolder folder_{"server_session_test_"};
};

class ServerSessionTest : public ::testing::Test {
 protected:
  // The same front end serves as view, sockets and hotkeys. The clock lambda returns `now_`, so
  // tests move time by adding to `now_` and then calling SilenceTimerFired.
  ServerSessionTest() : session_(front_, front_, front_, folder_.Folder(), [this] { return now_; }) {}

  // A started session, listening, with what that asked forgotten.
  void StartListening() {
    // Start alone does not listen; FirstShown is what starts listening, so both are needed before
    // any connection can be seated.
    session_.Start();
    session_.FirstShown();
    front_.TakeLog();
  }

  // A connection `id` that took seat `seat`; the rosters it caused are forgotten.
  void Seat(ConnectionId id, char seat) {
    // A connection must be accepted before its register message is received; the register is what
    // produces the roster and the seat lines that are then forgotten.
    session_.Accepted(id);
    session_.Received(id, bytes::Register(seat));
    front_.TakeLog();
    front_.TakeSent();
  }

  TempFolder folder_;
  RecordingFrontEnd front_;
  Clock::time_point now_{};
  // Declared after `folder_`, `front_` and `now_` so that all three exist when the constructor
  // passes them in. Moving this member up would hand the session unbuilt objects.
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

  // End releases the hotkeys in registration order. The second End logs nothing, so a repeated End
  // does no further work.
  session_.End();
  EXPECT_EQ(front_.TakeLog(),
            (std::vector<std::string>{"unregister 101", "unregister 102", "unregister 103"}));
  session_.End();
  EXPECT_TRUE(front_.TakeLog().empty());
}

TEST_F(ServerSessionTest, TheListenButtonTurnsListeningOnAndOff) {
  session_.Start();
  // Listening logs four steps, in order: the listen itself with backlog 5, the status line, the
  // button caption "停止", and the tray's turning.
  const std::vector<std::string> on{"listen 6688 5", "status " + ListeningStatus(), "caption " + Gbk("停止"),
                                    "tray turns"};
  // Stopping also shows an empty table, because the loaded table is forgotten along with the mode.
  const std::vector<std::string> off{"stop listening", "table", "status " + StoppedStatus(),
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

TEST_F(ServerSessionTest, APortThatIsTakenIsSaidAndTriedAgainEveryTwoSeconds) {
  RecordedLog record;
  session_.SetLog(record);
  session_.Start();
  front_.port_free = false;
  session_.FirstShown();
  // Until the port is free, the status names it as taken and gives the two-second retry.
  const std::string taken = "status " + Gbk("端口 6688 已被其他程序占用，每 2 秒重试；本机地址 192.168.1.10、10.0.0.2");
  EXPECT_EQ(front_.TakeLog(), (std::vector<std::string>{"listen 6688 5", taken}));
  EXPECT_FALSE(session_.listening());
  // One second after the first try nothing is tried. At two seconds the listen is tried again, and
  // once the port is free a later tick listens and shows the usual status.
  now_ += 1s;
  session_.SilenceTimerFired();
  EXPECT_TRUE(front_.TakeLog().empty());
  now_ += 1s;
  session_.SilenceTimerFired();
  EXPECT_EQ(front_.TakeLog(), (std::vector<std::string>{"listen 6688 5", taken}));
  front_.port_free = true;
  now_ += 2s;
  session_.SilenceTimerFired();
  EXPECT_EQ(front_.TakeLog(), (std::vector<std::string>{"listen 6688 5", "status " + ListeningStatus(),
                                                        "caption " + Gbk("停止"), "tray turns"}));
  EXPECT_TRUE(session_.listening());
  // Already listening, so a later tick tries nothing, however much time has passed.
  now_ += 10s;
  session_.SilenceTimerFired();
  EXPECT_TRUE(front_.TakeLog().empty());
  // Said once, not at every try.
  const std::vector<std::string> lines = record.Take();
  // Every failed try repeats the status line, but the record says that the port is taken only
  // once.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "端口 6688 已被其他程序占用，每 2 秒重试"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "开始监听端口 6688"), 1);
}

TEST_F(ServerSessionTest, StoppingWhileThePortIsTakenStopsTheTries) {
  session_.Start();
  front_.port_free = false;
  session_.FirstShown();
  // Close during the retries ends them: four seconds later, two retry periods on, nothing is
  // tried.
  session_.Close();
  front_.TakeLog();
  now_ += 4s;
  session_.SilenceTimerFired();
  EXPECT_TRUE(front_.TakeLog().empty());
}

TEST_F(ServerSessionTest, StoppingDropsEveryConnectionAndForgetsModeAndTable) {
  folder_.Write("scoreboard-result1.txt", "P\tQ\tR\nP2\tQ2\tR2\n");
  StartListening();
  Seat(7, '2');
  // The table is shown with "\n" between lines and no final newline, although the file ends with
  // one.
  session_.HotKeyPressed(kResultsAtom);
  EXPECT_EQ(front_.table, "P\tQ\tR\nP2\tQ2\tR2");
  front_.TakeLog();
  front_.TakeSent();

  // The order is: stop listening, drop each connection, then show the now empty seat list.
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
  // Unlike the listen button, Close shows no status, caption or tray change, and a second Close
  // does nothing.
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
  // Left empty when the press should send the seat nothing at all.
  std::string pushed;  // empty: nothing
  std::string table;
};

class HotKeyTest : public ServerSessionTest, public ::testing::WithParamInterface<HotKeyCase> {};

TEST_P(HotKeyTest, SetsTheModeLoadsTheChosenFileAndShowsTheTable) {
  const HotKeyCase& c = GetParam();
  // The first file has "\r\n" line ends, yet the expected table has plain "\n", so carriage
  // returns do not reach the table.
  if (c.first_file_there) folder_.Write("scoreboard-result1.txt", "P\tQ\tR\r\nA\tB\tC\r\n");
  if (c.second_file_there) folder_.Write("scoreboard-result2.txt", "X\tY\tZ\nX2\tY2\tZ2\n");
  StartListening();
  Seat(7, '2');
  // The file choice is clicked before the press, because it only matters when the file is loaded.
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

// In the first-file load, seat 2 is answered from its line, "A\tB\tC". With the starting choice,
// the second field comes first, then a comma, then the third: "B,C". When the chosen second file
// is missing, the seat gets the empty reply. Atom 999 was never registered, so it sends nothing.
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
  // The path follows the choice at once, but the table keeps the first file's line until the next
  // press of the loading hotkey.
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
  // SecondName is what Start selects, so clicking it again changes nothing and sends nothing.
  session_.TextChoiceClicked(ResultTextChoice::SecondName);  // chosen from the start
  EXPECT_TRUE(front_.TakeSent().empty());
  // Score only puts "-1" where the name would be: line "P\tQ\tR" gives seat 1 the reply "-1,R".
  // Clicking the same choice a second time sends nothing.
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
  // The seat line reads "显示屏:" followed by the seat, then " 套接字: " followed by the connection id.
  // The registering connection is sent the roster at once.
  EXPECT_EQ(front_.TakeLog(), (std::vector<std::string>{"seats [" + Gbk("显示屏:") + "3" + Gbk(" 套接字: ") + "7]"}));
  EXPECT_EQ(front_.TakeSent(), (std::vector<std::pair<ConnectionId, std::string>>{
                                   {7, bytes::Roster({{"3", 7}}, 1)}}));

  session_.HotKeyPressed(kSplashAtom);
  front_.TakeSent();
  front_.TakeLog();
  session_.Received(7, bytes::Poll('3'));
  EXPECT_EQ(front_.TakeSent(), (std::vector<std::pair<ConnectionId, std::string>>{{7, bytes::SplashReply('3')}}));
  // Once a reply has been sent, the session keeps what the connection was shown, under its id.
  ASSERT_NE(session_.on_air().Of(7), nullptr);

  // A double-click on the seat list sends the current roster again to each seated connection.
  session_.SeatListDoubleClicked();
  EXPECT_EQ(front_.TakeSent(), (std::vector<std::pair<ConnectionId, std::string>>{
                                   {7, bytes::Roster({{"3", 7}}, 1)}}));

  // Closed by the peer, so there is no drop, only the seat list without the seat.
  session_.PeerClosed(7);
  EXPECT_EQ(front_.TakeLog(), (std::vector<std::string>{"seats"}));
  // A new connection under the same id has shown nothing yet.
  session_.Accepted(7);
  // Nothing of the old connection's screen carries over to a new connection that reuses its id.
  EXPECT_EQ(session_.on_air().Of(7), nullptr);
}

TEST_F(ServerSessionTest, AFailedConnectionIsDroppedAndItsSeatLeaves) {
  StartListening();
  Seat(7, '1');
  Seat(8, '2');
  // A failed connection is dropped by the session first. The seat list then shrinks, and the
  // remaining connection gets a roster without the failed one.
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
  // Five seconds of silence keep the seat. Only after kSeated more does the timer drop the
  // connection.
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
  // Added after listening starts. For one seating, the observer hears of the screen before the
  // seats.
  session_.AddObserver(observer);
  Seat(7, '1');
  EXPECT_EQ(observer.heard, (std::vector<std::string>{"screen 7", "seats"}));
}

// The fault seen on Windows: a result file of a few very long lines must neither reach the window
// whole nor be cut in the table the polls are answered from.
TEST_F(ServerSessionTest, TheWindowShowsAnExcerptOfAHugeTableWhileTheTableStaysWhole) {
  std::string file;
  for (int i = 1; i <= 5; ++i) {
    // Each line is exactly 100000 bytes before its "\r\n": the head plus padding of 'x'.
    const std::string head = "Unit" + std::to_string(i) + "\tU" + std::to_string(i) + "\t" + std::to_string(i * 10) + "\t";
    file += head + std::string(100000 - head.size(), 'x') + "\r\n";
  }
  folder_.Write("scoreboard-result1.txt", file);
  StartListening();
  Seat(7, '3');
  session_.HotKeyPressed(kResultsAtom);
  // Seat 3 is answered from the third line: second field "U3", third field "30".
  EXPECT_EQ(front_.TakeSent(), (std::vector<std::pair<ConnectionId, std::string>>{
                                   {7, bytes::ResultReply('3', "U3,30")}}));
  // The core keeps every byte of the file and all five lines. The window gets fewer than 3000
  // bytes, together with kCutNote.
  EXPECT_EQ(session_.core().result_table().text().size(), file.size());
  EXPECT_EQ(session_.core().result_table().LineCount(), 5u);
  EXPECT_LT(front_.table.size(), 5 * 600u);
  EXPECT_NE(front_.table.find(kCutNote), std::string::npos);
}

// A restart comes back where the operator left it: the choices shown, and what the screens were
// shown given again as soon as the server listens, with no key pressed.
struct ResumeCase {
  const char* name;
  ResumePoint kept;
  // Left empty when the poll should go unanswered.
  std::string pushed;  // to seat 2 once it registers and polls; empty: nothing
};

class ResumeTest : public ServerSessionTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeTest, TheKeptChoicesAndModeComeBack) {
  const ResumeCase& c = GetParam();
  folder_.Write("scoreboard-result1.txt", "P\tQ\tR\nP2\tQ2\tR2\n");
  folder_.Write("scoreboard-result2.txt", "X\tY\tZ\nX2\tY2\tZ2\n");
  KeptChoices kept;
  kept.point = c.kept;
  session_.SetResumeStore(kept);
  session_.Start();
  // Start puts the kept choices on the controls, before anything is shown.
  EXPECT_EQ(front_.selected_text, c.kept.text);
  EXPECT_EQ(front_.selected_file, c.kept.file);
  session_.FirstShown();
  // FirstShown brings back the kept mode as soon as listening starts, with no hotkey pressed.
  EXPECT_EQ(session_.core().mode(), c.kept.mode);
  session_.Accepted(7);
  session_.Received(7, bytes::Register('2'));
  front_.TakeSent();
  session_.Received(7, bytes::Poll('2'));
  const auto sent = front_.TakeSent();
  if (c.pushed.empty()) {
    EXPECT_TRUE(sent.empty());
  } else {
    EXPECT_EQ(sent, (std::vector<std::pair<ConnectionId, std::string>>{{7, c.pushed}}));
  }
  // Coming back saves nothing, because nothing has changed.
  EXPECT_EQ(kept.saves, 0);  // nothing changed by coming back
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResumeTest,
    ::testing::Values(
        ResumeCase{"NothingKept", {}, ""},
        ResumeCase{"UnitNamesFromTheSecondFile",
                   {ResultTextChoice::UnitName, ResultFileChoice::Second, DisplayMode::Results},
                   bytes::ResultReply('2', "X2,Z2")},
        ResumeCase{"ScoresFromTheFirstFile",
                   {ResultTextChoice::ScoreOnly, ResultFileChoice::First, DisplayMode::Results},
                   bytes::ResultReply('2', "-1,R2")},
        ResumeCase{"Splash", {ResultTextChoice::UnitName, ResultFileChoice::Second, DisplayMode::Splash},
                   bytes::SplashReply('2')},
        ResumeCase{"ChoicesWithoutAMode", {ResultTextChoice::UnitName, ResultFileChoice::Second, DisplayMode::None},
                   ""}),
    [](const ::testing::TestParamInfo<ResumeCase>& param_info) { return param_info.param.name; });

TEST_F(ServerSessionTest, AKeptModeWaitsForAPortThatIsTaken) {
  folder_.Write("scoreboard-result2.txt", "X\tY\tZ\n");
  KeptChoices kept;
  kept.point = {ResultTextChoice::UnitName, ResultFileChoice::Second, DisplayMode::Results};
  session_.SetResumeStore(kept);
  session_.Start();
  front_.port_free = false;
  session_.FirstShown();
  // The kept mode stays unapplied while listening fails.
  EXPECT_EQ(session_.core().mode(), DisplayMode::None);
  // A choice clicked meanwhile keeps the mode still to come.
  session_.TextChoiceClicked(ResultTextChoice::ScoreOnly);
  // The save caused by the click still carries Results as the mode, not the None currently in
  // force.
  EXPECT_EQ(kept.point.mode, DisplayMode::Results);
  front_.port_free = true;
  now_ += 2s;
  session_.SilenceTimerFired();
  // The retry two seconds later listens, then applies the kept mode and loads the kept second
  // file.
  EXPECT_EQ(session_.core().mode(), DisplayMode::Results);
  EXPECT_EQ(session_.core().result_table().Line(1), "X\tY\tZ");
}

TEST_F(ServerSessionTest, EveryChoiceAndKeyIsKeptAndClosingKeepsWhatWasShown) {
  folder_.Write("scoreboard-result2.txt", "X\tY\tZ\n");
  KeptChoices kept;
  session_.SetResumeStore(kept);
  StartListening();
  using P = ResumePoint;
  session_.TextChoiceClicked(ResultTextChoice::UnitName);
  // Each choice and hotkey saves at once, carrying the current choices and mode.
  EXPECT_EQ(kept.point, (P{ResultTextChoice::UnitName, ResultFileChoice::First, DisplayMode::None}));
  session_.FileChoiceClicked(ResultFileChoice::Second);
  EXPECT_EQ(kept.point, (P{ResultTextChoice::UnitName, ResultFileChoice::Second, DisplayMode::None}));
  session_.HotKeyPressed(kResultsAtom);
  EXPECT_EQ(kept.point, (P{ResultTextChoice::UnitName, ResultFileChoice::Second, DisplayMode::Results}));
  session_.HotKeyPressed(kSplashAtom);
  EXPECT_EQ(kept.point.mode, DisplayMode::Splash);
  session_.HotKeyPressed(kResultsAtom);
  const int saves = kept.saves;
  // Choosing the file already chosen saves nothing.
  session_.FileChoiceClicked(ResultFileChoice::Second);  // already chosen
  EXPECT_EQ(kept.saves, saves);
  // Close leaves the last mode kept, Results here, so that a restart resumes it.
  session_.Close();
  EXPECT_EQ(kept.point.mode, DisplayMode::Results);
}

TEST_F(ServerSessionTest, StoppingByTheButtonIsKeptAsNoMode) {
  KeptChoices kept;
  session_.SetResumeStore(kept);
  StartListening();
  session_.HotKeyPressed(kSplashAtom);
  // Stopping by the listen button is saved as None, unlike Close.
  session_.ListenButtonClicked();
  EXPECT_EQ(kept.point.mode, DisplayMode::None);
}

TEST_F(ServerSessionTest, ASettingsFileThatCannotBeWrittenIsRecordedOnceAndTheServerGoesOn) {
  RecordedLog record;
  KeptChoices kept;
  kept.writable = false;
  session_.SetLog(record);
  session_.SetResumeStore(kept);
  StartListening();
  record.Take();
  session_.TextChoiceClicked(ResultTextChoice::UnitName);
  session_.TextChoiceClicked(ResultTextChoice::ScoreOnly);
  // Both saves fail, yet the failure is recorded only once, right after the first change.
  EXPECT_EQ(record.Take(), (std::vector<std::string>{"改为名称取第一栏", "无法写入设置文件，重启后不会恢复当前的选择",
                                                     "改为只显示分数"}));
  // The choice still takes effect although it could not be kept.
  EXPECT_EQ(session_.core().choice(), ResultTextChoice::ScoreOnly);
}

TEST_F(ServerSessionTest, AHotkeyHeldByAnotherProgramIsNamedInTheStatusLine) {
  front_.taken_hotkey = "Ctrl+Shift+Alt+R";
  RecordedLog record;
  session_.SetLog(record);
  StartListening();
  // The held hotkey is named ahead of the usual listening status.
  EXPECT_EQ(session_.status(), Gbk("热键 Ctrl+Shift+Alt+R 被其他程序占用，按下它本程序收不到；") + ListeningStatus());
  const std::vector<std::string> lines = record.Take();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "热键 Ctrl+Shift+Alt+R 被其他程序占用，未能注册"), lines.end());
}

TEST_F(ServerSessionTest, AMissingResultFileIsNamedInTheStatusLineUntilALoadWorks) {
  StartListening();
  session_.FileChoiceClicked(ResultFileChoice::Second);
  session_.HotKeyPressed(kResultsAtom);
  // The status names the missing file and says the screens went back to splash. The status line is
  // the last thing the load shows.
  EXPECT_EQ(session_.status(),
            Gbk("找不到成绩文件 scoreboard-result2.txt，各屏回到开场画面；") + ListeningStatus());
  EXPECT_EQ(front_.TakeLog().back(), "status " + session_.status());
  folder_.Write("scoreboard-result2.txt", "X\tY\tZ\n");
  // A load that succeeds brings back the plain listening status.
  session_.HotKeyPressed(kResultsAtom);
  EXPECT_EQ(session_.status(), ListeningStatus());
}

// Closing while screens are connected asks first, naming how many screens go dark.
struct CloseCase {
  const char* name;
  std::vector<std::pair<ConnectionId, char>> seats;
  bool answer;
  std::vector<std::string> questions;
  bool closes;
};

class CloseTest : public ServerSessionTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, AsksOnlyWhileScreensAreConnected) {
  const CloseCase& c = GetParam();
  StartListening();
  for (const auto& [id, seat] : c.seats) {
    // Knows prevents a second Accepted for connection 9, which registers two seats.
    if (!session_.core().Knows(id)) session_.Accepted(id);
    session_.Received(id, bytes::Register(seat));
  }
  // A connection that has not registered does not count as a screen.
  session_.Accepted(20);  // connected, never registered: shows nothing
  front_.answer = c.answer;
  EXPECT_EQ(session_.MayClose(), c.closes);
  std::vector<std::string> expected;
  for (const std::string& question : c.questions) expected.push_back(Gbk(question));
  EXPECT_EQ(front_.questions, expected);
}

// With no screens, nothing is asked and the server closes even though the answer is "no".
// Connection 9, holding seats 3 and 4, counts as one screen, so three are named.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloseTest,
    ::testing::Values(
        CloseCase{"NoScreens", {}, false, {}, true},
        CloseCase{"TwoScreensConfirmed",
                  {{7, '1'}, {8, '2'}},
                  true,
                  {"有 2 块显示屏正连着本服务器，关闭后这 2 块屏将不再显示比分。\n确定关闭服务器吗？"},
                  true},
        CloseCase{"ThreeScreensOneWithTwoSeatsKept",
                  {{7, '1'}, {8, '2'}, {9, '3'}, {9, '4'}},
                  false,
                  {"有 3 块显示屏正连着本服务器，关闭后这 3 块屏将不再显示比分。\n确定关闭服务器吗？"},
                  false}),
    [](const ::testing::TestParamInfo<CloseCase>& param_info) { return param_info.param.name; });

// The record of a scripted session, line by line.
TEST_F(ServerSessionTest, TheRecordTellsEachEventAndWhy) {
  folder_.Write("scoreboard-result1.txt", "\xEF\xBB\xBFP\tQ\tR\r\nA\tB\tC\r\n");
  RecordedLog record;
  session_.SetLog(record);
  session_.SetProgramVersion("1.2.3");
  session_.Start();
  session_.FirstShown();
  session_.Accepted(7);
  session_.Received(7, bytes::Register('1'));
  session_.Accepted(8);
  session_.Received(8, bytes::Register('9'));
  session_.Accepted(9);
  // Bytes that do not form a message are ignored; connection 9 stays open until its silence limit.
  session_.Received(9, "not a message of ours");  // ignored; the connection stays until silent
  session_.HotKeyPressed(kResultsAtom);
  session_.HotKeyPressed(kSplashAtom);
  session_.Received(7, bytes::Leave('1'));
  session_.PeerClosed(7);
  session_.Accepted(10);
  session_.Received(10, bytes::Register('2'));
  session_.Failed(10);
  session_.Accepted(12);
  // A register message that never ends.
  session_.Received(12, bytes::Register('3').substr(0, 17) + std::string(1 << 20, 'x'));
  session_.Accepted(11);
  // Neither connection 9 nor 11 ever held a seat, so kUnseated silence closes both, in id order.
  now_ += SilenceLimits::kUnseated;
  session_.SilenceTimerFired();
  session_.ListenButtonClicked();
  session_.Close();
  // The 17 bytes in the load line count the 3-byte mark and both "\r\n" line ends: 3 + 7 + 7. Seat
  // "9" is refused and its connection closed. A leave followed by the peer's close gives three
  // lines.
  EXPECT_EQ(record.Take(),
            (std::vector<std::string>{
                "程序开始运行：版本 1.2.3，端口 6688，目录 " + folder_.Folder() +
                    "，本机地址 192.168.1.10、10.0.0.2，名称取第二栏，成绩文件 scoreboard-result1.txt",
                "开始监听端口 6688",
                "新连接来自 10.0.0.7:5000（连接 7）",
                "1 号屏登记，来自 10.0.0.7:5000（连接 7）",
                "新连接来自 10.0.0.8:5000（连接 8）",
                "10.0.0.8:5000（连接 8） 登记座号“9”被拒绝：座号不在 1 到 5 之间",
                "关闭 10.0.0.8:5000（连接 8） 的连接：座号不在 1 到 5 之间",
                "新连接来自 10.0.0.9:5000（连接 9）",
                "按下热键 Ctrl+Shift+Alt+R",
                "载入成绩文件 scoreboard-result1.txt：2 行，17 字节，UTF-8（带标记），名称取第二栏",
                "按下热键 Ctrl+Shift+Alt+S",
                "各屏显示开场画面",
                "1 号屏离开，10.0.0.7:5000（连接 7）",
                "显示屏 1 (10.0.0.7:5000) 掉线：显示屏离开了座位",
                "10.0.0.7:5000（连接 7） 的连接已由显示屏关闭",
                "新连接来自 10.0.0.10:5000（连接 10）",
                "2 号屏登记，来自 10.0.0.10:5000（连接 10）",
                "关闭 10.0.0.10:5000（连接 10） 的连接：连接出错（被重置）",
                "显示屏 2 (10.0.0.10:5000) 掉线：连接出错",
                "新连接来自 10.0.0.12:5000（连接 12）",
                "关闭 10.0.0.12:5000（连接 12） 的连接：消息过长或无法识别",
                "新连接来自 10.0.0.11:5000（连接 11）",
                "关闭 10.0.0.9:5000（连接 9） 的连接：太久没有消息",
                "关闭 10.0.0.11:5000（连接 11） 的连接：太久没有消息",
                "不再监听，所有连接已关闭",
                "程序关闭",
            }));
}

// The load's line says how the file was written, as the reading took it, and what GBK lacks.
TEST_F(ServerSessionTest, TheLoadIsRecordedWithTheEncodingTheReadingFound) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string line;
  };
  const std::string loaded = "载入成绩文件 scoreboard-result1.txt：1 行，";
  // The byte counts come from the raw file. For example, the mark plus a three-byte character is 3
  // + 3, and "\tA\t1\r\n" adds 6, giving 12. The last case's four-byte character is listed after
  // the "?" note.
  const Case cases[] = {
      {"GBK", "\xC9\xEE\tA\t1\r\n", loaded + "8 字节，GBK，名称取第二栏"},
      {"UTF-8 without a mark", "\xE6\xB7\xB1\tA\t1\r\n", loaded + "9 字节，UTF-8（无标记），名称取第二栏"},
      {"UTF-8 with a mark", "\xEF\xBB\xBF\xE6\xB7\xB1\tA\t1\r\n", loaded + "12 字节，UTF-8（带标记），名称取第二栏"},
      {"a character GBK lacks", "\xE6\xB7\xB1\tA\xF0\x9F\x98\x80\t1\r\n",
       loaded + "13 字节，UTF-8（无标记），名称取第二栏；GBK 没有的字符在屏幕上显示为“?”：\xF0\x9F\x98\x80"},
  };
  RecordedLog record;
  session_.SetLog(record);
  StartListening();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder_.Write("scoreboard-result1.txt", c.bytes);
    // Emptied before each press, so only that load's lines are searched.
    record.Take();
    session_.HotKeyPressed(kResultsAtom);
    const std::vector<std::string> lines = record.Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << testing::PrintToString(lines);
  }
}

TEST_F(ServerSessionTest, PollsAreSummedUpOnceAMinutePerSeat) {
  RecordedLog record;
  session_.SetLog(record);
  StartListening();
  // This first tick starts the minute that the summary covers.
  session_.SilenceTimerFired();  // the minute starts
  Seat(7, '1');
  Seat(8, '2');
  session_.HotKeyPressed(kSplashAtom);
  record.Take();
  for (int second = 1; second <= 60; ++second) {
    now_ += 1s;
    session_.Received(7, bytes::Poll('1'));
    // Seat 1 polls every second, 60 in all; seat 2 every second second, 30. Both are summed in one
    // line.
    if (second % 2 == 0) session_.Received(8, bytes::Poll('2'));
    session_.SilenceTimerFired();
  }
  EXPECT_EQ(record.Take(), (std::vector<std::string>{"一分钟内回答的查询：1 号屏 60 次，2 号屏 30 次"}));
  now_ += 60s;
  // A minute with no polls records no summary.
  session_.SilenceTimerFired();
  for (const std::string& line : record.Take()) EXPECT_EQ(line.find("查询"), std::string::npos) << line;
}

}  // namespace
}  // namespace server
