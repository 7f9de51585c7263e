// The real client program on a private X display, against a scripted server on 127.0.0.1:6688:
// what goes over the wire, what the screen shows, the hotkey, and the files beside the program.
//
// The same tests run against either program: the Linux one, or scoreboard-client.exe under Wine
// when SCOREBOARD_CLIENT_EXE names it (inside with_wine, which gives the prefix). There the hotkey
// is pressed as the scoring software presses it, by sendkey.exe through publics.dll in the same
// prefix, and the Wine processes share one display for the whole suite.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "access_setting.h"
#include "child_process.h"
#include "gbk_text.h"
#include "messages.h"
#include "pulled_cable.h"
#include "raw_peer.h"
#include "wait.h"
#include "window_kind.h"
#include "x11_tools.h"
#include "xvfb.h"

namespace client {
namespace {

using namespace std::chrono_literals;
using namespace testsupport;
using namespace testmsg;

constexpr std::uint16_t kPort = 6688;

// A picture file of one colour, the easiest to tell on a screenshot.
bool SaveSolidJpeg(const std::string& path, int width, int height, QColor colour) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(colour);
  return picture.save(QString::fromStdString(path), "JPEG");
}

// The Windows program under Wine, or nullptr for the Linux one.
const char* WindowsProgram() {
  return std::getenv("SCOREBOARD_CLIENT_EXE");
}

// A Windows program's command line through the wine loader (SCOREBOARD_WINE, its full path).
std::vector<std::string> UnderWine(std::vector<std::string> command) {
  command.insert(command.begin(), std::getenv("SCOREBOARD_WINE"));
  return command;
}

#define SKIP_UNDER_WINE(why) \
  if (WindowsProgram() != nullptr) GTEST_SKIP() << (why)

std::string ReplyTo(char seat, int code, const std::string& rest) {
  return testsupport::bytes::Reply(seat, code, rest);
}

class ClientProgramTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (WindowsProgram() == nullptr) return;
    shared_x_ = new Xvfb(1024, 768);
    if (const char* dots_per_inch = std::getenv("SCOREBOARD_WINE_LOGPIXELS"))
      SetDisplayScaling(dots_per_inch);
  }
  // The prefix's display scaling, as a hall's PC sets it (144 is 150 %), for every program started
  // after it.
  static void SetDisplayScaling(const std::string& dots_per_inch) {
    TempDir folder;
    ChildProcess set(UnderWine({"reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t",
                                "REG_DWORD", "/d", dots_per_inch, "/f"}),
                     {{"DISPLAY", shared_x_->display()}}, folder.path(), folder / "reg.log");
    ASSERT_EQ(set.Wait(30s), 0) << ReadFile(folder / "reg.log");
  }
  static void TearDownTestSuite() {
    delete shared_x_;
    shared_x_ = nullptr;
  }

  void SetUp() override {
    program_ = CopyInto(WindowsProgram() != nullptr ? WindowsProgram() : CLIENT_PROGRAM, folder_.path());
    std::filesystem::create_directory(runtime_.path() + "/rt");
    std::filesystem::permissions(runtime_.path() + "/rt", std::filesystem::perms::owner_all);
    if (shared_x_ == nullptr) own_x_ = std::make_unique<Xvfb>(1024, 768);
  }

  // Under Wine the next test's program must not meet this one, which Wine ends a little after
  // it is killed.
  void TearDown() override {
    if (client_ && WindowsProgram() != nullptr) client_->Stop();
  }

  const std::string& Display() const {
    return shared_x_ != nullptr ? shared_x_->display() : own_x_->display();
  }

  // The program's command line with `args`.
  std::vector<std::string> Command(std::vector<std::string> args) const {
    args.insert(args.begin(), program_);
    return WindowsProgram() != nullptr ? UnderWine(args) : args;
  }

  void Start(std::vector<std::string> args = {"--connect", "127.0.0.1", "--seat", "2"}) {
    Launch(Command(std::move(args)));
  }

  std::map<std::string, std::string> Environment() const {
    return {{"DISPLAY", Display()}, {"QT_QPA_PLATFORM", "xcb"}, {"XDG_RUNTIME_DIR", runtime_.path() + "/rt"}};
  }

  // Starts `argv`, which runs the program, on the test's display.
  void Launch(const std::vector<std::string>& argv) {
    client_ = std::make_unique<ChildProcess>(argv, Environment(), folder_.path(), folder_ / "client.log");
  }

  // Presses the client hotkey: on the X display, or under Wine through sendkey.exe and publics.dll.
  bool PressHotKey() {
    if (WindowsProgram() == nullptr) return PressKeys(Display(), "alt+q");
    ChildProcess press(
        UnderWine({std::getenv("SCOREBOARD_SENDKEY_EXE"), "Alt+Q", publics::BuiltInAccessText()}),
        Environment(), folder_.path(), folder_ / "sendkey.log");
    const std::optional<int> status = press.Wait(30s);
    if (status == 0) return true;
    ADD_FAILURE() << "sendkey: " << (status ? std::to_string(*status) : "still running") << "\n"
                  << ReadFile(folder_ / "sendkey.log");
    return false;
  }

  // Where a point of a window's client area, `client_width` x `client_height`, lies on the screen:
  // the window whose title contains `title`. Without a window manager the Linux windows have no
  // frame; under Wine a window draws its own: an equal border on three sides and the title bar on
  // top.
  std::optional<QPoint> InWindow(const std::string& title, int client_width, int client_height, int x,
                                 int y) {
    QRect window;
    if (!WaitUntil([&] { return !(window = WindowGeometry(Display(), title)).isEmpty(); }, 30s)) return {};
    const int border = (window.width() - client_width) / 2;
    const int top = window.height() - client_height - border;
    return window.topLeft() + QPoint(border + x, top + y);
  }
  std::optional<QPoint> InConnectionWindow(int x, int y) { return InWindow("比分显示终端", 311, 98, x, y); }

  // Starts the program connecting to us and takes its register message.
  void StartConnected() {
    Start();
    peer_ = listener_->Accept(30s);
    ASSERT_GE(peer_.fd(), 0) << "no connection; log: " << ReadFile(folder_ / "client.log");
    ASSERT_EQ(peer_.ReceiveExactly(18, 30s), Register('2'));
  }

  // Answers the next poll with `reply`.
  void Answer(const std::string& reply) {
    ASSERT_EQ(peer_.ReceiveExactly(18, 15s), Poll('2'));
    peer_.Send(reply);
  }

  // The screen once `condition` holds for it (the last one looked at otherwise).
  QImage ScreenWhen(const std::function<bool(const QImage&)>& condition) {
    QImage shot;
    WaitUntil(
        [&] {
          shot = Screenshot(Display());
          return !shot.isNull() && condition(shot);
        },
        30s, 100ms);
    return shot;
  }

  static Xvfb* shared_x_;
  TempDir folder_;
  TempDir runtime_;
  std::string program_;
  std::unique_ptr<Xvfb> own_x_;
  std::optional<RawListener> listener_{std::in_place, kPort};
  RawPeer peer_;
  std::unique_ptr<ChildProcess> client_;
};

