// sendkey: presses a key combination through the key-sending library, for scripts and scoring
// software that drive the server's and the screens' hotkeys. Each failure has its own message
// (Chinese, on standard error) and its own exit status, as the usage lists them; the access
// text is never printed.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "console_text.h"
#include "display.h"
#include "function_table.h"
#include "key_text_check.h"
#include "layout_key_names.h"
#include "library_loader.h"

namespace {

enum ExitStatus {
  kSent = 0,
  kRefused = 1,        // the library refused the access text
  kBadCommandLine = 2,
  kBadKeyText = 3,     // nothing was pressed
  kNoLibrary = 4,      // the library cannot be loaded, or lacks SendKey or its function table
  kNoDisplay = 5,      // Linux: no X display to press the keys on
};

#ifdef _WIN32
constexpr bool kHasFunctionTable = true;
#else
constexpr bool kHasFunctionTable = false;  // only the Windows form carries one
#endif

void Say(const std::string& text) {
  platform::WriteToConsole(platform::ConsoleStream::kOut, text);
}
int Fail(ExitStatus status, const std::string& text) {
  platform::WriteToConsole(platform::ConsoleStream::kError, "sendkey：" + text + "\n");
  return status;
}

std::string UsageText() {
  std::string text =
      "用法：sendkey [--library 库文件] 按键文本 访问口令\n";
  if (kHasFunctionTable) text += "      sendkey [--library 库文件] --list\n";
  text +=
      "      sendkey --help\n"
      "按下按键文本写的组合键（例如 Ctrl+Shift+Alt+R），触发服务器和比分屏的热键。\n"
      "访问口令写成 - 时，从标准输入的第一行读取，不出现在进程列表里。\n";
  if (kHasFunctionTable) text += "--list 列出库的函数表。\n";
  text +=
      "退出码：0 已按下；1 访问口令不对；2 命令行有误；3 按键文本无法识别；\n"
      "        4 库无法载入或缺少 SendKey；5 没有可以按键的显示器（Linux）。\n";
  return text;
}

int ListFunctions(publics::LoadedLibrary& library) {
  const auto list_bytes = library.FunctionTableResource(publics::kFunctionListName);
  if (!list_bytes) return Fail(kNoLibrary, "库里没有函数表。");
  const auto names = publics::ParseFunctionList(*list_bytes);
  if (!names) return Fail(kNoLibrary, "库的函数表已损坏。");
  int status = kSent;
  for (const std::string& name : *names) {
    std::string resource_name = name;
    for (char& c : resource_name)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const auto bytes = library.FunctionTableResource(resource_name);
    const auto record = bytes ? publics::ParseFunctionRecord(name, *bytes) : std::nullopt;
    if (record)
      Say(publics::DescribeFunction(*record) + "\n");
    else
      status = Fail(kNoLibrary, "函数表里 " + name + " 的说明已损坏。");
  }
  return status;
}

// A path as the console shows it, whatever the system's code page.
std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

bool DisplayMissing(std::string& why) {
  return !platform::DisplayReachable(why);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      Say(UsageText());
      return kSent;
    }
  }
  std::filesystem::path library_path = publics::DefaultLibraryPath();
  if (args.size() >= 2 && args[0] == "--library") {
    library_path = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  const bool list = args.size() == 1 && args[0] == "--list";
  if (list && !kHasFunctionTable)
    return Fail(kBadCommandLine, "这个系统上的库不带函数表，没有 --list。\n" + UsageText());
  if (!list && args.size() != 2) {
    const std::string problem = args.size() < 2 ? "缺少参数。" : "参数太多。";
    return Fail(kBadCommandLine, problem + "\n" + UsageText());
  }

  std::string error;
  const std::unique_ptr<publics::LoadedLibrary> library = publics::LoadLibraryAt(library_path, error);
  if (!library) return Fail(kNoLibrary, "无法载入库 " + PathText(library_path) + "：" + error);
  if (list) return ListFunctions(*library);
  if (library->FindSendKey() == nullptr)
    return Fail(kNoLibrary, PathText(library_path) + " 里没有 SendKey。");

  std::string why;
  // Keys outside the notation's table are named by the layout, as in the library itself.
  shortcut::SetKeyNameProvider(&platform::LayoutKeyNames());
  if (const auto problem = publics::KeyTextProblem(args[0])) {
    // Without a display the layout names no key: that, not the text, is what went wrong.
    if (DisplayMissing(why)) return Fail(kNoDisplay, "没有可以按键的显示器（" + why + "）。");
    return Fail(kBadKeyText, *problem + "没有按任何键。");
  }

  std::string access = args[1];
  if (access == "-") {
    std::getline(std::cin, access);
    if (!access.empty() && access.back() == '\r') access.pop_back();
  }
  if (library->FindSendKey()(args[0].c_str(), access.c_str()) == 1) return kSent;
  if (DisplayMissing(why)) return Fail(kNoDisplay, "没有可以按键的显示器（" + why + "）。");
  return Fail(kRefused, "访问口令不对，没有按任何键。");
}
