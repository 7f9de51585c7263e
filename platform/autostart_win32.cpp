// Login items on Windows: a value under the current user's Run key, holding a command line.
#include <windows.h>

#include "autostart.h"

namespace platform {
namespace {

constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Quoting by the rules that CommandLineToArgvW and the C run-time read back: backslashes double
// only before a quote.
std::string Quoted(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string quoted(1, '"');
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  quoted += '"';
  return quoted;
}

std::string ErrorText(LSTATUS status) {
  return "error " + std::to_string(static_cast<long>(status));
}

}  // namespace

AutostartResult SetAutostart(const std::string& name, const std::filesystem::path& program,
                             const std::vector<std::string>& arguments, bool on) {
  if (name.empty() || name.find('\\') != std::string::npos)
    return {false, "Not a name for a login item: \"" + name + "\""};
  HKEY key = nullptr;
  LSTATUS status =
      RegCreateKeyExA(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return {false, "Could not open the Run key: " + ErrorText(status)};
  AutostartResult result;
  if (on) {
    std::string command = Quoted(program.string());
    for (const std::string& argument : arguments) command += ' ' + Quoted(argument);
    status = RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                            static_cast<DWORD>(command.size() + 1));
    result = status == ERROR_SUCCESS
                 ? AutostartResult{true, "Added the login item " + name + ": " + command}
                 : AutostartResult{false, "Could not add the login item " + name + ": " + ErrorText(status)};
  } else {
    status = RegDeleteValueA(key, name.c_str());
    if (status == ERROR_SUCCESS)
      result = {true, "Removed the login item " + name};
    else if (status == ERROR_FILE_NOT_FOUND)
      result = {true, "No login item to remove: " + name + " is not there"};
    else
      result = {false, "Could not remove the login item " + name + ": " + ErrorText(status)};
  }
  RegCloseKey(key);
  return result;
}

}  // namespace platform
