/*
 * Answers the help, version and autostart options without opening a window, in that order of
 * precedence. Each answer goes to the console, or to the given box when the console write fails,
 * and returns an exit code. Any other command line returns nullopt so the windows can start.
 */
#include "client/command_line_answer.h"

#include "autostart.h"
#include "console_text.h"
#include "program_path.h"

namespace client {
namespace {

constexpr char kProgram[] = "scoreboard-client";

int Answer(platform::ConsoleStream stream, const std::string& text, int code, AnswerBox box) {
  // The exit code is returned even when the text could be shown nowhere.
  if (!platform::WriteToConsole(stream, text) && box) box(text);
  return code;
}

}  // namespace

std::optional<int> AnswerWithoutWindow(const ClientOptions& options, const char* version, AnswerBox box) {
  if (options.help) return Answer(platform::ConsoleStream::kOut, ClientUsage(), 0, box);
  if (options.version)
    return Answer(platform::ConsoleStream::kOut, std::string(kProgram) + " " + version + "\n", 0, box);
  if (options.autostart) {
    // The login item runs this program's own path with the login arguments. done.ok picks stdout
    // with exit code 0, or stderr with exit code 1.
    const auto done = platform::SetAutostart(kProgram, platform::ProgramPath(), options.login_arguments,
                                             *options.autostart);
    return Answer(done.ok ? platform::ConsoleStream::kOut : platform::ConsoleStream::kError,
                  std::string(kProgram) + ": " + done.text + "\n", done.ok ? 0 : 1, box);
  }
  return std::nullopt;
}

std::string RefusalText(const std::string& error) {
  return error + "\n\n" + ClientUsage();
}

}  // namespace client
