// The log of the day on Windows, in a folder named in Chinese with a space: the file is found by
// its wide path, written in UTF-8 and set aside when full, whatever the code page.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "day_log_file.h"
#include "wine_support.h"

namespace {

TEST(DayLog, AChineseFolderWithASpaceHoldsTheLog) {
  wine_test::TempFolder temporary;
  const std::filesystem::path folder = temporary.path() / L"比分 日志";
  std::filesystem::create_directories(folder);
  int notices = 0;
  daylog::DayLogFile log(folder / L"scoreboard-client.log", [&](const std::string&) { ++notices; },
                         std::chrono::system_clock::now, {60, 3});
  // 24 bytes of time and space a line, then 13 and 19 bytes of event and line end: the second
  // line does not fit beside the first.
  log.Record("程序启动");
  log.Record("已连上服务器");
  EXPECT_EQ(notices, 0);
  const std::string kept = wine_test::ReadFile(folder / L"scoreboard-client.log.1");
  const std::string now = wine_test::ReadFile(folder / L"scoreboard-client.log");
  EXPECT_TRUE(kept.ends_with(" 程序启动\n")) << kept;
  EXPECT_TRUE(now.ends_with(" 已连上服务器\n")) << now;
  EXPECT_EQ(now.size(), 24u + 19u);
}

}  // namespace
