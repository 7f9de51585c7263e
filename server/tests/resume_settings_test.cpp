// The server's kept choices in its settings file, against hand-written GBK bytes.
#include "resume_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fresh_folder.h"

namespace server {
namespace {

// [显示] 名称=单位 成绩文件=表二 画面=成绩, CR LF, in GBK.
constexpr char kUnitsSecondFileResults[] =
    "\x5b\xcf\xd4\xca\xbe\x5d\x0d\x0a\xc3\xfb\xb3\xc6\x3d\xb5\xa5\xce\xbb\x0d\x0a\xb3\xc9\xbc\xa8\xce\xc4\xbc\xfe"
    "\x3d\xb1\xed\xb6\xfe\x0d\x0a\xbb\xad\xc3\xe6\x3d\xb3\xc9\xbc\xa8\x0d\x0a";
// [网络] 会场=一号馆: another part's keys in the same file.
constexpr char kHall[] = "\x5b\xcd\xf8\xc2\xe7\x5d\x0d\x0a\xbb\xe1\xb3\xa1\x3d\xd2\xbb\xba\xc5\xb9\xdd\x0d\x0a";

class ResumeSettingsTest : public ::testing::Test {
 protected:
  std::string Folder() const { return folder_.path().string() + "/"; }
  std::string Path() const { return (folder_.path() / "scoreboard-server.ini").string(); }
  void Write(const std::string& bytes) const { std::ofstream(Path(), std::ios::binary) << bytes; }
  std::string Read() const {
    std::ifstream file(Path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  testsupport::FreshFolder folder_{"resume_settings_test_"};
};

TEST_F(ResumeSettingsTest, ReadsTheChoicesAsTheWindowNamesThem) {
  Write(kUnitsSecondFileResults);
  EXPECT_EQ(ServerSettingsFile(Folder()).Load(),
            (ResumePoint{ResultTextChoice::UnitName, ResultFileChoice::Second, DisplayMode::Results}));
}

TEST_F(ResumeSettingsTest, NoFileOrValuesItDoesNotKnowGiveTheStartsOwnChoices) {
  EXPECT_EQ(ServerSettingsFile(Folder()).Load(), ResumePoint{});
  // 名称=x 成绩文件=3 画面=B
  Write("[\xcf\xd4\xca\xbe]\r\n\xc3\xfb\xb3\xc6=x\r\n\xb3\xc9\xbc\xa8\xce\xc4\xbc\xfe=3\r\n\xbb\xad\xc3\xe6=B\r\n");
  EXPECT_EQ(ServerSettingsFile(Folder()).Load(), ResumePoint{});
}

TEST_F(ResumeSettingsTest, SavingKeepsTheOtherSectionsAndReadsBack) {
  Write(kHall);
  ServerSettingsFile file(Folder());
  EXPECT_TRUE(file.Save({ResultTextChoice::UnitName, ResultFileChoice::Second, DisplayMode::Results}));
  // A new section is set off by an empty line, as the profile functions write it.
  EXPECT_EQ(Read(), std::string(kHall) + "\r\n" + kUnitsSecondFileResults);
  EXPECT_TRUE(file.Save({ResultTextChoice::ScoreOnly, ResultFileChoice::First, DisplayMode::None}));
  EXPECT_EQ(file.Load(), (ResumePoint{ResultTextChoice::ScoreOnly, ResultFileChoice::First, DisplayMode::None}));
}

TEST_F(ResumeSettingsTest, AFolderThatIsGoneCannotBeWritten) {
  ServerSettingsFile file(Folder() + "gone/");
  EXPECT_FALSE(file.Save({}));
}

}  // namespace
}  // namespace server
