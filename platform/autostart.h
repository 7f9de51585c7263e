// A login item for the current user: the program starts by itself at the next login, with the
// arguments it was given. Qt-free; one backend per system.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct AutostartResult {
  bool ok = false;
  std::string text;  // one line for the operator: what was done, or why it could not be
};

// Adds (`on`) or removes the login item `name` (a plain file-name-safe word, e.g. the program's
// name) that starts `program` (a full path) with `arguments`. Adding replaces an item of the same
// name; removing an item that is not there succeeds and says so.
//   Linux: the freedesktop autostart entry $XDG_CONFIG_HOME/autostart/<name>.desktop
//          (~/.config/autostart when XDG_CONFIG_HOME is unset or not absolute).
//   Windows: the value <name> under HKCU\Software\Microsoft\Windows\CurrentVersion\Run.
AutostartResult SetAutostart(const std::string& name, const std::filesystem::path& program,
                             const std::vector<std::string>& arguments, bool on);

}  // namespace platform
