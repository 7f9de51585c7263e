// What the screen program answers from its command line alone, before any window: both front
// ends share it.
#pragma once

#include <optional>

#include "client_options.h"

namespace client {

// Answers a request for the usage, the version or the login item on the standard streams and
// returns the exit code; nullopt when the program is to start its windows.
std::optional<int> AnswerWithoutWindow(const ClientOptions& options, const char* version);

}  // namespace client
