// The real client program on a private X display, against a scripted server on 127.0.0.1:6688:
// what goes over the wire, what the screen shows, the hotkey, and the files beside the program.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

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

std::string ReplyTo(char seat, int code, const std::string& rest) {
  return testsupport::bytes::Reply(seat, code, rest);
}

class ClientProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    program_ = CopyInto(CLIENT_PROGRAM, folder_.path());
    std::filesystem::create_directory(runtime_.path() + "/rt");
    std::filesystem::permissions(runtime_.path() + "/rt", std::filesystem::perms::owner_all);
  }

  void Start(std::vector<std::string> args = {"--connect", "127.0.0.1", "--seat", "2"}) {
    args.insert(args.begin(), program_);
    Launch(args);
  }

  // Starts `argv`, which runs the program, on the test's display.
  void Launch(const std::vector<std::string>& argv) {
    client_ = std::make_unique<ChildProcess>(
        argv,
        std::map<std::string, std::string>{{"DISPLAY", x_.display()},
                                           {"QT_QPA_PLATFORM", "xcb"},
                                           {"XDG_RUNTIME_DIR", runtime_.path() + "/rt"}},
        folder_.path(), folder_ / "client.log");
  }

  // Starts the program connecting to us and takes its register message.
  void StartConnected() {
    Start();
    peer_ = listener_->Accept(20s);
    ASSERT_GE(peer_.fd(), 0) << "no connection; log: " << ReadFile(folder_ / "client.log");
    ASSERT_EQ(peer_.ReceiveExactly(18, 10s), Register('2'));
  }

  // Answers the next poll with `reply`.
  void Answer(const std::string& reply) {
    ASSERT_EQ(peer_.ReceiveExactly(18, 5s), Poll('2'));
    peer_.Send(reply);
  }

  // The screen once `condition` holds for it (the last one looked at otherwise).
  QImage ScreenWhen(const std::function<bool(const QImage&)>& condition) {
    QImage shot;
    WaitUntil(
        [&] {
          shot = Screenshot(x_.display());
          return !shot.isNull() && condition(shot);
        },
        15s, 100ms);
    return shot;
  }

  TempDir folder_;
  TempDir runtime_;
  std::string program_;
  Xvfb x_{1024, 768};
  std::optional<RawListener> listener_{std::in_place, kPort};
  RawPeer peer_;
  std::unique_ptr<ChildProcess> client_;
};

TEST_F(ClientProgramTest, RegistersThenPollsAboutEvery900Milliseconds) {
  StartConnected();
  const auto first = std::chrono::steady_clock::now();
  ASSERT_EQ(peer_.ReceiveExactly(18, 5s), Poll('2'));
  const auto second = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(peer_.ReceiveExactly(18, 5s), Poll('2'));
  const auto elapsed = std::chrono::steady_clock::now() - second;
  // Three intervals of 900 ms, with room for a busy machine.
  EXPECT_GT(elapsed, 2000ms);
  EXPECT_LT(elapsed, 4500ms);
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
  ASSERT_TRUE(PressKeys(x_.display(), "alt+q"));
  std::string rest;
  ASSERT_TRUE(WaitUntil([&] {
    rest += peer_.Receive(200ms, 20ms);
    return rest.size() >= 18 && rest.substr(rest.size() - 18) == Leave('2');
  }));
  EXPECT_TRUE(peer_.WaitClosed(5s));
  // The score window is gone: the root window's black shows in the corner again.
  const QImage shot =
      ScreenWhen([](const QImage& s) { return MeanColour(s, QRect(0, 0, 30, 30)).value() < 10; });
  EXPECT_LT(MeanColour(shot, QRect(0, 0, 30, 30)).value(), 10);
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
  RawPeer again = listener_->Accept(15s);
  ASSERT_GE(again.fd(), 0) << "no new connection; log: " << ReadFile(folder_ / "client.log");
  EXPECT_EQ(again.ReceiveExactly(18, 5s), Register('2'));
  EXPECT_EQ(again.ReceiveExactly(18, 5s), Poll('2'));
}

TEST_F(ClientProgramTest, ScreenStartedBeforeItsServerConnectsOnceItListens) {
  listener_.reset();
  Start();
  std::this_thread::sleep_for(2500ms);
  EXPECT_TRUE(client_->Running());
  listener_.emplace(kPort);
  peer_ = listener_->Accept(15s);
  ASSERT_GE(peer_.fd(), 0) << "no connection; log: " << ReadFile(folder_ / "client.log");
  EXPECT_EQ(peer_.ReceiveExactly(18, 5s), Register('2'));
}

