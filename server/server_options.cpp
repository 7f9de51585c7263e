#include "server_options.h"

namespace server {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (const std::string& arg : args) {
    StartRequest request = StartRequest::BadArguments;
    if (arg == "--help" || arg == "-h")
      request = StartRequest::Help;
    else if (arg == "--version")
      request = StartRequest::Version;
    if (request == StartRequest::BadArguments)
      return {StartRequest::BadArguments, "unknown argument: " + arg};
    // Help wins over version, whatever their order.
    if (line.request != StartRequest::Help) line.request = request;
  }
  return line;
}

std::string UsageText() {
  return "usage: scoreboard-server [--help | --version]\n"
         "Listens for the screens, keeps their seats and answers their polls; the two global\n"
         "hotkeys switch the screens between the splash picture and the results.\n";
}

}  // namespace server
