/*
 * Turns the requests a command line can settle alone into console output and an exit code. Usage
 * and version print and exit 0. The login-item request reports the autostart outcome, with exit 0
 * on success and 1 on failure. A run or a bad command line returns nullopt and is left to the
 * front end.
 */
#include "server/command_line_answer.h"

#include "autostart.h"
#include "console_text.h"
#include "program_path.h"

namespace server {
namespace {

constexpr char kProgram[] = "scoreboard-server";

int Answer(platform::ConsoleStream stream, const std::string& text, int code, AnswerBox box) {
  // The box is only a fallback: when the console write succeeds it is never shown, and with no box
  // a failed write is lost while the exit code still returns.
  if (!platform::WriteToConsole(stream, text) && box) box(text);
  return code;
}

}  // namespace

std::optional<int> AnswerWithoutWindow(const CommandLine& command_line, const char* version, AnswerBox box) {
  switch (command_line.request) {
    case StartRequest::Help:
      return Answer(platform::ConsoleStream::kOut, UsageText(), 0, box);
    case StartRequest::Version:
      return Answer(platform::ConsoleStream::kOut, std::string(kProgram) + " " + version + "\n", 0, box);
    case StartRequest::Autostart: {
      const auto done = platform::SetAutostart(kProgram, platform::ProgramPath(), {}, command_line.autostart_on);
      return Answer(done.ok ? platform::ConsoleStream::kOut : platform::ConsoleStream::kError,
                    std::string(kProgram) + ": " + done.text + "\n", done.ok ? 0 : 1, box);
    }
    case StartRequest::BadArguments:
    case StartRequest::Run:
      break;
  }
  return std::nullopt;
}

std::string RefusalText(const std::string& error) {
  return error + "\n\n" + UsageText();
}

}  // namespace server
