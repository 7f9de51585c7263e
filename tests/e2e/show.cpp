// The whole system on one machine, with no desktop needed: a server and three screens, each on its
// own X display, driven as an operator and a scoring program would drive them. The screens are
// started unattended, so when the server restarts midway they find it again by themselves. Every
// step is watched on the screens; a picture of each screen after each step lands in the output
// folder.
//
//   scoreboard-show --bin DIR --out DIR [--check] [--docs DIR]
//
// --bin: the folder holding scoreboard-server, scoreboard-client, libpublics.so and sendkey.
// --check: also the steps an audience never sees (a screen leaving, the server stopping).
// --docs: also small pictures of the three views at 1024x768 and 1920x1080 there, for the README.
// Exit status 0 only when every step was seen to happen.
//
// Under Wine (inside with_wine --x11), the Windows programs take part where the environment names
// them: SCOREBOARD_SERVER_EXE with SCOREBOARD_SENDKEY_EXE (publics.dll beside it) for the server
// and its hotkeys, SCOREBOARD_CLIENT_EXE for screens 1 and 2, SCOREBOARD_WINE for the loader.
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QRect>

#include "child_process.h"
#include "raw_peer.h"
#include "show_steps.h"
#include "wait.h"
#include "wire_format.h"
#include "x11_tools.h"
#include "xvfb.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace testsupport;

namespace {

struct Options {
  std::string bin;
  std::string out;
  bool check = false;
  std::string docs;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check")
      options.check = true;
    else if (arg == "--bin" && i + 1 < argc)
      options.bin = argv[++i];
    else if (arg == "--out" && i + 1 < argc)
      options.out = argv[++i];
    else if (arg == "--docs" && i + 1 < argc)
      options.docs = argv[++i];
    else
      return std::nullopt;
  }
  if (options.bin.empty() || options.out.empty()) return std::nullopt;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = ParseOptions(argc, argv);
  if (!options) {
    std::cerr << "usage: scoreboard-show --bin DIR --out DIR [--check] [--docs DIR]\n";
    return 2;
  }
  std::string error;
  auto programs = show::ProgramsFromEnvironment(options->bin, error);
  if (!programs) {
    std::cerr << "scoreboard-show: " << error << "\n";
    return 2;
  }
  show::Show run(std::move(*programs), options->out, options->check, options->docs);
  const bool ok = run.Play();
  std::cout << (ok ? "\nThe show ran: every step was seen on the screens.\n"
                   : "\nThe show stopped: a step was not seen (see above).\n");
  return ok ? 0 : 1;
}
