// Login items on Linux: the Exec quoting, and the entry written and removed in a temporary
// config home.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "autostart.h"
#include "desktop_entry.h"
#include "wait.h"

namespace {

namespace fs = std::filesystem;

// One row of the table: `what` labels a failure, and `exec` is the exact Exec value expected for
// `program` followed by `arguments`.
struct ExecCase {
  const char* what;
  std::string program;
  std::vector<std::string> arguments;
  std::string exec;
};

TEST(DesktopExecLine, QuotesAndEscapesSoThatTheArgumentsComeBackAsGiven) {
  // Inside quotes a quote, backquote or dollar gets a backslash and a backslash doubles; the Exec
  // value then doubles every backslash once more as a desktop-entry string. That gives two
  // backslashes before a quote and four for one backslash, so a\b becomes "a\\\\b".
  const ExecCase cases[] = {
      {"plain words stay bare",
       "/opt/sb/scoreboard-client",
       {"--connect", "192.168.1.5", "--seat", "2"},
       "/opt/sb/scoreboard-client --connect 192.168.1.5 --seat 2"},
      {"a blank quotes the argument",
       "/home/op/score board/scoreboard-server",
       {},
       R"("/home/op/score board/scoreboard-server")"},
      {"quote, backquote and dollar take a backslash",
       "/p",
       {R"(a"b)", "`x`", "$HOME"},
       R"(/p "a\\"b" "\\`x\\`" "\\$HOME")"},
      {"a backslash becomes four", "/p", {R"(a\b)"}, R"(/p "a\\\\b")"},
      {"per-cent is doubled, in or out of quotes", "/p", {"50%", "5 %"}, R"(/p 50%% "5 %%")"},
      {"an empty argument is kept", "/p", {""}, R"(/p "")"},
      {"a line break is escaped", "/p", {"a\nb"}, R"(/p "a\nb")"},
      {"UTF-8 bytes need no quotes", "/p", {"\xE8\xB5\x9B"}, "/p \xE8\xB5\x9B"},
  };
  for (const ExecCase& c : cases)
    EXPECT_EQ(platform::DesktopExecLine(c.program, c.arguments), c.exec) << c.what;
}

// Points XDG_CONFIG_HOME (and HOME) at a fresh folder for one test, and puts them back.
class ScopedEnv {
 public:
  // Saves the current value before changing it; nullopt unsets the variable rather than setting it
  // empty, so the unset and empty cases stay distinct.
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  // Puts back the saved value, or unsets the variable if it was unset at construction, so no
  // test's environment reaches the next.
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // Copies are refused, since each copy would restore the variable again on destruction.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Keeps the caller's pointer, so the name must outlive the object; the tests pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

// Each test gets two fresh temporary folders, used as the config home and as HOME.
class Autostart : public ::testing::Test {
 protected:
  testsupport::TempDir config_;
  testsupport::TempDir home_;
};

TEST_F(Autostart, OnWritesTheEntryWithTheFullPathAndArgumentsAndOffRemovesIt) {
  ScopedEnv config("XDG_CONFIG_HOME", config_.path());
  const fs::path entry = fs::path(config_.path()) / "autostart" / "scoreboard-client.desktop";

  const auto added =
      platform::SetAutostart("scoreboard-client", "/opt/sb/scoreboard-client", {"--seat", "3"}, true);
  EXPECT_TRUE(added.ok) << added.text;
  EXPECT_NE(added.text.find(entry.string()), std::string::npos) << added.text;
  // The whole file is compared: Exec holds the full path and the arguments joined by
  // DesktopExecLine's rules, here plain words left bare.
  EXPECT_EQ(testsupport::ReadFile(entry),
            "[Desktop Entry]\nType=Application\nName=scoreboard-client\n"
            "Exec=/opt/sb/scoreboard-client --seat 3\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");

  // Again with other arguments: one entry, the new ones, and no temporary file left.
  EXPECT_TRUE(platform::SetAutostart("scoreboard-client", "/opt/sb/scoreboard-client", {}, true).ok);
  EXPECT_NE(testsupport::ReadFile(entry).find("Exec=/opt/sb/scoreboard-client\n"), std::string::npos);
  // Exactly one entry in the folder: a temporary file left behind by the rewrite would make the
  // count 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(entry.parent_path()), fs::directory_iterator()), 1);

  const auto removed = platform::SetAutostart("scoreboard-client", "/opt/sb/scoreboard-client", {}, false);
  EXPECT_TRUE(removed.ok) << removed.text;
  EXPECT_FALSE(fs::exists(entry));
  // Turning off a second time, with no file left, still reports success, and its text says there
  // was nothing to remove.
  const auto again = platform::SetAutostart("scoreboard-client", "/opt/sb/scoreboard-client", {}, false);
  EXPECT_TRUE(again.ok) << again.text;
  EXPECT_NE(again.text.find("没有要删除的登录项"), std::string::npos) << again.text;
}

TEST_F(Autostart, WithoutAnAbsoluteConfigHomeTheEntryGoesUnderHome) {
  // Unset, empty and relative XDG_CONFIG_HOME must all fall back to HOME/.config; each case adds
  // the entry and then removes it.
  for (const std::optional<std::string>& config :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("relative/config")}) {
    // Both ScopedEnv objects end with each loop pass, so every case starts again from the original
    // environment.
    ScopedEnv xdg("XDG_CONFIG_HOME", config);
    ScopedEnv home("HOME", home_.path());
    EXPECT_TRUE(platform::SetAutostart("scoreboard-server", "/opt/sb/scoreboard-server", {}, true).ok);
    const fs::path entry = fs::path(home_.path()) / ".config" / "autostart" / "scoreboard-server.desktop";
    EXPECT_TRUE(fs::exists(entry)) << config.value_or("(unset)");
    EXPECT_TRUE(platform::SetAutostart("scoreboard-server", "/opt/sb/scoreboard-server", {}, false).ok);
    EXPECT_FALSE(fs::exists(entry));
  }
}

TEST_F(Autostart, RefusesWhatWouldWriteElsewhereOrStartTheWrongProgram) {
  ScopedEnv config("XDG_CONFIG_HOME", config_.path());
  // A name that is empty, climbs out of the folder or holds a separator would put the file outside
  // autostart, so each must be refused.
  for (const std::string name : {"", "..", "../evil", "a/b"})
    EXPECT_FALSE(platform::SetAutostart(name, "/opt/sb/scoreboard-client", {}, true).ok) << name;
  // A program without an absolute path is refused as well, and neither refusal may leave an entry
  // behind.
  EXPECT_FALSE(platform::SetAutostart("scoreboard-client", "scoreboard-client", {}, true).ok);
  EXPECT_FALSE(fs::exists(fs::path(config_.path()) / "autostart" / "scoreboard-client.desktop"));
}

TEST_F(Autostart, AFolderThatCannotBeMadeIsReportedNotIgnored) {
  // A plain file where the autostart folder belongs makes creating that folder fail.
  testsupport::WriteFile(config_ / "autostart", "a file where the folder should be");
  ScopedEnv config("XDG_CONFIG_HOME", config_.path());
  const auto result = platform::SetAutostart("scoreboard-client", "/opt/sb/scoreboard-client", {}, true);
  EXPECT_FALSE(result.ok);
  // The failure text must name the folder, so the failure is reported rather than passed over as
  // success.
  EXPECT_NE(result.text.find("autostart"), std::string::npos) << result.text;
}

}  // namespace
