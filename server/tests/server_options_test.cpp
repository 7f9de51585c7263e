// The server's command line: only the usage and the version are asked for; anything else is a
// mistake that the program reports before it needs a display.
#include "server_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server {
namespace {

struct CommandLineCase {
  std::vector<std::string> args;
  StartRequest request;
};

TEST(CommandLine, TellsRunHelpVersionAndMistakesApart) {
  const CommandLineCase cases[] = {
      {{}, StartRequest::Run},
      {{"--help"}, StartRequest::Help},
      {{"-h"}, StartRequest::Help},
      {{"--version"}, StartRequest::Version},
      {{"--version", "--help"}, StartRequest::Help},
      {{"--help", "--version"}, StartRequest::Help},
      {{"--autostart", "on"}, StartRequest::Autostart},
      {{"--autostart=off"}, StartRequest::Autostart},
      {{"--autostart", "on", "--help"}, StartRequest::Help},
      {{"--autostart", "on", "--version"}, StartRequest::Version},
      {{"--autostart"}, StartRequest::BadArguments},
      {{"--autostart", "On"}, StartRequest::BadArguments},
      {{"--autostart="}, StartRequest::BadArguments},
      {{"--bogus"}, StartRequest::BadArguments},
      {{"--help", "extra"}, StartRequest::BadArguments},
      {{"--HELP"}, StartRequest::BadArguments},
      {{""}, StartRequest::BadArguments},
  };
  for (const CommandLineCase& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.request, c.request) << testing::PrintToString(c.args);
    EXPECT_EQ(line.error.empty(), c.request != StartRequest::BadArguments) << testing::PrintToString(c.args);
  }
}

TEST(CommandLine, TheLastAutostartSwitchCounts) {
  EXPECT_TRUE(ParseCommandLine({"--autostart", "on"}).autostart_on);
  EXPECT_FALSE(ParseCommandLine({"--autostart", "on", "--autostart=off"}).autostart_on);
}

TEST(CommandLine, TheMistakeNamesTheArgument) {
  EXPECT_NE(ParseCommandLine({"--port=1"}).error.find("--port=1"), std::string::npos);
}

}  // namespace
}  // namespace server
