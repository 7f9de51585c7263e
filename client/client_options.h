// Command-line options of the screen program:
//   --connect ADDRESS   fill in the server address and connect at start, as an unattended screen;
//                       "auto" finds the server on the local network
//   --seat N            choose the seat whose entry reads N
//   --autostart on|off  add or remove the login item that starts the program with the other
//                       arguments, and end, without a display
//   --help, --version   say so and end, without a display
// The first three also take the form --option=VALUE. Without options the program starts as usual,
// or as its settings file asks.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace client {

struct ClientOptions {
  std::optional<std::string> connect_address;
  std::optional<std::string> seat;
  std::optional<bool> autostart;
  // Every argument but --autostart and its value, as given: what the login item starts with.
  std::vector<std::string> login_arguments;
  bool help = false;
  bool version = false;
};

// `args` without the program name. On a bad command line returns nullopt and sets `error`.
std::optional<ClientOptions> ParseClientOptions(const std::vector<std::string>& args, std::string& error);

// The usage text, several lines, each ending in a line break.
std::string ClientUsage();

}  // namespace client
