// The small rules around the windows: settings path, picture folder, address check, error text,
// command line.
#include <gtest/gtest.h>

#include <utility>

#include "address_check.h"
#include "client_options.h"
#include "error_text.h"
#include "settings_path.h"

namespace client {
namespace {

TEST(SettingsPathTest, ReplacesOnlyTheFileNamesExtension) {
  EXPECT_EQ(ReplaceExtension("/opt/board/bin/scoreboard-client", ".ini"),
            "/opt/board/bin/scoreboard-client.ini");
  EXPECT_EQ(ReplaceExtension("/opt/v1.2/client", ".ini"), "/opt/v1.2/client.ini");
  EXPECT_EQ(ReplaceExtension("/opt/client.exe", ".ini"), "/opt/client.ini");
  EXPECT_EQ(ReplaceExtension("/opt/client.tar.gz", ".ini"), "/opt/client.tar.ini");
  EXPECT_EQ(ReplaceExtension("client", ".ini"), "client.ini");
}

TEST(SettingsPathTest, FolderKeepsItsSeparator) {
  EXPECT_EQ(FolderOf("/opt/board/bin/scoreboard-client"), "/opt/board/bin/");
  EXPECT_EQ(FolderOf("client"), "");
}

// A Windows program path has backslashes: the folder is the program's, not the working folder's
// (an empty folder would make every file relative to it), and a "." in a folder is no extension.
TEST(SettingsPathTest, WindowsProgramPathsSeparateAtBackslashes) {
  const struct {
    const char* path;
    const char* folder;
    const char* settings;
  } cases[] = {
      {"C:\\比分\\scoreboard-client.exe", "C:\\比分\\", "C:\\比分\\scoreboard-client.ini"},
      {"D:\\v1.2\\client", "D:\\v1.2\\", "D:\\v1.2\\client.ini"},
      {"C:/hall/client.exe", "C:/hall/", "C:/hall/client.ini"},
      {"client.exe", "", "client.ini"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FolderOf(c.path, PathStyle::kWindows), c.folder) << c.path;
    EXPECT_EQ(ReplaceExtension(c.path, ".ini", PathStyle::kWindows), c.settings) << c.path;
  }
  // Elsewhere a backslash belongs to the name.
  EXPECT_EQ(FolderOf("/opt/a\\b/client", PathStyle::kSlash), "/opt/a\\b/");
  EXPECT_EQ(FolderOf("a\\client", PathStyle::kSlash), "");
}

TEST(AddressCheckTest, OnlyDottedIPv4Addresses) {
  EXPECT_EQ(ParseDottedIPv4("127.0.0.1"), 0x0100007Fu);
  EXPECT_TRUE(ParseDottedIPv4("192.168.1.255").has_value());
  for (const char* bad : {"", "localhost", "1.2.3", "1.2.3.256", "1.2.3.4 ", "::1", "1.2.3.4.5", "0x7f.0.0.1",
                          "01.2.3.4", "1..3.4", "1.2.3.", "1.2.3.4000"})
    EXPECT_FALSE(ParseDottedIPv4(bad).has_value()) << bad;
}

TEST(ErrorTextTest, AFullStopClosesWhatIsNotClosedYet) {
  const std::pair<const char*, const char*> cases[] = {
      {"Unable to write to /x/client.ini", "Unable to write to /x/client.ini."},
      {"Done.", "Done."},
      {"Why?", "Why?."},   // '?' sorts above '.'
      {"Stop!", "Stop!"},  // '!' sorts below '.'
      {"x-", "x-"},
      {"x/", "x/."},
      {"无法写入设置文件 /x/client.ini", "无法写入设置文件 /x/client.ini."},
      {"图片无法使用", "图片无法使用。"},
      {"图片无法使用。", "图片无法使用。"},
      {"真的吗？", "真的吗？"},
      {"（错误 5）", "（错误 5）"},
      {"", ""},
  };
  for (const auto& [message, shown] : cases) EXPECT_EQ(ErrorBoxText(message), shown) << message;
}

TEST(ClientOptionsTest, AcceptsBothFormsAndNothing) {
  std::string error;
  auto none = ParseClientOptions({}, error);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->connect_address);
  EXPECT_FALSE(none->seat);

  auto both = ParseClientOptions({"--connect", "10.0.0.5", "--seat=3"}, error);
  ASSERT_TRUE(both) << error;
  EXPECT_EQ(both->connect_address, "10.0.0.5");
  EXPECT_EQ(both->seat, "3");

  auto other = ParseClientOptions({"--seat", "2", "--connect=1.2.3.4"}, error);
  ASSERT_TRUE(other);
  EXPECT_EQ(other->connect_address, "1.2.3.4");
  EXPECT_EQ(other->seat, "2");
}

TEST(ClientOptionsTest, RejectsUnknownArgumentsAndMissingValues) {
  std::string error;
  EXPECT_FALSE(ParseClientOptions({"--connect"}, error));
  EXPECT_NE(error.find("--connect"), std::string::npos);
  EXPECT_FALSE(ParseClientOptions({"--bogus"}, error));
  EXPECT_NE(error.find("--bogus"), std::string::npos);
  EXPECT_FALSE(ParseClientOptions({"--connectx=1"}, error));
}

// A seat outside 1 to 5 is a command-line error like any other, whether or not a display is there.
TEST(ClientOptionsTest, RefusesSeatsOutsideOneToFive) {
  std::string error;
  for (const char* seat : {"0", "6", "9", "12", "", " 3", "a"}) {
    EXPECT_FALSE(ParseClientOptions({"--seat", seat}, error)) << seat;
    EXPECT_NE(error.find(std::string("“") + seat + "”"), std::string::npos) << error;
  }
  for (const char* seat : {"1", "5"}) EXPECT_TRUE(ParseClientOptions({"--seat=" + std::string(seat)}, error));
}

}  // namespace
}  // namespace client
