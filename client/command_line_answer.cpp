#include "command_line_answer.h"

#include <cstdio>

#include "autostart.h"
#include "program_path.h"

namespace client {

std::optional<int> AnswerWithoutWindow(const ClientOptions& options, const char* version) {
  constexpr char kProgram[] = "scoreboard-client";
  if (options.help) {
    std::fputs(ClientUsage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("%s %s\n", kProgram, version);
    return 0;
  }
  if (options.autostart) {
    const auto done = platform::SetAutostart(kProgram, platform::ProgramPath(), options.login_arguments,
                                             *options.autostart);
    std::fprintf(done.ok ? stdout : stderr, "%s: %s\n", kProgram, done.text.c_str());
    return done.ok ? 0 : 1;
  }
  return std::nullopt;
}

}  // namespace client
