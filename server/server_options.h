// The server's command line: requests for its usage, its version and its login item, and where
// its web side listens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace server {

inline constexpr std::uint16_t kDefaultWebPort = 6689;

enum class StartRequest { Run, Help, Version, Autostart, BadArguments };

struct CommandLine {
  StartRequest request = StartRequest::Run;
  bool autostart_on = false;  // for Autostart: add the login item (true) or remove it
  std::string error;          // for BadArguments: what was wrong
  bool web_on = true;         // the web side: pages and feed for browsers and other software
  std::uint16_t web_port = kDefaultWebPort;
};

// `args` without the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The usage text, ending in a line break.
std::string UsageText();

}  // namespace server