// The cable to the server is pulled: every packet of the connection is lost on the way, both
// ways, and no FIN or RST ever comes. The screen notices within seconds, where TCP alone would
// take a quarter of an hour, and starts reconnecting; a new connection gets through.
TEST_F(ClientProgramTest, ServerGoneWithoutAWordIsNoticedAndSoughtAgain) {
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
  StartConnected();
  Answer(ReplyTo('2', 10, std::string(1, '\0')));
  std::optional<WindowKind> kind;
  ASSERT_TRUE(
      WaitUntil([&] { return (kind = KindOfWindow(x_.display(), "Scoreboard screen")).has_value(); }, 15s));
  ASSERT_FALSE(kind->types.empty());
  EXPECT_EQ(kind->types.front(), "_NET_WM_WINDOW_TYPE_UTILITY");
  EXPECT_TRUE(kind->transient);
  EXPECT_EQ(WindowGeometry(x_.display(), "Scoreboard screen"), QRect(0, 0, 1024, 768));
}

TEST_F(ClientProgramTest, PictureFilesBesideTheProgramReplaceTheBuiltInOnes) {
  QImage yellow(80, 60, QImage::Format_RGB32);
  yellow.fill(QColor(230, 230, 0));
  ASSERT_TRUE(yellow.save(QString::fromStdString(folder_ / "分值.jpg"), "JPEG"));
  QImage magenta(80, 60, QImage::Format_RGB32);
  magenta.fill(QColor(230, 0, 230));
  ASSERT_TRUE(magenta.save(QString::fromStdString(folder_ / "竞赛.jpg"), "JPEG"));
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

TEST_F(ClientProgramTest, CloseButtonEndsTheProgramAndLeaves) {
  StartConnected();
  // The connection window, centred on the 1024 x 768 screen, is not covered while no reply has
  // shown the score window. Its close button sits at 216, 40 (64 x 25) in the window.
  const int left = 512 - 311 / 2;
  const int top = 384 - 98 / 2;
  ASSERT_TRUE(WaitUntil([&] { return WindowMapped(x_.display(), "比分显示终端"); }));
  ASSERT_TRUE(ClickAt(x_.display(), left + 216 + 32, top + 40 + 12));
  EXPECT_EQ(client_->Wait(10s), 0);
  std::string rest = peer_.Receive(3s, 100ms);
  ASSERT_GE(rest.size(), 18u);
  EXPECT_EQ(rest.substr(rest.size() - 18), Leave('2'));
}

// Started from a desktop (no terminal for its messages), a bad command line is also shown in an
// error box; the program ends once it is answered.
TEST_F(ClientProgramTest, BadCommandLineIsRefusedInABox) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--seat", "9"}, std::vector<std::string>{"--bogus"}}) {
    Start(args);
    ASSERT_TRUE(WaitUntil([&] { return WindowMapped(x_.display(), "scoreboard-client"); }, 15s)) << args[0];
    // The box takes the keyboard, and Return answers it.
    ChildProcess focus({"/usr/bin/xdotool", "search", "--sync", "--onlyvisible", "--name",
                        "^scoreboard-client$", "windowfocus", "--sync"},
                       {{"DISPLAY", x_.display()}});
    EXPECT_EQ(focus.Wait(10s), 0) << args[0];
    EXPECT_TRUE(PressKeys(x_.display(), "Return"));
    EXPECT_EQ(client_->Wait(10s), 2) << args[0];
    EXPECT_NE(ReadFile(folder_ / "client.log").find("usage: scoreboard-client"), std::string::npos);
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
  std::vector<std::string> argv = GetParam().args;
  argv.insert(argv.begin(), program_);
  ChildProcess program(argv,
                       {{"DISPLAY", GetParam().display.empty() ? std::string(kUnset) : GetParam().display},
                        {"QT_QPA_PLATFORM", kUnset},
                        {"XDG_RUNTIME_DIR", runtime_.path() + "/rt"}},
                       folder_.path(), folder_ / "out.log");
  EXPECT_EQ(program.Wait(10s), GetParam().status);
  const std::string output = ReadFile(folder_ / "out.log");
  EXPECT_NE(output.find(GetParam().output), std::string::npos) << output;
  if (GetParam().status == 1) {
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    testing::Values(CommandLineCase{"Help", {"--help"}, "", 0, "usage: scoreboard-client"},
                    CommandLineCase{"Version", {"--version"}, "", 0, "scoreboard-client 1."},
                    CommandLineCase{"Unknown", {"--bogus"}, "", 2, "usage: scoreboard-client"},
                    CommandLineCase{"NoDisplaySet", {}, "", 1, "scoreboard-client: no display"},
                    CommandLineCase{"DisplayNotThere",
                                    {"--connect", "127.0.0.1"},
                                    ":93",
                                    1,
                                    "scoreboard-client: cannot open display :93"}),
    [](const testing::TestParamInfo<CommandLineCase>& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace client
