// The Run-key login item in the Wine prefix's registry: written with a command line that reads
// back as the arguments given, replaced, and removed.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "autostart.h"
#include "wine_support.h"

namespace {

constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The value as UTF-8, read back in UTF-16 as the system reads it at login.
std::optional<std::string> RunValue(const std::string& name) {
  wchar_t data[4096];
  DWORD size = sizeof data;
  const std::wstring wide_name(name.begin(), name.end());
  if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, wide_name.c_str(), RRF_RT_REG_SZ, nullptr, data, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  char utf8[8192];
  const int length = WideCharToMultiByte(CP_UTF8, 0, data, -1, utf8, sizeof utf8, nullptr, nullptr);
  return std::string(utf8, length > 0 ? length - 1 : 0);
}

TEST(Autostart, OnWritesTheRunValueAndOffRemovesIt) {
  const std::string name = "ScoreboardTest" + std::to_string(GetCurrentProcessId());
  const auto added = platform::SetAutostart(name, "C:\\Program Files\\sb\\scoreboard-client.exe",
                                            {"--seat", "2", "a \"quoted\" word", "tail\\"}, true);
  EXPECT_TRUE(added.ok) << added.text;
  EXPECT_EQ(RunValue(name),
            R"("C:\Program Files\sb\scoreboard-client.exe" --seat 2 "a \"quoted\" word" tail\)");

  EXPECT_TRUE(platform::SetAutostart(name, "C:\\sb\\scoreboard-client.exe", {"with space\\"}, true).ok);
  EXPECT_EQ(RunValue(name), R"(C:\sb\scoreboard-client.exe "with space\\")");

  EXPECT_TRUE(platform::SetAutostart(name, "C:\\sb\\scoreboard-client.exe", {}, false).ok);
  EXPECT_EQ(RunValue(name), std::nullopt);
  const auto again = platform::SetAutostart(name, "C:\\sb\\scoreboard-client.exe", {}, false);
  EXPECT_TRUE(again.ok) << again.text;
  EXPECT_NE(again.text.find("没有要删除的登录项"), std::string::npos) << again.text;
}

// A hall's folder named in Chinese, with a space: the value holds the path as typed, whatever the
// code page, and so does the confirmation.
TEST(Autostart, AChineseFolderWithASpaceIsWrittenAsTyped) {
  const std::string name = "ScoreboardTestChinese" + std::to_string(GetCurrentProcessId());
  const std::filesystem::path program(L"C:\\比分 大厅\\scoreboard-server.exe");
  const auto added = platform::SetAutostart(name, program, {"--seat", "二"}, true);
  EXPECT_TRUE(added.ok) << added.text;
  EXPECT_EQ(RunValue(name), "\"C:\\比分 大厅\\scoreboard-server.exe\" --seat 二");
  EXPECT_NE(added.text.find("C:\\比分 大厅\\scoreboard-server.exe"), std::string::npos) << added.text;
  EXPECT_TRUE(platform::SetAutostart(name, program, {}, false).ok);
  EXPECT_EQ(RunValue(name), std::nullopt);
}

std::string Utf8Path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// The path in the ANSI code page (936 here, as in the halls), as a command line takes it.
std::string AnsiPath(const std::filesystem::path& path) {
  const std::wstring wide = path.wstring();
  char ansi[4096];
  const int length = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, ansi, sizeof ansi, nullptr, nullptr);
  return std::string(ansi, length > 0 ? length - 1 : 0);
}

// The real server, run from a hall's folder named in Chinese with a space: the value it writes
// starts that very program at login, and its confirmation names the folder without mojibake.
TEST(Autostart, TheServerInAChineseFolderWritesItsOwnPath) {
  wine_test::TempFolder temporary;
  const std::filesystem::path folder = temporary.path() / L"比分 大厅";
  std::filesystem::create_directories(folder);
  const std::filesystem::path server = folder / L"scoreboard-server.exe";
  std::filesystem::copy_file(wine_test::ProgramFolder() / "scoreboard-server.exe", server);
  const std::filesystem::path output = temporary.path() / "said.txt";

  ASSERT_EQ(wine_test::Run("\"" + AnsiPath(server) + "\" --autostart on", output), 0);
  EXPECT_EQ(RunValue("scoreboard-server"), "\"" + Utf8Path(server) + "\"");
  const std::string said = wine_test::ReadFile(output);
  EXPECT_NE(said.find("scoreboard-server: 已添加登录项"), std::string::npos) << said;
  EXPECT_NE(said.find(Utf8Path(server)), std::string::npos) << said;

  ASSERT_EQ(wine_test::Run("\"" + AnsiPath(server) + "\" --autostart off", output), 0);
  EXPECT_EQ(RunValue("scoreboard-server"), std::nullopt);
}

}  // namespace
