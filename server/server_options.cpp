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
        return {StartRequest::BadArguments, false, "missing value after --autostart"};
      const std::string value = arg == "--autostart" ? args[++i] : arg.substr(arg.find('=') + 1);
      if (value != "on" && value != "off")
        return {StartRequest::BadArguments, false, "--autostart takes on or off, not \"" + value + "\""};
      request = StartRequest::Autostart;
      line.autostart_on = value == "on";
    }
    if (request == StartRequest::BadArguments)
      return {StartRequest::BadArguments, false, "unknown argument: " + arg};
    // Help wins over version and the login item, whatever their order; version over the item.
    if (line.request == StartRequest::Run || request == StartRequest::Help ||
        (request == StartRequest::Version && line.request == StartRequest::Autostart))
      line.request = request;
  }
  return line;
}

std::string UsageText() {
  return "usage: scoreboard-server [--help | --version | --autostart on|off]\n"
         "Listens for the screens, keeps their seats and answers their polls; the two global\n"
         "hotkeys switch the screens between the splash picture and the results.\n"
         "  --autostart on|off  start this program at every login of this user (on), or no\n"
         "                      longer (off); then end\n";
}

}  // namespace server
