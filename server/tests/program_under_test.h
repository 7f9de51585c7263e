// The server program that the black-box tests drive: the Linux one, or scoreboard-server.exe under
// Wine when SCOREBOARD_SERVER_EXE names it (inside with_wine, which gives the prefix), with its
// hotkeys pressed as the scoring software presses them there, by sendkey.exe through publics.dll.
#pragma once

#include <QPoint>

#include <map>
#include <string>
#include <vector>

namespace servertest {

// A hotkey in the two notations that press it: xdotool's, and the shortcut notation of SendKey.
struct HotKey {
  const char* xdotool;
  const char* shortcut;
};
inline constexpr HotKey kClearKeys{"ctrl+shift+alt+s", "Ctrl+Shift+Alt+S"};
inline constexpr HotKey kLoadKeys{"ctrl+shift+alt+r", "Ctrl+Shift+Alt+R"};
inline constexpr HotKey kIdentifyKeys{"ctrl+shift+alt+i", "Ctrl+Shift+Alt+I"};

inline constexpr const char* kWindowTitle = "比分服务";
// The server window's client area: the original controls and the preview button's row below them.
inline constexpr int kClientWidth = 182;
inline constexpr int kClientHeight = 455 + 26;

// The Windows program under Wine, or nullptr for the Linux one.
const char* WindowsProgram();

// A Windows program's command line through the wine loader (SCOREBOARD_WINE, its full path).
std::vector<std::string> UnderWine(std::vector<std::string> command);

// The program under test copied into `folder`, and the command line that starts that copy.
std::vector<std::string> CopyProgramInto(const std::string& folder);

// What the program is started with on `display`, its runtime files in `folder`.
std::map<std::string, std::string> ProgramEnvironment(const std::string& display, const std::string& folder);

// Presses a hotkey: on the X display, or under Wine through sendkey.exe and publics.dll, its log
// in `folder`. A failure to press is a test failure.
bool Press(const HotKey& keys, const std::string& display, const std::string& folder);

// Where a point of the server window's client area lies on `display`. Under Wine the window draws
// its own frame: an equal border on three sides and the title bar on top.
QPoint InServerWindow(const std::string& display, int x, int y);

}  // namespace servertest
