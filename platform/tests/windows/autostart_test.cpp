// The Run-key login item in the Wine prefix's registry: written with a command line that reads
// back as the arguments given, replaced, and removed.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>

#include "autostart.h"

namespace {

constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::optional<std::string> RunValue(const std::string& name) {
  char data[4096];
  DWORD size = sizeof data;
  if (RegGetValueA(HKEY_CURRENT_USER, kRunKey, name.c_str(), RRF_RT_REG_SZ, nullptr, data, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return std::string(data);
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
  EXPECT_NE(again.text.find("No login item"), std::string::npos) << again.text;
}

}  // namespace
