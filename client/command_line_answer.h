// What the screen program answers from its command line alone, before any window: both front
// ends share it.
#pragma once

#include <optional>
#include <string>

#include "client_options.h"

namespace client {

// Shows a command-line text in a box, for a program that has no console to write it to.
using AnswerBox = void (*)(const std::string& utf8);

// Answers a request for the usage, the version or the login item on the console and returns the
// exit code; nullopt when the program is to start its windows. With no console at all (a Windows
// program started from the desktop) the answer goes to `box` when one is given.
std::optional<int> AnswerWithoutWindow(const ClientOptions& options, const char* version,
                                       AnswerBox box = nullptr);

// What a refused command line says (UTF-8): the error, a blank line and the usage.
std::string RefusalText(const std::string& error);

}  // namespace client
