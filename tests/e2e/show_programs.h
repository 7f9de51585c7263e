// The programs the show runs: the Linux ones, or Windows ones under Wine where the environment
// names them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace show {

struct Programs {
  std::string bin;          // scoreboard-server, scoreboard-client, sendkey, libpublics.so
  std::string wine;         // the wine loader, for the Windows programs
  std::string with_wine;    // the script that gives a Windows program a Wine prefix of its own
  std::string server_exe;   // the server under Wine, pressed by sendkey_exe; empty: the Linux server
  std::string sendkey_exe;  // with publics.dll beside it
  std::string client_exe;   // screens 1 and 2 under Wine; empty: every screen is a Linux one

  bool WindowsServer() const { return !server_exe.empty(); }
  bool WindowsScreens() const { return !client_exe.empty(); }
  // A Windows program's command line in the show's own Wine prefix: the operator's PC.
  std::vector<std::string> UnderWine(std::vector<std::string> argv) const;
  // A Windows program's command line in a Wine prefix of its own, as on a PC of its own. Wine
  // keeps some X resources per prefix (the window that confines the pointer to a full-screen
  // window, for one), valid on one X display only, so programs on different displays must not
  // share a prefix.
  std::vector<std::string> UnderOwnWine(std::vector<std::string> argv) const;
};

// The Linux programs of `bin`, and the Windows ones named by SCOREBOARD_SERVER_EXE (with
// SCOREBOARD_SENDKEY_EXE) and SCOREBOARD_CLIENT_EXE, started by SCOREBOARD_WINE (default
// /usr/bin/wine). A show with a Windows server runs inside with_wine, whose prefix is the
// operator's PC. Empty with `error` set when the environment names a server without a
// sendkey.exe, or a program that is not there.
std::optional<Programs> ProgramsFromEnvironment(const std::string& bin, std::string& error);

}  // namespace show