Xvfb* ClientProgramTest::shared_x_ = nullptr;

TEST_F(ClientProgramTest, RegistersThenPollsAboutEvery900Milliseconds) {
  StartConnected();
  const auto first = std::chrono::steady_clock::now();
  ASSERT_EQ(peer_.ReceiveExactly(18, 5s), Poll('2'));
  const auto second = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(peer_.ReceiveExactly(18, 5s), Poll('2'));
  const auto elapsed = std::chrono::steady_clock::now() - second;
  // Three intervals of 900 ms, with room for a busy machine both ways: the timer keeps its
  // schedule, so a poll that a busy machine delayed is followed by one that comes sooner.
  EXPECT_GT(elapsed, 1500ms);
  EXPECT_LT(elapsed, 5000ms);
  EXPECT_LT(second - first, 1500ms);
  // The address is kept beside the program.
  EXPECT_NE(platform::FromGbk(ReadFile(folder_ / "scoreboard-client.ini"))
                .indexOf(QStringLiteral("服务地址=127.0.0.1")),
            -1);
}

TEST_F(ClientProgramTest, HotKeyHidesTheScreenAndLeaves) {
  StartConnected();
  Answer(ReplyTo('2', 10, std::string(1, '\0')));
  ScreenWhen([](const QImage& shot) { return CornerHue(shot) == Hue::Red; });
  ASSERT_TRUE(PressHotKey());
  std::string rest;
  ASSERT_TRUE(WaitUntil(
      [&] {
        rest += peer_.Receive(200ms, 20ms);
        return rest.size() >= 18 && rest.substr(rest.size() - 18) == Leave('2');
      },
      30s));
  EXPECT_TRUE(peer_.WaitClosed(15s));
  // The score window is gone: the root window's black shows in the corner again, and the
  // connection window has come up for the person who pressed the key.
  const QImage shot =
      ScreenWhen([](const QImage& s) { return MeanColour(s, QRect(0, 0, 30, 30)).value() < 10; });
  EXPECT_LT(MeanColour(shot, QRect(0, 0, 30, 30)).value(), 10);
  EXPECT_TRUE(WaitUntil([&] { return WindowMapped(Display(), "比分显示终端"); }));
  EXPECT_TRUE(client_->Running());
  // Leaving was the operator's decision: the screen, started unattended, does not come back.
  EXPECT_LT(listener_->Accept(4s).fd(), 0);
}

