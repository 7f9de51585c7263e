// The settings file over the Windows profile functions, held to the cases of the portable one
// wherever the two agree. A read-only file cannot be tried here: the tests run as root, whom
// Wine lets write it all the same.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "profile_cases.h"
#include "profile_file.h"
#include "wine_support.h"

namespace {

using profile_cases::ReadCase;
using profile_cases::WriteCase;
using settings::ProfileFile;
using settings::ProfileWriteError;

class ProfileFileWineTest : public testing::Test {
 protected:
  wine_test::TempFolder folder_;
  std::string path_ = (folder_.path() / "client.ini").string();
};

class ProfileReadWineTest : public ProfileFileWineTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileReadWineTest, Reads) {
  wine_test::WriteFile(path_, GetParam().content);
  EXPECT_EQ(ProfileFile(path_).ReadString(GetParam().section, GetParam().key, "DEF"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileReadWineTest, testing::ValuesIn(profile_cases::kReadCases),
                         [](const auto& p) { return std::string(p.param.name); });

class ProfileWriteWineTest : public ProfileFileWineTest, public testing::WithParamInterface<WriteCase> {};

// Wine's profile functions write every line of the file anew: with CR LF, without blank lines and
// without blanks around "=". There the written value must read back and the file need not match.
const std::set<std::string> kFileRewrittenByWine = {"OnlyTheValueChanges", "NewKeyAfterTheSectionsLastLine",
                                                    "NewKeyAfterALastLineWithoutEnd", "NewSectionAtTheEnd"};

TEST_P(ProfileWriteWineTest, Writes) {
  wine_test::WriteFile(path_, GetParam().before);
  ProfileFile file(path_);
  file.WriteString(GetParam().section, GetParam().key, GetParam().value);
  const std::string& value = GetParam().value;
  EXPECT_EQ(file.ReadString(GetParam().section, GetParam().key, "DEF"),
            value.substr(0, value.find_first_of("\r\n")));
  if (!kFileRewrittenByWine.contains(GetParam().name)) {
    EXPECT_EQ(wine_test::ReadFile(path_), GetParam().after);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileWriteWineTest, testing::ValuesIn(profile_cases::kWriteCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ProfileFileWineTest, MissingFileGivesTheDefaultAndAWriteMakesIt) {
  ProfileFile file(path_);
  EXPECT_EQ(file.ReadString(profile_cases::kGbkSection, profile_cases::kGbkKey, "$000000"), "$000000");
  file.WriteString(profile_cases::kGbkSection, profile_cases::kGbkKey, "clRed");
  EXPECT_EQ(wine_test::ReadFile(path_),
            "[" + profile_cases::kGbkSection + "]\r\n" + profile_cases::kGbkKey + "=clRed\r\n");
  EXPECT_EQ(file.ReadString(profile_cases::kGbkSection, profile_cases::kGbkKey, ""), "clRed");
}

// The profile functions look for a relative name in the Windows folder; ours is beside the program.
TEST_F(ProfileFileWineTest, RelativePathIsTheCurrentFolders) {
  const std::string before = std::filesystem::current_path().string();
  std::filesystem::current_path(folder_.path());
  ProfileFile("client.ini").WriteString("S", "K", "v");
  std::filesystem::current_path(before);
  EXPECT_EQ(wine_test::ReadFile(path_), "[S]\r\nK=v\r\n");
}

TEST_F(ProfileFileWineTest, FileInAMissingFolderFailsWithItsFullPath) {
  const std::string nowhere = (folder_.path() / "missing" / "client.ini").string();
  try {
    ProfileFile(nowhere).WriteString("S", "K", "v");
    FAIL() << "the write succeeded";
  } catch (const ProfileWriteError& e) {
    EXPECT_EQ(std::string(e.what()), "无法写入设置文件 " + nowhere);
  }
}

}  // namespace
