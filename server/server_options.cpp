#include "server_options.h"

#include <charconv>
#include <cstddef>
#include <optional>

#include "command_line_options.h"

namespace server {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    StartRequest request = StartRequest::BadArguments;
    std::string error;
    std::optional<bool> on;
    std::optional<std::string> value;
    if (arg == "--help" || arg == "-h") {
      request = StartRequest::Help;
    } else if (arg == "--version") {
      request = StartRequest::Version;
    } else if (command_line::TakeOnOff(args, i, "--autostart", on, error)) {
      if (!on) return {StartRequest::BadArguments, false, error};
      request = StartRequest::Autostart;
      line.autostart_on = *on;
    } else if (command_line::TakeOption(args, i, "--web-port", value, error)) {
      if (!value) return {StartRequest::BadArguments, false, error};
      unsigned port = 0;
      const auto [end, failure] = std::from_chars(value->data(), value->data() + value->size(), port);
      if (failure != std::errc() || end != value->data() + value->size() || port < 1 || port > 65535)
        return {StartRequest::BadArguments, false, "--web-port 只能是 1 到 65535 的端口号，不能是“" + *value + "”"};
      line.web_port = static_cast<std::uint16_t>(port);
      continue;
    } else if (command_line::TakeOnOff(args, i, "--web", on, error)) {
      if (!on) return {StartRequest::BadArguments, false, error};
      line.web_on = *on;
      continue;
    }
    if (request == StartRequest::BadArguments)
      return {StartRequest::BadArguments, false, command_line::UnknownArgument(arg)};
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
         "--web-port 端口\n"
         "    网页端的端口（默认 6689）：各屏的网页和实时数据。\n"
         "--web on 或 off\n"
         "    打开（on）或关闭（off）网页端。\n"
         "--autostart on 或 off\n"
         "    on：本用户每次登录时运行本程序；off：不再自动运行。\n"
         "    设置后程序即结束。\n"
         "--help\n"
         "    显示本说明。\n"
         "--version\n"
         "    显示版本。\n";
}

}  // namespace server