// The operator's PC restarts: the server closes every connection and is gone for a while.
TEST_F(ClientProgramTest, ServerBackAfterARestartIsFoundWithoutInput) {
  StartConnected();
  peer_.Close();
  listener_.reset();
  std::this_thread::sleep_for(3s);
  listener_.emplace(kPort);
  RawPeer again = listener_->Accept(30s);
  ASSERT_GE(again.fd(), 0) << "no new connection; log: " << ReadFile(folder_ / "client.log");
  EXPECT_EQ(again.ReceiveExactly(18, 15s), Register('2'));
  EXPECT_EQ(again.ReceiveExactly(18, 15s), Poll('2'));
}

TEST_F(ClientProgramTest, ScreenStartedBeforeItsServerConnectsOnceItListens) {
  listener_.reset();
  Start();
  std::this_thread::sleep_for(2500ms);
  EXPECT_TRUE(client_->Running());
  listener_.emplace(kPort);
  peer_ = listener_->Accept(30s);
  ASSERT_GE(peer_.fd(), 0) << "no connection; log: " << ReadFile(folder_ / "client.log");
  EXPECT_EQ(peer_.ReceiveExactly(18, 15s), Register('2'));
}

// The cable to the server is pulled: every packet of the connection is lost on the way, both
// ways, and no FIN or RST ever comes. The screen notices within seconds, where TCP alone would
// take a quarter of an hour, and starts reconnecting; a new connection gets through.
TEST_F(ClientProgramTest, ServerGoneWithoutAWordIsNoticedAndSoughtAgain) {
  SKIP_UNDER_WINE(
      "the cable is pulled in the screen's network namespace, and Wine's sockets live in the wineserver");
  PulledCable cable;
  ASSERT_TRUE(cable.ready());
  CableListener server(kPort);
  Launch(cable.OnScreenSide({program_, "--connect", PulledCable::kServerAddress, "--seat", "2"}));
  const int first = server.Accept(20000);
  ASSERT_GE(first, 0) << "no connection; log: " << ReadFile(folder_ / "client.log");
  EXPECT_EQ(ReceiveExactly(first, 18, 10000), Register('2'));
  sockaddr_in screen{};
  socklen_t size = sizeof screen;
  ASSERT_EQ(getpeername(first, reinterpret_cast<sockaddr*>(&screen), &size), 0);
  ASSERT_TRUE(cable.Pull(ntohs(screen.sin_port)));

  const auto pulled = std::chrono::steady_clock::now();
  const int again = server.Accept(40000);
  const auto noticed = std::chrono::steady_clock::now() - pulled;
  ::close(first);
  ASSERT_GE(again, 0) << "the screen never noticed; log: " << ReadFile(folder_ / "client.log");
  EXPECT_EQ(ReceiveExactly(again, 18, 10000), Register('2'));
  ::close(again);
  // About 11 s to give up on the silent server, then the first try about a second later.
  EXPECT_LT(noticed, 20s);
}

