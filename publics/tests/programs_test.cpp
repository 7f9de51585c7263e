// What the library is for: a program outside the system presses, through sendkey, the hotkeys
// of the real server and of a real screen, on a private display with the fixed port.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "access_setting.h"
#include "child_process.h"
#include "message_bytes.h"
#include "raw_peer.h"
#include "wait.h"
#include "xvfb.h"

namespace {

using namespace std::chrono_literals;
using testsupport::ChildProcess;
using testsupport::RawPeer;

constexpr std::uint16_t kPort = 6688;

using namespace testsupport::bytes;

class DrivenPrograms : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(runtime_ / "rt"); }

  std::map<std::string, std::string> Environment() {
    return {{"DISPLAY", x_.display()}, {"QT_QPA_PLATFORM", "xcb"}, {"XDG_RUNTIME_DIR", runtime_ / "rt"}};
  }

  std::unique_ptr<ChildProcess> Start(const std::string& program, std::vector<std::string> args = {}) {
    args.insert(args.begin(), testsupport::CopyInto(program, folder_.path()));
    return std::make_unique<ChildProcess>(args, Environment(), folder_.path(), folder_ / "program.log");
  }

  // sendkey's exit status for `key_text` with the library's access text.
  int SendKey(const std::string& key_text, const std::string& access = publics::BuiltInAccessText()) {
    ChildProcess sendkey({SENDKEY_PROGRAM, key_text, access}, {{"DISPLAY", x_.display()}}, {},
                         folder_ / "sendkey.log");
    return sendkey.Wait(30s).value_or(-1);
  }

  testsupport::Xvfb x_;
  testsupport::TempDir folder_;
  testsupport::TempDir runtime_;
};

TEST_F(DrivenPrograms, SendKeyPressesTheServersSplashAndResultHotkeys) {
  testsupport::WriteFile(folder_ / "scoreboard-result1.txt", "Unit1\tU1\t10\r\n");
  const auto server = Start(SCOREBOARD_SERVER_PROGRAM);
  RawPeer screen;
  ASSERT_TRUE(screen.Connect(kPort, 30s)) << testsupport::ReadFile(folder_ / "program.log");
  screen.Send(Register('1'));
  ASSERT_EQ(screen.ReceiveExactly(26, 10s).substr(0, 16), Signature(10, 15));  // the roster

  // A hotkey and a poll reach the server in no fixed order: poll until the new mode answers,
  // once sendkey is through. The polls go on while it runs, as a screen's do: a slow start on a
  // busy machine must not cost the seat.
  const auto press_until_answered = [&](const std::string& key_text, const std::string& expected) {
    constexpr int kRunning = -2;
    std::atomic<int> status{kRunning};
    std::thread press([&] { status = SendKey(key_text); });
    const bool answered = testsupport::WaitUntil(
        [&] {
          const bool pressed = status != kRunning;
          screen.Send(Poll('1'));
          return screen.Receive(300ms, 100ms) == expected && pressed;
        },
        60s, 0ms);
    press.join();
    EXPECT_EQ(status, 0) << key_text;
    return answered;
  };
  EXPECT_TRUE(press_until_answered("Ctrl+Shift+Alt+S", Reply('1', '\x0A', std::string(1, '\0'))));
  EXPECT_TRUE(press_until_answered("Ctrl+Shift+Alt+R", Reply('1', '\x0F', "U1,10")));
  EXPECT_TRUE(press_until_answered("Ctrl+Shift+Alt+S", Reply('1', '\x0A', std::string(1, '\0'))));
}

TEST_F(DrivenPrograms, SendKeyPressesTheScreensHotkeyWhichLeaves) {
  testsupport::RawListener listener(kPort);
  const auto client = Start(SCOREBOARD_CLIENT_PROGRAM, {"--connect", "127.0.0.1", "--seat", "2"});
  RawPeer server = listener.Accept(30s);
  ASSERT_GE(server.fd(), 0) << testsupport::ReadFile(folder_ / "program.log");
  ASSERT_EQ(server.ReceiveExactly(18, 30s), Register('2'));
  ASSERT_EQ(server.ReceiveExactly(18, 30s), Poll('2'));
  server.Send(Reply('2', '\x0A', std::string(1, '\0')));  // splash: the score window shows

  ASSERT_EQ(SendKey("Alt+Q"), 0);
  std::string rest;
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] {
        rest += server.Receive(200ms, 20ms);
        return rest.size() >= 18 && rest.substr(rest.size() - 18) == Leave('2');
      },
      30s))
      << testsupport::ReadFile(folder_ / "program.log");
  EXPECT_TRUE(server.WaitClosed(10s));
  EXPECT_TRUE(client->Running());
}

}  // namespace
