// The connection lifecycle driven event by event through a recording front end: what it asks of
// the window, the socket, the timers and the score window, and the bytes it sends.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "connection_lifecycle.h"
#include "held_screen.h"
#include "message_bytes.h"
#include "utf8_to_gbk.h"

namespace client {
namespace {

using namespace std::chrono_literals;
using namespace testsupport::bytes;

std::string Gbk(const std::string& utf8) {
  return Utf8ToGbk(utf8);
}

// The events the lifecycle records, in order.
struct RecordingLog : daylog::EventLog {
  void Record(std::string_view event) override { lines.emplace_back(event); }
  int Count(const std::string& part) const {
    int count = 0;
    for (const std::string& line : lines) count += line.find(part) != std::string::npos;
    return count;
  }
  std::string All() const {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
  }
  std::vector<std::string> lines;
};

// Keeps what the window shows and writes down, in order, what was done to the socket and timers.
class RecordingFrontEnd : public ConnectionFrontEnd {
 public:
  void SetWindowTitle(const std::string& text) override { title = text; }
  void SetApplicationTitle(const std::string& text) override { application_title = text; }
  void SetCaptions(const ConnectionCaptions& c) override { captions = c; }
  void SetConnectCaption(const std::string& text) override { captions.connect = text; }
  void SetSeatEntries(const std::vector<std::string>& entries) override {
    seats = entries;
    seat = 0;
  }
  void SelectSeatEntry(int index) override { seat = index; }
  int SelectedSeatEntry() const override { return seat; }
  std::string TypedAddress() const override { return address; }
  void SetAddressText(const std::string& text) override { address = text; }
  void FocusAddress() override { log.push_back("focus address"); }
  void ShowStatus(const std::string& text) override { status = text; }
  void OpenConnection(const std::string& to, std::uint16_t port) override {
    log.push_back("open " + to + ":" + std::to_string(port));
  }
  void CloseConnection() override {
    log.push_back("close");
    if (lifecycle != nullptr && lifecycle->State() == ConnectionState::kConnected) lifecycle->Disconnected();
  }
  void Send(const std::string& bytes) override { sent.push_back(bytes); }
  void AskForServers() override { log.push_back("ask for servers"); }
  void StartRetryTimer(std::chrono::milliseconds wait) override {
    log.push_back("retry timer");
    retry_wait = wait;
  }
  void StopRetryTimer() override {}
  std::chrono::milliseconds TimeOfDay() const override { return clock; }
  void ShowConnectionWindow() override {
    connection_window_shown = true;
    ++connection_window_changes;
  }
  void HideConnectionWindow() override {
    connection_window_shown = false;
    ++connection_window_changes;
  }
  screen::ScoreView* ScoreScreen() override { return &score; }
  void HideScoreWindow() override {
    score.state.SetWindowVisible(false);
    score_hidden = true;
  }
  void ClearScoreWindow() override {
    score.state.ClearCaptions();
    HideScoreWindow();
  }

  // What the hall sees: the score window, when it is up, covers the whole screen.
  std::string Seen() const {
    const screen::ScreenState& shown = score.state;
    if (!shown.WindowVisible()) return connection_window_shown ? "connection window" : "desktop";
    if (shown.Shows() != screen::ScreenShows::kSplash) return "scores";
    for (const screen::ScoreLabel label : screen::kScoreLabels)
      if (!shown.Label(label).caption.empty()) return "splash with captions";
    return "splash";
  }

