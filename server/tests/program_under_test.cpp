// The server program under test, Linux or Windows, and how its hotkeys are pressed.
#include "program_under_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "access_setting.h"
#include "child_process.h"
#include "wait.h"
#include "x11_tools.h"

namespace servertest {

using namespace std::chrono_literals;

// Returns the SCOREBOARD_SERVER_EXE environment value as is, so every caller's nullptr check means
// the Linux build is under test.
const char* WindowsProgram() {
  return std::getenv("SCOREBOARD_SERVER_EXE");
}

// The wine loader named by SCOREBOARD_WINE is put in front, so the Windows command becomes its
// arguments.
std::vector<std::string> UnderWine(std::vector<std::string> command) {
  command.insert(command.begin(), std::getenv("SCOREBOARD_WINE"));
  return command;
}

std::vector<std::string> CopyProgramInto(const std::string& folder) {
  const std::string binary = testsupport::CopyInto(
      WindowsProgram() != nullptr ? WindowsProgram() : SCOREBOARD_SERVER_BINARY, folder);
  // The copy keeps the source's name, so only the launch command differs between the two programs.
  if (WindowsProgram() != nullptr) return UnderWine({binary});
  return {binary};
}

// Qt is held to its X11 backend on the private display, and runtime files stay in the test's
// folder.
std::map<std::string, std::string> ProgramEnvironment(const std::string& display, const std::string& folder) {
  return {{"DISPLAY", display}, {"QT_QPA_PLATFORM", "xcb"}, {"XDG_RUNTIME_DIR", folder}};
}

bool Press(const HotKey& keys, const std::string& display, const std::string& folder) {
  if (WindowsProgram() == nullptr) return testsupport::PressKeys(display, keys.xdotool);
  const std::string sendkey = std::getenv("SCOREBOARD_SENDKEY_EXE");
  testsupport::ChildProcess press(UnderWine({sendkey, keys.shortcut, publics::BuiltInAccessText()}),
                                  ProgramEnvironment(display, folder), folder, folder + "/sendkey.log");
  // An empty optional means the wait ran out, and it compares unequal to 0, so the log reports
  // "still running".
  const std::optional<int> status = press.Wait(30s);
  if (status == 0) return true;
  ADD_FAILURE() << "sendkey: " << (status ? std::to_string(*status) : "still running") << "\n"
                << testsupport::ReadFile(folder + "/sendkey.log");
  return false;
}

QPoint InServerWindow(const std::string& display, int x, int y) {
  QRect window;
  // Under Wine on a busy machine the window can take many seconds to come up.
  EXPECT_TRUE(testsupport::WaitUntil(
      [&] {
        window = testsupport::WindowGeometry(display, kWindowTitle);
        return !window.isEmpty();
      },
      30s));
  // The frame is split evenly left and right; a 190-pixel-wide window with the 182-pixel client
  // area gives a border of 4.
  const int border = (window.width() - kClientWidth) / 2;
  // Height less client area less the bottom border leaves the title bar: 493 − 481 − 4 = 8.
  const int top = window.height() - kClientHeight - border;
  return window.topLeft() + QPoint(border + x, top + y);
}

}  // namespace servertest