// A server that takes every connection and drops it at once: the screen keeps trying, but in
// its own time, not in a tight loop.
TEST_F(ClientProgramTest, ServerThatDropsEveryConnectionIsTriedCalmly) {
  Start();
  std::vector<std::chrono::steady_clock::time_point> accepted;
  const auto until = std::chrono::steady_clock::now() + 12s;
  while (std::chrono::steady_clock::now() < until) {
    RawPeer peer = listener_->Accept(
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()));
    if (peer.fd() < 0) break;
    accepted.push_back(std::chrono::steady_clock::now());
    peer.Close();
  }
  ASSERT_GE(accepted.size(), 3u) << "the screen stopped trying; log: " << ReadFile(folder_ / "client.log");
  const auto average = (accepted.back() - accepted.front()) / static_cast<int>(accepted.size() - 1);
  EXPECT_GE(average, 1s);
  EXPECT_TRUE(client_->Running());
}

TEST_F(ClientProgramTest, SplashUnitAndScoreAndScoreAloneShow) {
  // Colours from the settings file: red unit names, lime scores.
  WriteFile(folder_ / "scoreboard-client.ini",
            platform::ToGbk(QStringLiteral("[设置]\r\n单位字体颜色=clRed\r\n分数字体颜色=$0000FF00\r\n")));
  StartConnected();
  const QRect unit_area(8, 54, 1014, 122);    // the unit name label on 1024 x 768
  const QRect lower_area(0, 490, 1024, 180);  // below the logo, inside both score labels

  Answer(ReplyTo('2', 10, std::string(1, '\0')));
  QImage shot = ScreenWhen([](const QImage& s) { return CornerHue(s) == Hue::Red; });
  EXPECT_EQ(CornerHue(shot), Hue::Red);

  Answer(ReplyTo('2', 15, "Team A,95"));
  shot = ScreenWhen([&](const QImage& s) {
    return CornerHue(s) == Hue::Blue && CountNear(s, lower_area, QColor(0, 255, 0)) > 200;
  });
  EXPECT_EQ(CornerHue(shot), Hue::Blue);
  EXPECT_GT(CountNear(shot, unit_area, QColor(255, 0, 0)), 200);
  EXPECT_GT(CountNear(shot, lower_area, QColor(0, 255, 0)), 200);
  // The whole screen, pixel for pixel, at any display scaling: the far corner too.
  EXPECT_EQ(WindowGeometry(Display(), "Scoreboard screen"), QRect(0, 0, 1024, 768));
  EXPECT_EQ(CornerHue(shot.mirrored(true, true)), Hue::Blue);

  // The score alone starts in the unit colour.
  Answer(ReplyTo('2', 15, "-1,88"));
  shot = ScreenWhen([&](const QImage& s) {
    return CornerHue(s) == Hue::Green && CountNear(s, lower_area, QColor(255, 0, 0)) > 200;
  });
  EXPECT_EQ(CornerHue(shot), Hue::Green);
  EXPECT_GT(CountNear(shot, lower_area, QColor(255, 0, 0)), 200);
  EXPECT_EQ(CountNear(shot, unit_area, QColor(255, 0, 0)), 0);
}

// The score window is part of the screen program, not a task of its own: window managers keep it
// out of the taskbar and the window switcher.
TEST_F(ClientProgramTest, ScoreWindowIsAToolWindowOfTheProgram) {
  SKIP_UNDER_WINE("Wine gives its unmanaged windows no window-manager hints (type normal, no owner)");
  StartConnected();
  Answer(ReplyTo('2', 10, std::string(1, '\0')));
  std::optional<WindowKind> kind;
  ASSERT_TRUE(
      WaitUntil([&] { return (kind = KindOfWindow(Display(), "Scoreboard screen")).has_value(); }, 30s));
  ASSERT_FALSE(kind->types.empty());
  EXPECT_EQ(kind->types.front(), "_NET_WM_WINDOW_TYPE_UTILITY");
  EXPECT_TRUE(kind->transient);
  EXPECT_EQ(WindowGeometry(Display(), "Scoreboard screen"), QRect(0, 0, 1024, 768));
}

