// The real client program on a private X display, against a scripted server on 127.0.0.1:6688:
// what goes over the wire, what the screen shows, the hotkey, and the files beside the program.
#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "child_process.h"
#include "gbk_text.h"
#include "messages.h"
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

// Pixels of `area` within 40 of `colour` in every channel.
int CountNear(const QImage& shot, const QRect& area, QColor colour) {
  int n = 0;
  const QRect clipped = area.intersected(shot.rect());
  for (int y = clipped.top(); y <= clipped.bottom(); ++y)
    for (int x = clipped.left(); x <= clipped.right(); ++x) {
      const QRgb p = shot.pixel(x, y);
      n += std::abs(qRed(p) - colour.red()) < 40 && std::abs(qGreen(p) - colour.green()) < 40 &&
           std::abs(qBlue(p) - colour.blue()) < 40;
    }
  return n;
}

enum class Hue { Red, Green, Blue };

// The corners of the screen, which neither the labels nor the centred logo cover.
Hue CornerHue(const QImage& shot) {
  const QColor c = MeanColour(shot, QRect(0, 0, 30, 30));
  if (c.red() > c.green() && c.red() > c.blue()) return Hue::Red;
  if (c.green() > c.blue()) return Hue::Green;
  return Hue::Blue;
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
    client_ = std::make_unique<ChildProcess>(
        args,
        std::map<std::string, std::string>{{"DISPLAY", x_.display()},
                                           {"QT_QPA_PLATFORM", "xcb"},
                                           {"XDG_RUNTIME_DIR", runtime_.path() + "/rt"}},
        folder_.path(), folder_ / "client.log");
  }

  // Starts the program connecting to us and takes its register message.
  void StartConnected() {
    Start();
    peer_ = listener_.Accept(20s);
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
  RawListener listener_{kPort};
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
  ASSERT_TRUE(WaitUntil([&] { return (kind = KindOfWindow(x_.display(), "Form2")).has_value(); }, 15s));
  ASSERT_FALSE(kind->types.empty());
  EXPECT_EQ(kind->types.front(), "_NET_WM_WINDOW_TYPE_UTILITY");
  EXPECT_TRUE(kind->transient);
  EXPECT_EQ(WindowGeometry(x_.display(), "Form2"), QRect(0, 0, 1024, 768));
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

TEST_F(ClientProgramTest, BadCommandLineIsRefused) {
  Start({"--seat", "9"});
  EXPECT_EQ(client_->Wait(10s), 2);
  Start({"--bogus"});
  EXPECT_EQ(client_->Wait(10s), 2);
}

}  // namespace
}  // namespace client
