#include "client_options.h"

#include <cstddef>

#include "command_line_options.h"

namespace client {
namespace {

bool IsSeatNumber(const std::string& seat) {
  return seat.size() == 1 && seat[0] >= '1' && seat[0] <= '5';
}

}  // namespace

std::optional<ClientOptions> ParseClientOptions(const std::vector<std::string>& args, std::string& error) {
  ClientOptions options;
  error.clear();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::size_t first = i;
    bool login_argument = true;
    if (command_line::TakeOnOff(args, i, "--autostart", options.autostart, error)) {
      login_argument = false;
    } else if (command_line::TakeOption(args, i, "--connect", options.connect_address, error)) {
    } else if (command_line::TakeOption(args, i, "--seat", options.seat, error)) {
      // Refused here, before any window, so that the answer is the same with or without a display.
      if (error.empty() && !IsSeatNumber(*options.seat)) error = "没有座号“" + *options.seat + "”：座号是 1 到 5";
    } else if (args[i] == "--help" || args[i] == "-h") {
      options.help = true;
    } else if (args[i] == "--version") {
      options.version = true;
    } else {
      error = command_line::UnknownArgument(args[i]);
    }
    if (!error.empty()) return std::nullopt;
    if (login_argument)
      options.login_arguments.insert(options.login_arguments.end(),
                                     args.begin() + static_cast<std::ptrdiff_t>(first),
                                     args.begin() + static_cast<std::ptrdiff_t>(i + 1));
  }
  return options;
}

// Each option on a line of its own with its explanation below: it reads the same in a terminal
// and in a message box, where columns do not line up.
std::string ClientUsage() {
  return "用法：scoreboard-client [选项]\n"
         "--connect 地址\n"
         "    启动时连上这个地址的服务器（数字 IPv4 地址，例如 192.168.1.10），\n"
         "    连不上或中断后自动重试。\n"
         "--connect auto\n"
         "    同上，但自动在局域网里寻找服务器。\n"
         "--seat 座号\n"
         "    使用这个座号（1 到 5）。\n"
         "--autostart on 或 off\n"
         "    on：本用户每次登录时，用这里给出的其他参数启动本程序；\n"
         "    off：不再自动启动。设置后程序即结束。\n"
         "--help\n"
         "    显示本说明。\n"
         "--version\n"
         "    显示版本。\n"
         "不带 --connect 时，程序旁边的设置文件也可以要求启动时自动连上服务器。\n";
}

}  // namespace client