TEST_F(ClientProgramTest, PictureFilesBesideTheProgramReplaceTheBuiltInOnes) {
  ASSERT_TRUE(SaveSolidJpeg(folder_ / "分值.jpg", 80, 60, QColor(230, 230, 0)));
  ASSERT_TRUE(SaveSolidJpeg(folder_ / "竞赛.jpg", 80, 60, QColor(230, 0, 230)));
  StartConnected();

  Answer(ReplyTo('2', 11, std::string(1, '\0')));
  QImage shot = ScreenWhen(
      [](const QImage& s) { return CountNear(s, QRect(0, 0, 30, 30), QColor(230, 0, 230)) > 800; });
  EXPECT_GT(CountNear(shot, QRect(0, 0, 30, 30), QColor(230, 0, 230)), 800);

  Answer(ReplyTo('2', 15, "-1,7"));
  shot = ScreenWhen(
      [](const QImage& s) { return CountNear(s, QRect(0, 0, 30, 30), QColor(230, 230, 0)) > 800; });
  EXPECT_GT(CountNear(shot, QRect(0, 0, 30, 30), QColor(230, 230, 0)), 800);
}

// The pictures lie beside the program, not in the folder it was started from: started from a
// folder with other pictures in it, the screen shows its own.
TEST_F(ClientProgramTest, PicturesBesideTheProgramWinOverThoseOfTheStartFolder) {
  ASSERT_TRUE(SaveSolidJpeg(folder_ / "竞赛.jpg", 80, 60, QColor(230, 0, 230)));
  TempDir elsewhere;
  ASSERT_TRUE(SaveSolidJpeg(elsewhere / "竞赛.jpg", 80, 60, QColor(0, 200, 0)));
  client_ = std::make_unique<ChildProcess>(Command({"--connect", "127.0.0.1", "--seat", "2"}), Environment(),
                                           elsewhere.path(), folder_ / "client.log");
  peer_ = listener_->Accept(20s);
  ASSERT_GE(peer_.fd(), 0) << "no connection; log: " << ReadFile(folder_ / "client.log");
  ASSERT_EQ(peer_.ReceiveExactly(18, 10s), Register('2'));
  Answer(ReplyTo('2', 11, std::string(1, '\0')));
  const QImage shot = ScreenWhen(
      [](const QImage& s) { return CountNear(s, QRect(0, 0, 30, 30), QColor(230, 0, 230)) > 800; });
  EXPECT_GT(CountNear(shot, QRect(0, 0, 30, 30), QColor(230, 0, 230)), 800);
}

// A picture file that cannot be used (random bytes, cut short, too large) never blocks an
// unattended screen: it connects as quickly as ever, no box appears, the good splash file beside it
// is shown, and the log names the file and why.
TEST_F(ClientProgramTest, ABadPictureFileNeitherBlocksTheScreenNorHidesTheGoodOne) {
  ASSERT_TRUE(SaveSolidJpeg(folder_ / "竞赛.jpg", 80, 60, QColor(230, 0, 230)));
  ASSERT_TRUE(SaveSolidJpeg(folder_ / "whole.jpg", 320, 240, QColor(230, 230, 0)));
  const std::string whole = ReadFile(folder_ / "whole.jpg");
  std::string huge = whole;  // claims 10000 x 8000 pixels
  huge.replace(huge.find("\xFF\xC0") + 5, 4, "\x1F\x40\x27\x10");
  const struct {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"random bytes", "\x0D\xBD\x17\x90\x42\x00 no picture", "不是 JPEG 图片"},
      {"cut short", whole.substr(0, whole.size() * 2 / 3), "文件不完整"},
      {"10000 x 8000", huge, "图片过大"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(folder_ / "分值.jpg", c.bytes);
    std::filesystem::remove(folder_ / "scoreboard-client.log");
    const auto started = std::chrono::steady_clock::now();
    Start();
    peer_ = listener_->Accept(20s);
    ASSERT_GE(peer_.fd(), 0) << "no connection; log: " << ReadFile(folder_ / "client.log");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s) << "connected late";
    ASSERT_EQ(peer_.ReceiveExactly(18, 10s), Register('2'));
    Answer(ReplyTo('2', 11, std::string(1, '\0')));
    const QImage shot = ScreenWhen(
        [](const QImage& s) { return CountNear(s, QRect(0, 0, 30, 30), QColor(230, 0, 230)) > 800; });
    EXPECT_GT(CountNear(shot, QRect(0, 0, 30, 30), QColor(230, 0, 230)), 800) << "the good splash file";
    const std::string log = ReadFile(folder_ / "scoreboard-client.log");
    EXPECT_NE(log.find(std::string("图片文件“分值.jpg”无法使用（") + c.why), std::string::npos) << log;
    // A box would have the window's first title; the window itself has the connected one by now.
    ChildProcess box({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^比分显示终端$"},
                     {{"DISPLAY", Display()}}, folder_.path(), folder_ / "box.log");
    EXPECT_NE(box.Wait(15s), 0) << "an error box";
    client_->Stop();
    peer_ = RawPeer();
  }
}

