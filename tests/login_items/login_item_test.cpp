// The login items of both programs, as an operator sets up a hall: the real programs with
// --autostart, no display, a config home of the test's own; what they say, how they end, and the
// autostart entry they leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "wait.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::ChildProcess;
using testsupport::ReadFile;
using testsupport::TempDir;

enum class Program { Server, Client };

struct Case {
  Program program;
  std::vector<std::string> args;
  int status;
  std::string said;  // a part of what the program writes
  // The entry's Exec line afterwards, with the program's full path for "$P"; nullopt: no entry.
  std::optional<std::string> exec;
};

class LoginItem : public testing::Test {
 protected:
  void SetUp() override {
    // A folder with a blank in its name, as "D:\\比分 系统" halls have: the path must be quoted.
    fs::create_directories(hall_ / "screen 1");
    fs::create_directories(hall_ / "server");
    client_ = testsupport::CopyInto(CLIENT_PROGRAM, hall_ / "screen 1");
    server_ = testsupport::CopyInto(SERVER_PROGRAM, hall_ / "server");
  }

  // Runs the program from its own folder by a relative path, as a double-click or a terminal
  // in that folder would, and returns its exit status; what it wrote goes to `output_`.
  int Run(Program program, std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
    const std::string& path = program == Program::Client ? client_ : server_;
    args.insert(args.begin(), "./" + fs::path(path).filename().string());
    env.emplace("XDG_CONFIG_HOME", config_.path());
    env.emplace("DISPLAY", testsupport::kUnset);
    env.emplace("QT_QPA_PLATFORM", testsupport::kUnset);
    std::filesystem::remove(hall_ / "out.log");
    ChildProcess process(args, env, fs::path(path).parent_path().string(), hall_ / "out.log");
    const int status = process.Wait(20s).value_or(-1);
    output_ = ReadFile(hall_ / "out.log");
    return status;
  }

  std::string Entry(Program program) const {
    return config_ / (std::string("autostart/") +
                      (program == Program::Client ? "scoreboard-client" : "scoreboard-server") + ".desktop");
  }

  // The Exec line of the entry, or nullopt when there is none.
  std::optional<std::string> ExecLine(Program program) const {
    if (!fs::exists(Entry(program))) return std::nullopt;
    const std::string text = ReadFile(Entry(program));
    const std::size_t start = text.find("\nExec=");
    if (start == std::string::npos) return "<no Exec line>";
    return text.substr(start + 6, text.find('\n', start + 6) - start - 6);
  }

  TempDir hall_;
  TempDir config_;
  std::string client_;
  std::string server_;
  std::string output_;
};

TEST_F(LoginItem, CommandLinesAddAndRemoveTheEntryAndSaySoInOneLine) {
  const std::string client = "\"" + client_ + "\"";
  const std::string server = server_;  // a path without blanks stays bare
  const Case cases[] = {
      // The arguments besides --autostart are what the screen starts with at login, as given.
      {Program::Client,
       {"--autostart", "on", "--connect", "192.168.1.5", "--seat", "2"},
       0,
       "scoreboard-client: 已添加登录项",
       client + " --connect 192.168.1.5 --seat 2"},
      {Program::Client, {"--seat=3", "--autostart=on"}, 0, "已添加", client + " --seat=3"},
      // A mistake leaves the entry as it was.
      {Program::Client,
       {"--autostart", "yes", "--seat", "1"},
       2,
       "--autostart 只能是 on 或 off",
       client + " --seat=3"},
      {Program::Client, {"--seat", "1", "--autostart"}, 2, "用法：scoreboard-client", client + " --seat=3"},
      {Program::Client,
       {"--bogus", "--autostart", "off"},
       2,
       "不认识的参数：--bogus",
       client + " --seat=3"},
      // Help and version win, and touch nothing.
      {Program::Client,
       {"--autostart", "off", "--help"},
       0,
       "用法：scoreboard-client",
       client + " --seat=3"},
      {Program::Client, {"--autostart", "off"}, 0, "scoreboard-client: 已删除登录项", std::nullopt},
      {Program::Client, {"--autostart", "off"}, 0, "没有要删除的登录项", std::nullopt},
      {Program::Server, {"--autostart", "on"}, 0, "scoreboard-server: 已添加登录项", server},
      {Program::Server, {"--autostart=on"}, 0, "已添加", server},
      {Program::Server, {"--autostart", "on", "--port", "1"}, 2, "不认识的参数：--port", server},
      {Program::Server, {"--autostart", "maybe"}, 2, "--autostart 只能是 on 或 off", server},
      {Program::Server, {"--autostart"}, 2, "缺少 on 或 off", server},
      {Program::Server, {"--version", "--autostart", "off"}, 0, "scoreboard-server 1.", server},
      {Program::Server, {"--autostart", "off"}, 0, "scoreboard-server: 已删除登录项", std::nullopt},
  };
  for (const Case& c : cases) {
    std::string line = c.program == Program::Client ? "client" : "server";
    for (const std::string& arg : c.args) line += " " + arg;
    EXPECT_EQ(Run(c.program, c.args), c.status) << line << "\n" << output_;
    EXPECT_NE(output_.find(c.said), std::string::npos) << line << "\n" << output_;
    if (c.status != 2 && c.said.find("用法") == std::string::npos) {
      EXPECT_EQ(std::count(output_.begin(), output_.end(), '\n'), 1) << line << "\n" << output_;
    }
    EXPECT_EQ(ExecLine(c.program), c.exec) << line;
  }
}

TEST_F(LoginItem, AnEntryThatCannotBeWrittenIsOneLineAndAFailure) {
  testsupport::WriteFile(config_ / "autostart", "a file where the folder should be");
  for (const Program program : {Program::Client, Program::Server}) {
    EXPECT_EQ(Run(program, {"--autostart", "on"}), 1) << output_;
    EXPECT_NE(output_.find("无法建立文件夹"), std::string::npos) << output_;
    EXPECT_EQ(std::count(output_.begin(), output_.end(), '\n'), 1) << output_;
  }
}

}  // namespace
