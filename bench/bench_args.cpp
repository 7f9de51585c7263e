/*
 * Helpers shared by the bench programs: turning "--name value" arguments into a map, ignoring
 * SIGPIPE, and checking through access() that a path can be run.
 */
#include "bench_args.h"

#include <unistd.h>

#include <csignal>

namespace bench {

std::map<std::string, std::string> ParseArgs(int argc, char** argv) {
  std::map<std::string, std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    // Arguments not starting with "--" are skipped.
    if (name.rfind("--", 0) != 0) continue;
    name = name.substr(2);
    // The next argument is taken as the value unless it starts with "--", so "--low 5 --keep"
    // gives low=5 and keep=1; a repeated name keeps its last value.
    if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0)
      args[name] = argv[++i];
    else
      args[name] = "1";
  }
  return args;
}

void IgnoreClosedOutput() {
  std::signal(SIGPIPE, SIG_IGN);
}

bool Executable(const std::string& path) {
  return !path.empty() && access(path.c_str(), X_OK) == 0;
}

}  // namespace bench
