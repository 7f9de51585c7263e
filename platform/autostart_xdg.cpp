// Login items on Linux desktops: a freedesktop autostart entry in the user's config folder.
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "autostart.h"
#include "desktop_entry.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// $XDG_CONFIG_HOME when it is set to an absolute path (the base directory rule: relative values
// are ignored), else $HOME/.config. Empty when neither says where.
fs::path ConfigHome() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return config;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return fs::path(home) / ".config";
  return {};
}

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// The whole entry or none: a half-written file could start the program with half its arguments.
bool WriteWhole(const fs::path& file, const std::string& text, std::error_code& error) {
  const fs::path temporary = file.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      const int code = errno != 0 ? errno : EIO;
      std::error_code ignored;
      fs::remove(temporary, ignored);
      error = std::error_code(code, std::generic_category());
      return false;
    }
  }
  fs::rename(temporary, file, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  return true;
}

}  // namespace

AutostartResult SetAutostart(const std::string& name, const fs::path& program,
                             const std::vector<std::string>& arguments, bool on) {
  if (!IsPlainName(name)) return {false, "“" + name + "”不能作为登录项的名称"};
  const fs::path home = ConfigHome();
  if (home.empty()) return {false, "无法添加登录项：XDG_CONFIG_HOME 和 HOME 都没有设置"};
  const fs::path folder = home / "autostart";
  const fs::path file = folder / (name + ".desktop");
  std::error_code error;
  if (!on) {
    if (!fs::remove(file, error)) {
      if (error) return {false, "无法删除登录项 " + file.string() + "：" + error.message()};
      return {true, "没有要删除的登录项：" + file.string() + " 不存在"};
    }
    return {true, "已删除登录项 " + file.string()};
  }
  if (!program.is_absolute()) return {false, "登录时运行需要完整路径：" + program.string()};
  fs::create_directories(folder, error);
  if (error) return {false, "无法建立文件夹 " + folder.string() + "：" + error.message()};
  if (!WriteWhole(file, DesktopEntry(name, program.string(), arguments), error))
    return {false, "无法写入登录项 " + file.string() + "：" + error.message()};
  return {true, "已添加登录项 " + file.string() + "：登录时运行 " + program.string()};
}

}  // namespace platform
