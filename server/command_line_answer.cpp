#include "command_line_answer.h"

#include <cstdio>

#include "autostart.h"
#include "program_path.h"

namespace server {

std::optional<int> AnswerWithoutWindow(const CommandLine& command_line, const char* version) {
  switch (command_line.request) {
    case StartRequest::Help:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case StartRequest::Version:
      std::printf("scoreboard-server %s\n", version);
      return 0;
    case StartRequest::Autostart: {
      const auto done =
          platform::SetAutostart("scoreboard-server", platform::ProgramPath(), {}, command_line.autostart_on);
      std::fprintf(done.ok ? stdout : stderr, "scoreboard-server: %s\n", done.text.c_str());
      return done.ok ? 0 : 1;
    }
    case StartRequest::BadArguments:
    case StartRequest::Run:
      break;
  }
  return std::nullopt;
}

}  // namespace server
