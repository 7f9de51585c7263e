// The server's command line: it takes no settings, only requests for its usage and version and
// for its login item.
#pragma once

#include <string>
#include <vector>

namespace server {

enum class StartRequest { Run, Help, Version, Autostart, BadArguments };

struct CommandLine {
  StartRequest request = StartRequest::Run;
  bool autostart_on = false;  // for Autostart: add the login item (true) or remove it
  std::string error;          // for BadArguments: what was wrong
};

// `args` without the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The usage text, ending in a line break.
std::string UsageText();

}  // namespace server
