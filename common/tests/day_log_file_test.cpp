// The log file of the day: its lines, its rotation, and a file that cannot be written.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "day_log_file.h"

namespace {

namespace fs = std::filesystem;
using daylog::DayLogFile;

// 2026-12-13 20:21:40 UTC, and 57 ms.
const daylog::SystemTime kEvening =
    daylog::SystemTime(std::chrono::seconds(1797193300)) + std::chrono::milliseconds(57);

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogFolder : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/day-log-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override { fs::remove_all(folder_); }

  DayLogFile Log(daylog::Rotation rotation = {}) {
    return DayLogFile(
        folder_ / "scoreboard-client.log", [this](const std::string& text) { notices_.push_back(text); },
        [] { return kEvening; }, rotation);
  }

  fs::path folder_;
  std::vector<std::string> notices_;
};

TEST_F(LogFolder, EachEventIsOneLineBehindTheLocalTimeToTheMillisecond) {
  EXPECT_EQ(daylog::LocalTimeText(kEvening), "2026-12-13 20:21:40.057");
  setenv("TZ", "CST-8", 1);  // the halls' own time, eight hours ahead
  tzset();
  EXPECT_EQ(daylog::LocalTimeText(kEvening), "2026-12-14 04:21:40.057");
  setenv("TZ", "UTC", 1);
  tzset();

  DayLogFile log = Log();
  log.Record("程序启动");
  log.Record("两行\r\n合成一行");
  EXPECT_EQ(Read(log.file()),
            "2026-12-13 20:21:40.057 程序启动\n"
            "2026-12-13 20:21:40.057 两行  合成一行\n");
  EXPECT_TRUE(notices_.empty());
}

// 24 bytes of time and space, 25 of event and LF: 49 bytes a line, two to a 100-byte file.
TEST_F(LogFolder, AFullFileIsSetAsideAndThreeAreKept) {
  DayLogFile log = Log({100, 3});
  for (int i = 0; i < 10; ++i) log.Record("event " + std::to_string(i) + std::string(17, '.'));
  const fs::path file = log.file();
  const auto line = [](int i) { return "2026-12-13 20:21:40.057 event " + std::to_string(i) + std::string(17, '.') + "\n"; };
  EXPECT_EQ(Read(file), line(8) + line(9));
  EXPECT_EQ(Read(file.string() + ".1"), line(6) + line(7));
  EXPECT_EQ(Read(file.string() + ".2"), line(4) + line(5));
  EXPECT_EQ(Read(file.string() + ".3"), line(2) + line(3));
  EXPECT_FALSE(fs::exists(file.string() + ".4"));
  for (const char* suffix : {"", ".1", ".2", ".3"}) EXPECT_LE(fs::file_size(file.string() + suffix), 100u);
}

TEST_F(LogFolder, TheDefaultLimitIsOneMebibyte) {
  DayLogFile log = Log();
  const std::string event(999, 'x');  // 1024 bytes a line with the time
  for (int i = 0; i < 1025; ++i) log.Record(event);
  EXPECT_EQ(fs::file_size(log.file().string() + ".1"), 1024u * 1024u);
  EXPECT_EQ(fs::file_size(log.file()), 1024u);
}

TEST_F(LogFolder, AnUnwritableLogIsToldOnceAndTheProgramGoesOn) {
  // A folder where the file should be: nothing can open it for writing.
  fs::create_directory(folder_ / "scoreboard-client.log");
  DayLogFile log = Log();
  log.Record("one");
  log.Record("two");
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_NE(notices_[0].find("scoreboard-client.log"), std::string::npos) << notices_[0];
  EXPECT_TRUE(log.failed());

  // Once it can be written again, later events land there, still with no second notice.
  fs::remove(folder_ / "scoreboard-client.log");
  log.Record("three");
  EXPECT_EQ(Read(log.file()), "2026-12-13 20:21:40.057 three\n");
  EXPECT_EQ(notices_.size(), 1u);
}

}  // namespace
