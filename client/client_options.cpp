#include "client_options.h"

#include <cstddef>
#include <string_view>

namespace client {
namespace {

// Takes the value of `name` from "--name VALUE" or "--name=VALUE"; false when `args[i]` is not it.
bool TakeOption(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
                std::optional<std::string>& value, std::string& error) {
  const std::string& arg = args[i];
  if (arg == name) {
    if (i + 1 >= args.size()) {
      error = "missing value after " + arg;
      return true;
    }
    value = args[++i];
    return true;
  }
  if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 && arg[name.size()] == '=') {
    value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

}  // namespace

std::optional<ClientOptions> ParseClientOptions(const std::vector<std::string>& args, std::string& error) {
  ClientOptions options;
  error.clear();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::size_t first = i;
    std::optional<std::string> autostart;
    bool login_argument = true;
    if (TakeOption(args, i, "--autostart", autostart, error)) {
      login_argument = false;
      if (autostart == "on" || autostart == "off")
        options.autostart = autostart == "on";
      else if (error.empty())
        error = "--autostart takes on or off, not \"" + *autostart + "\"";
    } else if (TakeOption(args, i, "--connect", options.connect_address, error)) {
    } else if (TakeOption(args, i, "--seat", options.seat, error)) {
    } else if (args[i] == "--help" || args[i] == "-h") {
      options.help = true;
    } else if (args[i] == "--version") {
      options.version = true;
    } else {
      error = "unknown argument: " + args[i];
    }
    if (!error.empty()) return std::nullopt;
    if (login_argument)
      options.login_arguments.insert(options.login_arguments.end(),
                                     args.begin() + static_cast<std::ptrdiff_t>(first),
                                     args.begin() + static_cast<std::ptrdiff_t>(i + 1));
  }
  return options;
}

std::string ClientUsage() {
  return "usage: scoreboard-client [--connect ADDRESS|auto] [--seat N] [--autostart on|off]\n"
         "       scoreboard-client --help | --version\n"
         "  --connect ADDRESS  connect to the server at ADDRESS (dotted IPv4) at start, and keep\n"
         "                     trying by itself whenever the connection fails or is lost\n"
         "  --connect auto     the same with the server found on the local network\n"
         "  --seat N           take seat N (1 to 5)\n"
         "  --autostart on|off start this program, with the other arguments given here, at every\n"
         "                     login of this user (on), or no longer (off); then end\n"
         "Without --connect the settings file beside the program may ask for the same.\n";
}

}  // namespace client