// A screen started by hand, connected by its button at 33, 40 (64 x 25) to the address it kept;
// its close button sits at 216, 40.
TEST_F(ClientProgramTest, CloseButtonEndsTheProgramAndLeaves) {
  WriteFile(folder_ / "scoreboard-client.ini",
            platform::ToGbk(QStringLiteral("[网络]\r\n服务地址=127.0.0.1\r\n座位=2\r\n")));
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return WindowMapped(Display(), "比分显示终端"); }, 30s));
  const std::optional<QPoint> connect_button = InConnectionWindow(33 + 32, 40 + 12);
  ASSERT_TRUE(connect_button);
  ASSERT_TRUE(ClickAt(Display(), connect_button->x(), connect_button->y()));
  peer_ = listener_->Accept(20s);
  ASSERT_GE(peer_.fd(), 0) << "no connection; log: " << ReadFile(folder_ / "client.log");
  ASSERT_EQ(peer_.ReceiveExactly(18, 10s), Register('2'));
  const std::optional<QPoint> close_button = InConnectionWindow(216 + 32, 40 + 12);
  ASSERT_TRUE(close_button);
  ASSERT_TRUE(ClickAt(Display(), close_button->x(), close_button->y()));
  EXPECT_EQ(client_->Wait(30s), 0);
  std::string rest = peer_.Receive(3s, 100ms);
  ASSERT_GE(rest.size(), 18u);
  EXPECT_EQ(rest.substr(rest.size() - 18), Leave('2'));
}

// A settings file that cannot be written: the address is not saved, the log of the day says so
// once, no box appears, and the screen goes on polling meanwhile.
TEST_F(ClientProgramTest, UnwritableSettingsAreLoggedAndTheScreenGoesOn) {
  std::filesystem::create_directory(folder_ / "scoreboard-client.ini");
  StartConnected();
  for (int i = 0; i < 2; ++i) ASSERT_EQ(peer_.ReceiveExactly(18, 15s), Poll('2'));
  EXPECT_TRUE(client_->Running());
  const std::string log = ReadFile(folder_ / "scoreboard-client.log");
  const std::string told = "设置文件无法写入，服务器地址不会保存：";
  EXPECT_NE(log.find(told), std::string::npos) << log;
  EXPECT_EQ(log.find(told), log.rfind(told)) << log;
  EXPECT_NE(log.find("程序启动：scoreboard-client"), std::string::npos) << log;
  // The box would have the window's first title; the window itself has the connected one by now.
  ChildProcess box({"/usr/bin/xdotool", "search", "--onlyvisible", "--name", "^比分显示终端$"},
                   {{"DISPLAY", Display()}}, folder_.path(), folder_ / "box.log");
  EXPECT_NE(box.Wait(15s), 0) << "an error box";
}

// A --connect text that is no numeric address: the error status and one line in the log that
// says why, and no tries at all, where before it tried again for ever.
TEST_F(ClientProgramTest, ANonNumericAddressIsAnErrorAndNeverTriedAgain) {
  Start({"--connect", "scoreboard-server", "--seat", "2"});
  const auto log = [&] { return ReadFile(folder_ / "scoreboard-client.log"); };
  ASSERT_TRUE(WaitUntil([&] { return log().find("不是数字 IPv4 地址") != std::string::npos; }, 30s)) << log();
  // An unattended screen plans its first try again within about a second: wait for longer.
  std::this_thread::sleep_for(3s);
  const std::string said = log();
  EXPECT_NE(said.find("状态：连接服务器时出错，请检查服务器地址和网络后重试。"), std::string::npos) << said;
  EXPECT_EQ(said.find("再次连线"), std::string::npos) << said;
  EXPECT_EQ(said.find("连线服务器 scoreboard-server"), std::string::npos) << said;
  EXPECT_TRUE(client_->Running());
}

