#include "server_options.h"

#include <cstddef>

namespace server {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    StartRequest request = StartRequest::BadArguments;
    if (arg == "--help" || arg == "-h") {
      request = StartRequest::Help;
    } else if (arg == "--version") {
      request = StartRequest::Version;
    } else if (arg == "--autostart" || arg.rfind("--autostart=", 0) == 0) {
      if (arg == "--autostart" && i + 1 >= args.size())
        return {StartRequest::BadArguments, false, "--autostart 后面缺少 on 或 off"};
      const std::string value = arg == "--autostart" ? args[++i] : arg.substr(arg.find('=') + 1);
      if (value != "on" && value != "off")
        return {StartRequest::BadArguments, false, "--autostart 只能是 on 或 off，不能是“" + value + "”"};
      request = StartRequest::Autostart;
      line.autostart_on = value == "on";
    }
    if (request == StartRequest::BadArguments)
      return {StartRequest::BadArguments, false, "不认识的参数：" + arg};
    // Help wins over version and the login item, whatever their order; version over the item.
    if (line.request == StartRequest::Run || request == StartRequest::Help ||
        (request == StartRequest::Version && line.request == StartRequest::Autostart))
      line.request = request;
  }
  return line;
}

// Each option on a line of its own with its explanation below: it reads the same in a terminal
// and in a message box, where columns do not line up.
std::string UsageText() {
  return "用法：scoreboard-server [选项]\n"
         "等待比分屏连线，管理各屏的座号，回答比分屏的查询；两个全局热键让\n"
         "各屏在开场画面和成绩之间切换。\n"
         "--autostart on 或 off\n"
         "    on：本用户每次登录时运行本程序；off：不再自动运行。\n"
         "    设置后程序即结束。\n"
         "--help\n"
         "    显示本说明。\n"
         "--version\n"
         "    显示版本。\n";
}

}  // namespace server
