#include "server_options.h"

#include <charconv>
#include <cstddef>
#include <optional>

namespace server {
namespace {

// "--name value" or "--name=value": the value, or nullopt (with `error` set) when it is missing.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& i,
                                       const std::string& name, std::string& error) {
  const std::string& arg = args[i];
  if (arg == name) {
    if (i + 1 >= args.size()) {
      error = "missing value after " + name;
      return std::nullopt;
    }
    return args[++i];
  }
  return arg.substr(name.size() + 1);
}

bool IsOption(const std::string& arg, const std::string& name) {
  return arg == name || arg.rfind(name + "=", 0) == 0;
}

}  // namespace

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
    } else if (IsOption(arg, "--web-port")) {
      std::string error;
      const auto value = OptionValue(args, i, "--web-port", error);
      if (!value) return {StartRequest::BadArguments, false, error};
      unsigned port = 0;
      const auto [end, failure] = std::from_chars(value->data(), value->data() + value->size(), port);
      if (failure != std::errc() || end != value->data() + value->size() || port < 1 || port > 65535)
        return {StartRequest::BadArguments, false, "--web-port takes a port from 1 to 65535, not \"" + *value + "\""};
      line.web_port = static_cast<std::uint16_t>(port);
      continue;
    } else if (IsOption(arg, "--web")) {
      std::string error;
      const auto value = OptionValue(args, i, "--web", error);
      if (!value) return {StartRequest::BadArguments, false, error};
      if (*value != "on" && *value != "off")
        return {StartRequest::BadArguments, false, "--web takes on or off, not \"" + *value + "\""};
      line.web_on = *value == "on";
      continue;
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
  return "usage: scoreboard-server [--web-port N] [--web on|off] [--help | --version | --autostart on|off]\n"
         "Listens for the screens, keeps their seats and answers their polls; the two global\n"
         "hotkeys switch the screens between the splash picture and the results.\n"
         "  --autostart on|off  start this program at every login of this user (on), or no\n"
         "                      longer (off); then end\n"
         "  --web-port N        the web side's port (6689): the screens as web pages and a live feed\n"
         "  --web on|off        serve the web side (on) or not (off)\n";
}

}  // namespace server
