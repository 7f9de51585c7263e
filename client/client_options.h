// Command-line options for screens started unattended:
//   --connect ADDRESS   fill in the server address and connect at start
//   --seat N            choose the seat whose entry reads N
// Both also take the form --option=VALUE. Without options the program starts as usual.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace client {

struct ClientOptions {
  std::optional<std::string> connect_address;
  std::optional<std::string> seat;
};

// `args` without the program name. On a bad command line returns nullopt and sets `error`.
std::optional<ClientOptions> ParseClientOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace client