  ConnectionLifecycle* lifecycle = nullptr;  // for the disconnect event that a close runs
  std::string title, application_title, address, status;
  ConnectionCaptions captions;
  std::vector<std::string> seats;
  int seat = -1;
  std::vector<std::string> log;
  std::vector<std::string> sent;
  std::chrono::milliseconds retry_wait{0};
  std::chrono::milliseconds clock = 10h + 20min + 30s;
  HeldScreen score{1024, 768};
  bool score_hidden = false;
  bool connection_window_shown = true;  // as a program started by hand shows it
  int connection_window_changes = 0;
};

class ConnectionLifecycleTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "lifecycle_test.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    front_.lifecycle = &lifecycle_;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void Start(const std::string& settings = "") {
    if (!settings.empty()) std::ofstream(dir_ / "client.ini", std::ios::binary) << settings;
    lifecycle_.Start((dir_ / "client.exe").string(), kAtom);
  }
  std::string Settings() const {
    std::ifstream in(dir_ / "client.ini", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Connects by the button with seat `seat` (an index of the seat box) and the connect event.
  void ConnectByHand(int seat = 2) {
    front_.address = " 127.0.0.1 ";
    front_.seat = seat;
    lifecycle_.ButtonClicked();
    lifecycle_.Connected();
  }

  static constexpr platform::HotKeyAtom kAtom = 0xC123;
  std::filesystem::path dir_;
  RecordingFrontEnd front_;
  ConnectionLifecycle lifecycle_{front_, 7};
};

TEST_F(ConnectionLifecycleTest, StartShowsTheStoredTextsAndReadsTheSettings) {
  Start("[" + Gbk("网络") + "]\r\n" + Gbk("服务地址") + "= 10.0.0.5 \r\n" + Gbk("座位") + "=4\r\n" +
        Gbk("自动连接") + "=1\r\n");
  EXPECT_EQ(front_.title, Gbk("比分显示终端"));
  EXPECT_EQ(front_.application_title, Gbk("比分显示终端"));
  EXPECT_EQ(front_.captions.address, Gbk("服务器地址："));
  EXPECT_EQ(front_.captions.seat, Gbk("座位号："));
  EXPECT_EQ(front_.captions.connect, Gbk("连接"));
  EXPECT_EQ(front_.captions.close, Gbk("退出"));
  EXPECT_EQ(front_.seats, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(front_.seat, 3);
  EXPECT_EQ(front_.address, "10.0.0.5");
  EXPECT_EQ(lifecycle_.ServerAddress(), "10.0.0.5");
  EXPECT_EQ(lifecycle_.ServerPort(), 6688);
  EXPECT_TRUE(lifecycle_.ConnectsAtStart());
}

// A whole connection by hand: register, polls only while connected, the leave on the next click
// with the seat of the connection, then everything back as it was.
TEST_F(ConnectionLifecycleTest, ConnectionByHandSendsRegisterPollsAndLeave) {
  Start();
  lifecycle_.PollTimerFired();
  EXPECT_TRUE(front_.sent.empty());
  ConnectByHand(2);
  EXPECT_EQ(front_.log, (std::vector<std::string>{"open 127.0.0.1:6688"}));
  EXPECT_EQ(front_.title, Gbk("比分显示终端 - 已接入第3号屏"));
  EXPECT_EQ(front_.captions.connect, Gbk("断开"));
  EXPECT_EQ(front_.status, Gbk("3 号屏已连接到服务器。"));
  EXPECT_NE(Settings().find(Gbk("服务地址") + "=127.0.0.1\r\n"), std::string::npos);

  front_.seat = 4;  // a later choice changes nothing in the running connection
  lifecycle_.PollTimerFired();
  lifecycle_.Received(Reply('3', 0x0A, std::string(1, '\0')));
  EXPECT_TRUE(front_.score.state.WindowVisible());
  lifecycle_.ButtonClicked();
  EXPECT_EQ(front_.sent, (std::vector<std::string>{Register('3'), Poll('3'), Leave('3')}));
  EXPECT_EQ(front_.log.back(), "close");
  EXPECT_EQ(lifecycle_.State(), ConnectionState::kDisconnected);
  EXPECT_EQ(front_.title, Gbk("比分显示终端"));
  EXPECT_EQ(front_.captions.connect, Gbk("连接"));
  EXPECT_TRUE(front_.score_hidden);
  EXPECT_EQ(front_.status, Gbk("3 号屏已与服务器断开。"));
  EXPECT_FALSE(lifecycle_.RetryPending());
}

struct ClickCase {
  const char* name;
  std::string address;
  int seat;
  std::vector<std::string> log;
  std::string status;
};

class ClickTest : public ConnectionLifecycleTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, ConnectClickStartsOnlyWithAnAddressAndASeat) {
  Start();
  front_.address = GetParam().address;
  front_.seat = GetParam().seat;
  lifecycle_.ButtonClicked();
  EXPECT_EQ(front_.log, GetParam().log);
  EXPECT_EQ(front_.status, Gbk(GetParam().status));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClickTest,
    testing::Values(ClickCase{"Address", "\t192.168.0.9 ", 0, {"open 192.168.0.9:6688"}, ""},
                    ClickCase{"BlanksOnly", " \t ", 0, {"focus address"}, "请输入服务器的IP地址!"},
                    ClickCase{"NoSeatChosen", "192.168.0.9", -1, {}, ""}),
    [](const testing::TestParamInfo<ClickCase>& param_info) { return param_info.param.name; });

TEST_F(ConnectionLifecycleTest, ClickWhileConnectingStartsNoSecondAttempt) {
  Start();
  front_.address = "127.0.0.1";
  lifecycle_.ButtonClicked();
  lifecycle_.ButtonClicked();
  EXPECT_EQ(front_.log, (std::vector<std::string>{"open 127.0.0.1:6688"}));
  EXPECT_EQ(lifecycle_.State(), ConnectionState::kConnecting);
}

// An unattended screen whose server is not there: each failure plans the next try, the status
// line says when, and a socket error that comes after the plan keeps saying it.
TEST_F(ConnectionLifecycleTest, UnattendedScreenTriesAgainAndSaysWhen) {
  Start();
  front_.address = "127.0.0.1";
  front_.seat = 1;
  lifecycle_.ConnectUnattended();
  lifecycle_.AttemptFailed();
  ASSERT_TRUE(lifecycle_.RetryPending());
  EXPECT_GE(front_.retry_wait, 1000ms);
  EXPECT_LE(front_.retry_wait, 1250ms);
  const std::string retry_status = Gbk("2 号屏将于 10:20:31 重新连接服务器。");
  EXPECT_EQ(front_.status, retry_status);
  int error = 10061;
  lifecycle_.SocketError(error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(front_.status, retry_status);

  lifecycle_.RetryTimerFired();
  EXPECT_FALSE(lifecycle_.RetryPending());
  EXPECT_EQ(front_.log,
            (std::vector<std::string>{"open 127.0.0.1:6688", "retry timer", "open 127.0.0.1:6688"}));
  lifecycle_.AttemptFailed();
  EXPECT_GE(front_.retry_wait, 1600ms);  // the waits grow while nothing answers

  // Connected and answered, then lost: the waits start again from the shortest.
  lifecycle_.RetryTimerFired();
  lifecycle_.Connected();
  lifecycle_.Received(Reply('2', 0x0B, std::string(1, '\0')));
  lifecycle_.Disconnected();
  EXPECT_TRUE(lifecycle_.RetryPending());
  EXPECT_LE(front_.retry_wait, 1250ms);
}

TEST_F(ConnectionLifecycleTest, HotKeyWhileWaitingOrTryingStaysAway) {
  for (const bool trying : {false, true}) {
    SCOPED_TRACE(trying ? "trying" : "waiting");
    Start();
    front_.address = "127.0.0.1";
    lifecycle_.ConnectUnattended();
    if (!trying) lifecycle_.AttemptFailed();
    front_.log.clear();
    lifecycle_.HotKeyPressed(kAtom + 1);  // another program's hotkey
    EXPECT_TRUE(front_.log.empty());
    lifecycle_.HotKeyPressed(kAtom);
    EXPECT_FALSE(lifecycle_.RetryPending());
    EXPECT_EQ(lifecycle_.State(), ConnectionState::kDisconnected);
    EXPECT_EQ(front_.log, trying ? std::vector<std::string>{"close"} : std::vector<std::string>{});
    EXPECT_EQ(front_.status, Gbk("1 号屏已与服务器断开。"));
    // A lost or failed connection no longer brings a try.
    lifecycle_.AttemptFailed();
    EXPECT_FALSE(lifecycle_.RetryPending());
  }
}

TEST_F(ConnectionLifecycleTest, HotKeyWhileConnectedHidesAndLeaves) {
  Start();
  ConnectByHand(0);
  lifecycle_.HotKeyPressed(kAtom);
  EXPECT_TRUE(front_.score_hidden);
  EXPECT_EQ(front_.sent.back(), Leave('1'));
  EXPECT_EQ(lifecycle_.State(), ConnectionState::kDisconnected);
}

// Closing writes the address (even an empty one) and lets go of the settings and roster; the
// connection is left only at the end, and its disconnect then touches neither.
TEST_F(ConnectionLifecycleTest, CloseWritesTheAddressAndTheEndLeaves) {
  Start("[" + Gbk("网络") + "]\r\n" + Gbk("服务地址") + "=10.1.2.3\r\n");
  ConnectByHand(4);
  front_.address = "  ";
  lifecycle_.Close();
  EXPECT_NE(Settings().find(Gbk("服务地址") + "=\r\n"), std::string::npos);
  EXPECT_EQ(lifecycle_.SettingsFile(), nullptr);
  EXPECT_EQ(lifecycle_.Roster(), nullptr);
  EXPECT_EQ(front_.sent, (std::vector<std::string>{Register('5')}));
  lifecycle_.Received(RosterHeader(1) + RosterEntry("5", 1));
  lifecycle_.End();
  EXPECT_EQ(front_.sent.back(), Leave('5'));
  EXPECT_EQ(lifecycle_.State(), ConnectionState::kDisconnected);
}

// Picture files that the score window refused are logged once each, and stay after every status
// text for the rest of the run, where a person who opens the window reads them.
TEST_F(ConnectionLifecycleTest, RefusedPictureFilesStayInTheStatusLine) {
  RecordingLog log;
  lifecycle_.SetEventLog(&log);
  Start();
  screen::PictureReport report;
  report.Refuse("分值.jpg", pictures::PictureError(pictures::PictureFault::kNotJpeg, "/hall/分值.jpg: 9 bytes"));
  report.Refuse("竞赛.jpg", pictures::PictureError(pictures::PictureFault::kCutShort, "/hall/竞赛.jpg: cut"));
  lifecycle_.TellPictureProblems(report);
  const std::string notice = "图片“分值.jpg”不是 JPEG 图片，图片“竞赛.jpg”文件不完整，仍用内置图片。";
  EXPECT_EQ(front_.status, Gbk(notice));
  EXPECT_EQ(log.Count("图片文件“分值.jpg”无法使用（不是 JPEG 图片），仍用内置图片：/hall/分值.jpg: 9 bytes"), 1)
      << log.All();
  EXPECT_EQ(log.Count("图片文件“竞赛.jpg”无法使用（文件不完整），仍用内置图片：/hall/竞赛.jpg: cut"), 1) << log.All();

  front_.address = "127.0.0.1";
  front_.seat = 2;
  lifecycle_.ConnectUnattended();
  lifecycle_.Connecting();
  EXPECT_EQ(front_.status, Gbk("正在连接服务器...  " + notice));
  lifecycle_.Connected();
  EXPECT_EQ(front_.status, Gbk("3 号屏已连接到服务器。  " + notice));
  EXPECT_EQ(log.Count("无法使用"), 2) << "the status lines log without the notice\n" << log.All();

  lifecycle_.TellPictureProblems(screen::PictureReport());  // all pictures used
  EXPECT_EQ(front_.status, Gbk("3 号屏已连接到服务器。"));
}

// A settings file that cannot be written is told once a run, in the status line of the connection
// that met it and in the log, never in a box; the connection goes on.
TEST_F(ConnectionLifecycleTest, UnwritableSettingsAreToldOnceAndTheConnectionGoesOn) {
  RecordingLog log;
  lifecycle_.SetEventLog(&log);
  lifecycle_.Start((dir_ / "missing" / "client.exe").string(), kAtom);
  ConnectByHand(0);
  EXPECT_EQ(front_.status, Gbk("1 号屏已连接到服务器。设置文件无法写入，服务器地址不会保存。"));
  EXPECT_EQ(log.Count("设置文件无法写入，服务器地址不会保存："), 1) << log.All();
  EXPECT_NE(log.All().find((dir_ / "missing" / "client.ini").string()), std::string::npos) << log.All();

  lifecycle_.ButtonClicked();  // leave, and connect again
  ConnectByHand(0);
  EXPECT_EQ(front_.status, Gbk("1 号屏已连接到服务器。"));
  lifecycle_.Close();
  EXPECT_EQ(log.Count("设置文件无法写入，服务器地址不会保存："), 1) << log.All();
  EXPECT_EQ(lifecycle_.SettingsFile(), nullptr);
}

// Text that is no numeric address can never be reached: the error status, a line in the log, and
// no tries, whether typed by hand or given to an unattended screen.
TEST_F(ConnectionLifecycleTest, ANonNumericAddressIsAnErrorWithoutRetries) {
  for (const bool unattended : {false, true}) {
    RecordingLog log;
    lifecycle_.SetEventLog(&log);
    Start();
    front_.address = "scoreboard-server";
    front_.log.clear();
    if (unattended)
      lifecycle_.ConnectUnattended();
    else
      lifecycle_.ButtonClicked();
    EXPECT_EQ(front_.status, Gbk("连接服务器时出错，请检查服务器地址和网络后重试。")) << unattended;
    EXPECT_TRUE(front_.log.empty()) << front_.log.front();  // no socket opened, no retry planned
    EXPECT_FALSE(lifecycle_.RetryPending());
    EXPECT_EQ(lifecycle_.State(), ConnectionState::kDisconnected);
    EXPECT_EQ(log.Count("“scoreboard-server”不是数字 IPv4 地址"), 1) << log.All();
  }
}

// What the log of a screen's day holds: the try, the connection and registration, each answer
// that changed the screen (an answer repeated by later polls once), the drop and the next try.
TEST_F(ConnectionLifecycleTest, TheLogTellsTheConnectionsStory) {
  RecordingLog log;
  lifecycle_.SetEventLog(&log);
  Start();
  front_.address = "127.0.0.1";
  front_.seat = 2;
  lifecycle_.ConnectUnattended();
  lifecycle_.Connected();
  const std::string splash = Reply('3', 10, std::string(1, '\0'));
  lifecycle_.Received(splash);
  lifecycle_.Received(splash);
  lifecycle_.Received(Reply('3', 15, Gbk("红队,98.5")));
  lifecycle_.Received(Reply('3', 15, Gbk("红队,98.5")));
  lifecycle_.Received(splash);
  lifecycle_.Disconnected();

  const std::vector<std::string> expected{
      "无人值守：比分窗口一直显示，没有服务器的回答时显示启动画面",
      "以座号 3 连线服务器 127.0.0.1:6688",
      "已连上服务器 127.0.0.1:6688，并以座号 3 注册",
      "状态：3 号屏已连接到服务器。",
      "服务器的回答改变了比分屏：启动画面",
      "服务器的回答改变了比分屏：成绩“红队,98.5”",
      "服务器的回答改变了比分屏：启动画面",
      "与服务器 127.0.0.1:6688 的连线已中断",
      "状态：3 号屏已与服务器断开。",
      "将于 10:20:31 再次连线服务器",
      "状态：3 号屏将于 10:20:31 重新连接服务器。",
  };
  std::vector<std::string> lines;
  for (const std::string& line : log.lines)
    if (line.rfind("状态：比分", 0) != 0) lines.push_back(line);
  EXPECT_EQ(lines, expected) << log.All();
}

TEST(ClockTextTest, TimeOfDayWrapsAtMidnight) {
  EXPECT_EQ(ClockText(9h + 5min + 7s + 999ms), "09:05:07");
  EXPECT_EQ(ClockText(23h + 59min + 59s + 2500ms), "00:00:01");
}

// ---- Servers that announce themselves ----------------------------------------------------

constexpr std::uint32_t kServerA = 0x0100000A;  // 10.0.0.1 in network byte order
constexpr std::uint32_t kServerB = 0x0200000A;  // 10.0.0.2

// An announcement as a server sends it: port 0x1B58 (7000), start `identity`, the hall's name.
std::string Announcement(char identity, const std::string& hall = "") {
  return std::string("SCOREBRD\x01" "A\x1B\x58\0\0\0\0\0\0\0", 19) + identity + static_cast<char>(hall.size()) +
         hall;
}

const std::string kSearchSettings = "[" + Gbk("网络") + "]\r\n" + Gbk("服务地址") + "=auto\r\n";

TEST_F(ConnectionLifecycleTest, SearchingScreenAsksAndTakesTheFirstServerHeard) {
  Start(kSearchSettings);
  EXPECT_TRUE(lifecycle_.ConnectsAtStart());
  lifecycle_.ConnectUnattended();
  EXPECT_EQ(front_.log, (std::vector<std::string>{"ask for servers", "retry timer"}));
  EXPECT_EQ(front_.retry_wait, 5000ms);
  EXPECT_EQ(front_.status, Gbk("正在寻找服务器..."));
  EXPECT_TRUE(lifecycle_.Searching());

  // Garbage, a query, a cut announcement and one of another format change nothing.
  for (const std::string& garbage :
       {std::string("hello"), std::string("SCOREBRD\x01Q"), Announcement('1').substr(0, 20),
        std::string("SCOREBRD\x02") + Announcement('1').substr(9)})
    lifecycle_.DatagramReceived(garbage, kServerA);
  EXPECT_EQ(front_.log.size(), 2u);

  lifecycle_.DatagramReceived(Announcement('1'), kServerA);
  EXPECT_EQ(front_.log.back(), "open 10.0.0.1:7000");
  EXPECT_FALSE(lifecycle_.Searching());
  lifecycle_.DatagramReceived(Announcement('2'), kServerB);
  lifecycle_.Connected();
  EXPECT_EQ(front_.status, Gbk("1 号屏已连接到服务器 10.0.0.1，另有服务器应答。"));
  EXPECT_EQ(front_.log.back(), "open 10.0.0.1:7000");
  // What was typed is kept: the next start searches again.
  EXPECT_NE(Settings().find(Gbk("服务地址") + "=auto\r\n"), std::string::npos);
}

TEST_F(ConnectionLifecycleTest, SearchingScreenSaysSoWhenNoServerAnswers) {
  Start(kSearchSettings);
  lifecycle_.ConnectUnattended();
  lifecycle_.RetryTimerFired();
  EXPECT_EQ(front_.status, Gbk("没有服务器应答，请输入服务器地址。"));
  EXPECT_EQ(front_.log, (std::vector<std::string>{"ask for servers", "retry timer"}));
  // It goes on listening.
  lifecycle_.DatagramReceived(Announcement('1'), kServerB);
  EXPECT_EQ(front_.log.back(), "open 10.0.0.2:7000");
}

TEST_F(ConnectionLifecycleTest, HallScreenTakesOnlyItsHallsServer) {
  Start(kSearchSettings + Gbk("会场") + "=" + Gbk("一号馆") + "\r\n");
  lifecycle_.ConnectUnattended();
  lifecycle_.DatagramReceived(Announcement('1', Gbk("二号馆")), kServerA);
  lifecycle_.DatagramReceived(Announcement('2'), kServerA);
  EXPECT_TRUE(lifecycle_.Searching());
  lifecycle_.DatagramReceived(Announcement('3', Gbk("一号馆")), kServerB);
  EXPECT_EQ(front_.log.back(), "open 10.0.0.2:7000");
  lifecycle_.Connected();
  EXPECT_EQ(front_.status, Gbk("1 号屏已连接到服务器 10.0.0.2（会场：一号馆）。"));
}

// A screen waiting to try its server again tries at once when that server has started anew,
// whether its address was typed or found.
TEST_F(ConnectionLifecycleTest, WaitingScreenComesBackWhenItsServerStartsAnew) {
  for (const bool typed : {true, false}) {
    SCOPED_TRACE(typed ? "typed" : "found");
    front_.log.clear();
    Start(typed ? "" : kSearchSettings);
    if (typed) front_.address = "10.0.0.1";
    lifecycle_.ConnectUnattended();
    lifecycle_.DatagramReceived(Announcement('1'), kServerA);
    lifecycle_.Connected();
    lifecycle_.DatagramReceived(Announcement('1'), kServerA);
    lifecycle_.Disconnected();
    ASSERT_TRUE(lifecycle_.RetryPending());
    const std::size_t waiting = front_.log.size();
    // The start it was connected to, and another server's new start: it keeps waiting.
    lifecycle_.DatagramReceived(Announcement('1'), kServerA);
    lifecycle_.DatagramReceived(Announcement('7'), kServerB);
    EXPECT_EQ(front_.log.size(), waiting);
    lifecycle_.DatagramReceived(Announcement('2'), kServerA);
    EXPECT_FALSE(lifecycle_.RetryPending());
    EXPECT_EQ(front_.log.back(), typed ? "open 10.0.0.1:6688" : "open 10.0.0.1:7000");
    // Failing at once, it waits its schedule: the start it tried is no longer new.
    lifecycle_.AttemptFailed();
    lifecycle_.DatagramReceived(Announcement('2'), kServerA);
    EXPECT_TRUE(lifecycle_.RetryPending());
    lifecycle_.End();
  }
}

TEST_F(ConnectionLifecycleTest, HotKeyEndsTheSearch) {
  Start(kSearchSettings);
  lifecycle_.ConnectUnattended();
  lifecycle_.HotKeyPressed(kAtom);
  EXPECT_FALSE(lifecycle_.Searching());
  lifecycle_.DatagramReceived(Announcement('1'), kServerA);
  EXPECT_EQ(front_.log, (std::vector<std::string>{"ask for servers", "retry timer"}));
}

TEST(SearchAddressTest, IsAutoInAnyCaseWithBlanks) {
  EXPECT_TRUE(IsSearchAddress("auto"));
  EXPECT_TRUE(IsSearchAddress(" AUTO\t"));
  EXPECT_FALSE(IsSearchAddress("automatic"));
  EXPECT_FALSE(IsSearchAddress("10.0.0.1"));
  EXPECT_FALSE(IsSearchAddress(""));
}

// ---- What the hall sees --------------------------------------------------------------------

enum class Event {
  kStartUnattended,
  kClick,
  kAttemptFails,
  kRetryFires,
  kConnects,
  kResult,
  kServerGoes,
  kHotKey,
};

struct SightCase {
  const char* name;
  std::string address;
  // Each event and what the screen shows after it.
  std::vector<std::pair<Event, std::string>> steps;
};

class SightTest : public ConnectionLifecycleTest, public testing::WithParamInterface<SightCase> {
 protected:
  void Happen(Event event) {
    switch (event) {
      case Event::kStartUnattended:
        lifecycle_.ConnectUnattended();
        return;
      case Event::kClick:
        lifecycle_.ButtonClicked();
        return;
      case Event::kAttemptFails:
        lifecycle_.AttemptFailed();
        return;
      case Event::kRetryFires:
        lifecycle_.RetryTimerFired();
        return;
      case Event::kConnects:
        lifecycle_.Connected();
        return;
      case Event::kResult:
        lifecycle_.Received(Reply('2', 15, Gbk("红队,98.5")));
        return;
      case Event::kServerGoes:
        lifecycle_.Disconnected();
        return;
      case Event::kHotKey:
        lifecycle_.HotKeyPressed(kAtom);
        return;
    }
  }
};

// An unattended screen never shows the desktop or the connection window while it has no answer;
// the hotkey hands it to a person; a screen started by hand is as it always was.
TEST_P(SightTest, TheHallSeesTheSplashUntilAPersonTakesTheScreen) {
  Start(GetParam().address == "auto" ? kSearchSettings : "");
  front_.address = GetParam().address;
  front_.seat = 1;
  const bool by_hand = GetParam().steps.front().first != Event::kStartUnattended;
  EXPECT_EQ(front_.Seen(), "connection window");
  for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
    const auto& [event, seen] = GetParam().steps[i];
    Happen(event);
    EXPECT_EQ(front_.Seen(), seen) << "after step " << i;
  }
  if (by_hand) {
    EXPECT_EQ(front_.connection_window_changes, 0);
  }
}

using E = Event;
INSTANTIATE_TEST_SUITE_P(
    Cases, SightTest,
    testing::Values(
        SightCase{"UnattendedUntilItsFirstAnswer",
                  "127.0.0.1",
                  {{E::kStartUnattended, "splash"},
                   {E::kAttemptFails, "splash"},
                   {E::kRetryFires, "splash"},
                   {E::kConnects, "splash"},
                   {E::kResult, "scores"}}},
        SightCase{"UnattendedLosesItsServer",
                  "127.0.0.1",
                  {{E::kStartUnattended, "splash"},
                   {E::kConnects, "splash"},
                   {E::kResult, "scores"},
                   {E::kServerGoes, "splash"},
                   {E::kRetryFires, "splash"},
                   {E::kAttemptFails, "splash"},
                   {E::kRetryFires, "splash"},
                   {E::kConnects, "splash"},
                   {E::kResult, "scores"}}},
        SightCase{"SearchingWithNoServerAnswering",
                  "auto",
                  {{E::kStartUnattended, "splash"}, {E::kRetryFires, "splash"}}},
        SightCase{"UnattendedWithAnAddressThatIsNone",
                  "scoreboard-server",
                  {{E::kStartUnattended, "splash"}, {E::kHotKey, "connection window"}}},
        // Taken over, the screen is the person's: it connects by the button and, losing its
        // server, shows the connection window as a screen started by hand does.
        SightCase{"HotKeyWhileWaitingHandsItToAPerson",
                  "127.0.0.1",
                  {{E::kStartUnattended, "splash"},
                   {E::kAttemptFails, "splash"},
                   {E::kHotKey, "connection window"},
                   {E::kClick, "connection window"},
                   {E::kConnects, "connection window"},
                   {E::kResult, "scores"},
                   {E::kServerGoes, "connection window"}}},
        SightCase{"HotKeyWhileShowingTakesItOffTheAir",
                  "127.0.0.1",
                  {{E::kStartUnattended, "splash"},
                   {E::kConnects, "splash"},
                   {E::kResult, "scores"},
                   {E::kHotKey, "connection window"}}},
        SightCase{"ByHandAsAlways",
                  "127.0.0.1",
                  {{E::kClick, "connection window"},
                   {E::kAttemptFails, "connection window"},
                   {E::kClick, "connection window"},
                   {E::kConnects, "connection window"},
                   {E::kResult, "scores"},
                   {E::kServerGoes, "connection window"},
                   {E::kHotKey, "connection window"}}}),
    [](const testing::TestParamInfo<SightCase>& param_info) { return param_info.param.name; });

// The connection window is hidden, but its status line and the log go on saying what happens.
TEST_F(ConnectionLifecycleTest, StatusAndLogGoOnWhileTheConnectionWindowIsHidden) {
  RecordingLog log;
  lifecycle_.SetEventLog(&log);
  Start();
  front_.address = "127.0.0.1";
  front_.seat = 1;
  lifecycle_.ConnectUnattended();
  lifecycle_.Connected();
  lifecycle_.Disconnected();
  EXPECT_FALSE(front_.connection_window_shown);
  EXPECT_TRUE(lifecycle_.OnTheAir());
  EXPECT_EQ(front_.status, Gbk("2 号屏将于 10:20:31 重新连接服务器。"));
  EXPECT_EQ(log.Count("状态：2 号屏将于 10:20:31 重新连接服务器。"), 1) << log.All();
  lifecycle_.HotKeyPressed(kAtom);
  EXPECT_FALSE(lifecycle_.OnTheAir());
  EXPECT_TRUE(front_.connection_window_shown);
  EXPECT_EQ(front_.status, Gbk("2 号屏已与服务器断开。"));
}

}  // namespace
}  // namespace client
