/*
 * Fills a Programs from SCOREBOARD_* variables and checks that each Windows file it names exists.
 * UnderWine and UnderOwnWine turn a command line into one run by the Wine loader, directly or
 * through the with_wine script.
 */
#include "show_programs.h"

#include <cstdlib>
#include <filesystem>

namespace show {
namespace {

// An unset variable reads as empty, which Programs takes to mean the Linux program.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::vector<std::string> Programs::UnderWine(std::vector<std::string> argv) const {
  argv.insert(argv.begin(), wine);
  return argv;
}

std::vector<std::string> Programs::UnderOwnWine(std::vector<std::string> argv) const {
  argv.insert(argv.begin(), {with_wine, "--x11", wine});
  return argv;
}

std::optional<Programs> ProgramsFromEnvironment(const std::string& bin, std::string& error) {
  Programs programs;
  programs.bin = bin;
  programs.server_exe = Variable("SCOREBOARD_SERVER_EXE");
  programs.sendkey_exe = Variable("SCOREBOARD_SENDKEY_EXE");
  programs.client_exe = Variable("SCOREBOARD_CLIENT_EXE");
  programs.with_wine = SCOREBOARD_WITH_WINE_SCRIPT;
  programs.wine = Variable("SCOREBOARD_WINE");
  if (programs.wine.empty()) programs.wine = "/usr/bin/wine";
  if (programs.WindowsServer() && programs.sendkey_exe.empty()) {
    error = "SCOREBOARD_SERVER_EXE needs SCOREBOARD_SENDKEY_EXE, which presses its hotkeys";
    return std::nullopt;
  }
  std::vector<std::string> needed;
  // publics.dll is looked for in sendkey_exe's own folder.
  if (programs.WindowsServer()) {
    needed = {programs.server_exe, programs.sendkey_exe,
              (std::filesystem::path(programs.sendkey_exe).parent_path() / "publics.dll").string()};
  }
  if (programs.WindowsScreens()) needed.push_back(programs.client_exe);
  // The loader is checked only when a Windows program will run: with none named, nothing is
  // checked, not even bin.
  if (!needed.empty()) needed.push_back(programs.wine);
  for (const std::string& file : needed) {
    if (!std::filesystem::exists(file)) {
      error = file + " is not there";
      return std::nullopt;
    }
  }
  return programs;
}

}  // namespace show
