// Quoting by the Desktop Entry Specification: an argument with reserved characters goes in
// double quotes, where ", `, $ and \ take a backslash; the string escapes then apply to the whole
// value, which doubles every backslash again. "%" starts a field code anywhere and is doubled.
#include "desktop_entry.h"

#include <string_view>

namespace platform {
namespace {

bool IsPlain(std::string_view argument) {
  if (argument.empty()) return false;
  for (const char c : argument) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       std::string_view("-_./:=,+@%").find(c) != std::string_view::npos ||
                       static_cast<unsigned char>(c) >= 0x80;  // bytes of UTF-8 (or GBK) texts
    if (!plain) return false;
  }
  return true;
}

std::string Quoted(std::string_view argument) {
  if (IsPlain(argument)) return std::string(argument);
  std::string quoted(1, '"');
  for (const char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string EscapedValue(std::string_view value) {
  std::string escaped;
  for (const char c : value) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '%':
        escaped += "%%";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace

std::string DesktopExecLine(const std::string& program, const std::vector<std::string>& arguments) {
  std::string line = Quoted(program);
  for (const std::string& argument : arguments) {
    line += ' ';
    line += Quoted(argument);
  }
  return EscapedValue(line);
}

std::string DesktopEntry(const std::string& name, const std::string& program,
                         const std::vector<std::string>& arguments) {
  std::string entry = "[Desktop Entry]\nType=Application\nName=";
  entry += EscapedValue(name);
  entry += "\nExec=";
  entry += DesktopExecLine(program, arguments);
  entry += "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
  return entry;
}

}  // namespace platform