struct UnattendedStartCase {
  const char* name;
  std::vector<std::string> args;
  std::string settings;  // UTF-8; empty: no settings file
};

// What the hall sees of a screen nobody attends: never the desktop nor the connection window.
class UnattendedSightTest : public ClientProgramTest, public testing::WithParamInterface<UnattendedStartCase> {
 protected:
  // The splash fills the screen, from corner to corner, and no other window is shown over it.
  void ExpectSplashAlone(const std::string& when) {
    const QImage shot = ScreenWhen([](const QImage& s) { return CornerHue(s) == Hue::Red; });
    EXPECT_EQ(CornerHue(shot), Hue::Red) << when;
    EXPECT_EQ(CornerHue(shot.mirrored(true, true)), Hue::Red) << when;
    EXPECT_EQ(WindowGeometry(Display(), "Scoreboard screen"), QRect(0, 0, 1024, 768)) << when;
    EXPECT_FALSE(WindowMapped(Display(), "比分显示终端")) << when;
  }
  // For a while, through retries: looked at now and then.
  void ExpectSplashAloneFor(std::chrono::milliseconds span, const std::string& when) {
    const auto until = std::chrono::steady_clock::now() + span;
    do {
      ExpectSplashAlone(when);
      std::this_thread::sleep_for(500ms);
    } while (std::chrono::steady_clock::now() < until && !HasFailure());
  }
};

TEST_P(UnattendedSightTest, SplashBeforeTheFirstAnswerAndWhileTheServerIsAway) {
  if (!GetParam().settings.empty())
    WriteFile(folder_ / "scoreboard-client.ini", platform::ToGbk(QString::fromStdString(GetParam().settings)));
  listener_.reset();
  Start(GetParam().args);
  ExpectSplashAloneFor(3s, "before its server listens");

  listener_.emplace(kPort);
  peer_ = listener_->Accept(20s);
  ASSERT_GE(peer_.fd(), 0) << "no connection; log: " << ReadFile(folder_ / "client.log");
  ASSERT_EQ(peer_.ReceiveExactly(18, 10s), Register('2'));
  ExpectSplashAlone("connected, before its first answer");
  Answer(ReplyTo('2', 15, "Team A,95"));
  EXPECT_EQ(CornerHue(ScreenWhen([](const QImage& s) { return CornerHue(s) == Hue::Blue; })), Hue::Blue);

  // The server goes away (its PC restarts).
  peer_.Close();
  listener_.reset();
  ExpectSplashAloneFor(3s, "while its server is away");
  const std::string log = ReadFile(folder_ / "scoreboard-client.log");
  EXPECT_NE(log.find("重新连接服务器。"), std::string::npos) << log;

  // A person at the screen presses its hotkey: the connection window, over the desktop.
  ASSERT_TRUE(PressHotKey());
  EXPECT_TRUE(WaitUntil([&] { return WindowMapped(Display(), "比分显示终端"); }));
  const QImage shot =
      ScreenWhen([](const QImage& s) { return MeanColour(s, QRect(0, 0, 30, 30)).value() < 10; });
  EXPECT_LT(MeanColour(shot, QRect(0, 0, 30, 30)).value(), 10);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnattendedSightTest,
    testing::Values(UnattendedStartCase{"ConnectOption", {"--connect", "127.0.0.1", "--seat", "2"}, ""},
                    UnattendedStartCase{"SettingsFile", {}, "[网络]\r\n服务地址=127.0.0.1\r\n座位=2\r\n自动连接=1\r\n"}),
    [](const testing::TestParamInfo<UnattendedStartCase>& param_info) { return param_info.param.name; });

