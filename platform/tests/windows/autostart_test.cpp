// The Run-key login item in the Wine prefix's registry: written with a command line that reads
// back as the arguments given, replaced, and removed.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "autostart.h"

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

}  // namespace
