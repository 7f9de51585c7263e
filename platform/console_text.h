// Texts for the person who started a program from a command line: its answers and its errors,
// written as UTF-8 and shown as Chinese on every system.
#pragma once

#include <string_view>

namespace platform {

enum class ConsoleStream { kOut, kError };

// Writes `utf8` to the program's standard output or error. On Windows a program without
// standard streams of its own (a GUI program started from a console) first attaches to its
// parent's console; a console gets the text as Unicode, a file or pipe as UTF-8 with CR LF line
// ends. False when nobody can read it: there is no stream and no console to attach to.
bool WriteToConsole(ConsoleStream stream, std::string_view utf8);

// True when the stream is a terminal or console that a person reads (not a file or a pipe).
bool ConsoleIsInteractive(ConsoleStream stream);

// The text in a message box titled `title`, for a program started where no console is: the
// Windows desktop. Elsewhere the programs show their boxes with their toolkit, and this only
// writes the text to standard error.
void ShowTextBox(std::string_view title, std::string_view utf8, bool error);

}  // namespace platform
