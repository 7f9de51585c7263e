// What the server answers from its command line alone, before any window: both front ends share it.
#pragma once

#include <optional>
#include <string>

#include "server_options.h"

namespace server {

// Shows a command-line text in a box, for a program that has no console to write it to.
using AnswerBox = void (*)(const std::string& utf8);

// Answers a request for the usage, the version or the login item on the console and returns the
// exit code; nullopt for a request that each front end handles in its own way (running, or a bad
// command line, which is also shown in a box). With no console at all (a Windows program started
// from the desktop) the answer goes to `box` when one is given.
std::optional<int> AnswerWithoutWindow(const CommandLine& command_line, const char* version,
                                       AnswerBox box = nullptr);

// What a refused command line says (UTF-8): the error, a blank line and the usage.
std::string RefusalText(const std::string& error);

}  // namespace server
