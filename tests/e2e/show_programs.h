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
  std::string server_exe;   // the server under Wine, pressed by sendkey_exe; empty: the Linux server
  std::string sendkey_exe;  // with publics.dll beside it
  std::string client_exe;   // screens 1 and 2 under Wine; empty: every screen is a Linux one

  bool WindowsServer() const { return !server_exe.empty(); }
  bool WindowsScreens() const { return !client_exe.empty(); }
  // `argv` as it starts: through the wine loader for a Windows program.
  std::vector<std::string> Command(bool windows, std::vector<std::string> argv) const;
};

// The Linux programs of `bin`, and the Windows ones named by SCOREBOARD_SERVER_EXE (with
// SCOREBOARD_SENDKEY_EXE) and SCOREBOARD_CLIENT_EXE, started by SCOREBOARD_WINE (default
// /usr/bin/wine). The show must then run inside with_wine, which gives them one prefix: as on one
// Windows PC, its programs share one hotkey table there. Empty with `error` set when the
// environment names a server without a sendkey.exe, or a program that is not there.
std::optional<Programs> ProgramsFromEnvironment(const std::string& bin, std::string& error);

}  // namespace show