// The colour dialog opens on a double click on the seat caption; an unchanged save writes both
// colours in their written form.
TEST_F(ClientProgramTest, UnchangedColourSaveRewritesTheColours) {
  WriteFile(folder_ / "scoreboard-client.ini",
            platform::ToGbk(QStringLiteral("[设置]\r\n单位字体颜色=$000000\r\n分数字体颜色=$FF\r\n")));
  Start({});
  ASSERT_TRUE(WaitUntil([&] { return WindowMapped(Display(), "比分显示终端"); }, 30s));
  const std::optional<QPoint> seat_caption = InConnectionWindow(211 + 10, 18 + 6);
  ASSERT_TRUE(seat_caption);
  ASSERT_TRUE(DoubleClickAt(Display(), seat_caption->x(), seat_caption->y(), 1));
  // The dialog, 294 x 128, has its save button at 56, 84 (75 x 25).
  const std::optional<QPoint> save_button = InWindow("设置", 294, 128, 56 + 37, 84 + 12);
  ASSERT_TRUE(save_button) << "no colour dialog; log: " << ReadFile(folder_ / "client.log");
  ASSERT_TRUE(ClickAt(Display(), save_button->x(), save_button->y()));
  QString settings;
  EXPECT_TRUE(WaitUntil(
      [&] {
        settings = platform::FromGbk(ReadFile(folder_ / "scoreboard-client.ini"));
        return settings.contains(QStringLiteral("单位字体颜色=clBlack")) &&
               settings.contains(QStringLiteral("分数字体颜色=clRed"));
      },
      30s))
      << settings.toStdString();
  EXPECT_TRUE(WaitUntil([&] { return !WindowMapped(Display(), "设置"); }, 30s));
}

// Started from a desktop (no terminal for its messages), a bad command line is also shown in an
// error box; the program ends once it is answered.
TEST_F(ClientProgramTest, BadCommandLineIsRefusedInABox) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--seat", "9"}, std::vector<std::string>{"--bogus"}}) {
    Start(args);
    ASSERT_TRUE(WaitUntil([&] { return WindowMapped(Display(), "scoreboard-client"); }, 30s)) << args[0];
    // The box takes the keyboard, and Return answers it.
    ChildProcess focus({"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name",
                        "^scoreboard-client$", "windowfocus", "--sync"},
                       {{"DISPLAY", Display()}});
    EXPECT_EQ(focus.Wait(30s), 0) << args[0];
    EXPECT_TRUE(PressKeys(Display(), "Return"));
    EXPECT_EQ(client_->Wait(30s), 2) << args[0];
    EXPECT_NE(ReadFile(folder_ / "client.log").find("用法：scoreboard-client"), std::string::npos);
  }
}

struct CommandLineCase {
  const char* name;
  std::vector<std::string> args;
  std::string display;  // empty: none set
  int status;
  std::string output;  // a part of what the program writes
};

// Without a display the program still answers, and says in one line that it cannot show itself.
class CommandLineTest : public ClientProgramTest, public testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLineTest, AnswersWithoutADisplay) {
  if (GetParam().status == 1) SKIP_UNDER_WINE("Windows has a desktop to show on at all times");
  ChildProcess program(Command(GetParam().args),
                       {{"DISPLAY", GetParam().display.empty() ? std::string(kUnset) : GetParam().display},
                        {"QT_QPA_PLATFORM", kUnset},
                        {"XDG_RUNTIME_DIR", runtime_.path() + "/rt"}},
                       folder_.path(), folder_ / "out.log");
  EXPECT_EQ(program.Wait(30s), GetParam().status);
  const std::string output = ReadFile(folder_ / "out.log");
  EXPECT_NE(output.find(GetParam().output), std::string::npos) << output;
  if (GetParam().status == 1) {
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    testing::Values(CommandLineCase{"Help", {"--help"}, "", 0, "用法：scoreboard-client"},
                    CommandLineCase{"Version", {"--version"}, "", 0, "scoreboard-client 1."},
                    CommandLineCase{"Unknown", {"--bogus"}, "", 2, "用法：scoreboard-client"},
                    CommandLineCase{"UnknownNamed", {"--bogus"}, "", 2, "不认识的参数：--bogus"},
                    CommandLineCase{"SeatOutOfRange", {"--seat", "9"}, "", 2, "没有座号“9”"},
                    CommandLineCase{"NoDisplaySet", {}, "", 1, "scoreboard-client: 没有显示器"},
                    CommandLineCase{"DisplayNotThere",
                                    {"--connect", "127.0.0.1"},
                                    ":93",
                                    1,
                                    "scoreboard-client: 无法打开显示器 :93"}),
    [](const testing::TestParamInfo<CommandLineCase>& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace client
