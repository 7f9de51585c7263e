// What the server answers from its command line alone, before any window: both front ends share it.
#pragma once

#include <optional>

#include "server_options.h"

namespace server {

// Answers a request for the usage, the version or the login item on the standard streams and
// returns the exit code; nullopt for a request that each front end handles in its own way
// (running, or a bad command line, which is also shown in a box).
std::optional<int> AnswerWithoutWindow(const CommandLine& command_line, const char* version);

}  // namespace server
