// The server's command line: the usage, the version, the login item and the web side's port; anything
// else is a mistake that the program reports before it needs a display.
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

// Help outranks version in either order, and version outranks a valid autostart. Autostart needs
// exactly on or off, in lowercase, as the next argument or after '='. Option names are
// case-sensitive, and any extra or empty argument is a mistake.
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
    // An error text is set exactly when the request is BadArguments.
    EXPECT_EQ(line.error.empty(), c.request != StartRequest::BadArguments) << testing::PrintToString(c.args);
  }
}

TEST(CommandLine, TheLastAutostartSwitchCounts) {
  EXPECT_TRUE(ParseCommandLine({"--autostart", "on"}).autostart_on);
  // The separate form and the '=' form overwrite each other, and the later one wins.
  EXPECT_FALSE(ParseCommandLine({"--autostart", "on", "--autostart=off"}).autostart_on);
}

TEST(CommandLine, TheMistakeNamesTheArgument) {
  // --port is no option, and the message quotes the argument as it was given.
  EXPECT_NE(ParseCommandLine({"--port=1"}).error.find("--port=1"), std::string::npos);
}


// web_on and web_port are what the parse must yield for the accepted cases.
struct WebOptionCase {
  const char* name;
  std::vector<std::string> args;
  StartRequest request;
  bool web_on;
  int web_port;
};

// Without options the web side is on at port 6689. A port must be 1 to 65535 with no sign, given
// after a space or '='. A later --web overrides an earlier one, and a valid port is still parsed
// alongside --version.
TEST(CommandLine, ReadsWhereTheWebSideListens) {
  const WebOptionCase cases[] = {
      {"nothing: on at 6689", {}, StartRequest::Run, true, 6689},
      {"a port", {"--web-port", "8080"}, StartRequest::Run, true, 8080},
      {"a port after =", {"--web-port=80"}, StartRequest::Run, true, 80},
      {"off", {"--web", "off"}, StartRequest::Run, false, 6689},
      {"off after =, then on", {"--web=off", "--web", "on"}, StartRequest::Run, true, 6689},
      {"with the version", {"--web-port", "7000", "--version"}, StartRequest::Version, true, 7000},
      {"port 0", {"--web-port", "0"}, StartRequest::BadArguments, true, 6689},
      {"port beyond 65535", {"--web-port=65536"}, StartRequest::BadArguments, true, 6689},
      {"port with a sign", {"--web-port=+80"}, StartRequest::BadArguments, true, 6689},
      {"port missing", {"--web-port"}, StartRequest::BadArguments, true, 6689},
      {"neither on nor off", {"--web", "yes"}, StartRequest::BadArguments, true, 6689},
      {"--webbing is no option", {"--webbing"}, StartRequest::BadArguments, true, 6689},
  };
  for (const WebOptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.request, c.request);
    // For a mistake only the request is checked; the web fields are not compared.
    if (c.request == StartRequest::BadArguments) continue;
    EXPECT_EQ(line.web_on, c.web_on);
    EXPECT_EQ(line.web_port, c.web_port);
  }
}

}  // namespace
}  // namespace server
