#include "profile_file.h"
#include "settings_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using settings::ProfileFile;
using settings::ProfileWriteError;

// GBK bytes of the names the client uses: 设置 / 单位字体颜色.
const std::string kGbkSection = "\xC9\xE8\xD6\xC3";
const std::string kGbkKey = "\xB5\xA5\xCE\xBB\xD7\xD6\xCC\xE5\xD1\xD5\xC9\xAB";

class ProfileFileTest : public SettingsFolderTest {};

TEST_F(ProfileFileTest, MissingFileGivesTheDefault) {
  EXPECT_EQ(ProfileFile(path_).ReadString("S", "K", "$000000"), "$000000");
}

struct ReadCase {
  const char* name;
  std::string content;
  std::string section;
  std::string key;
  std::string expected;
};

class ProfileReadTest : public ProfileFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileReadTest, Reads) {
  Put(GetParam().content);
  EXPECT_EQ(ProfileFile(path_).ReadString(GetParam().section, GetParam().key, "DEF"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileReadTest,
    ::testing::Values(
        ReadCase{"Found", "[S]\r\nK=value\r\n", "S", "K", "value"},
        ReadCase{"MissingSection", "[T]\r\nK=value\r\n", "S", "K", "DEF"},
        ReadCase{"MissingKey", "[S]\r\nL=value\r\n", "S", "K", "DEF"},
        ReadCase{"KeyOfAnotherSection", "[S]\r\nL=1\r\n[T]\r\nK=2\r\n", "S", "K", "DEF"},
        ReadCase{"KeyBeforeAnySection", "K=1\r\n[S]\r\n", "S", "K", "DEF"},
        ReadCase{"EmptyValueIsNotTheDefault", "[S]\r\nK=\r\n", "S", "K", ""},
        ReadCase{"LineWithoutEqualsIsNoKey", "[S]\r\nK\r\n", "S", "K", "DEF"},
        ReadCase{"NamesIgnoreAsciiCase", "[sEcTiOn]\r\nkEY=v\r\n", "SECTION", "Key", "v"},
        ReadCase{"BlanksAroundNamesAndValue", "  [S]  \r\n\t K \t=  v w \t\r\n", "S", "K", "v w"},
        ReadCase{"EqualsInValue", "[S]\r\nK=a=b\r\n", "S", "K", "a=b"},
        ReadCase{"MatchingQuotesDropped", "[S]\r\nK=\"quoted\"\r\n", "S", "K", "quoted"},
        ReadCase{"LoneQuoteKept", "[S]\r\nK=\"half\r\n", "S", "K", "\"half"},
        ReadCase{"LfLineEnds", "[S]\nA=1\nK=2\n", "S", "K", "2"},
        ReadCase{"CrLineEnds", "[S]\rA=1\rK=2\r", "S", "K", "2"},
        ReadCase{"LastLineWithoutEnd", "[S]\r\nK=2", "S", "K", "2"},
        ReadCase{"FirstOfDuplicateKeys", "[S]\r\nK=1\r\nK=2\r\n", "S", "K", "1"},
        ReadCase{"FirstOfDuplicateSections", "[S]\r\nA=1\r\n[S]\r\nK=2\r\n", "S", "K", "DEF"},
        ReadCase{"GbkNamesAndValueUnconverted", "[" + kGbkSection + "]\r\n" + kGbkKey + "=\xBA\xEC\r\n",
                 kGbkSection, kGbkKey, "\xBA\xEC"},
        // Two different characters whose trail bytes differ only in ASCII letter case.
        ReadCase{"GbkTrailBytesCompareExactly", "[S]\r\n\x81\x41=1\r\n", "S", "\x81\x61", "DEF"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ProfileFileTest, LongValuesAreCutTo2047BytesWithoutSplittingACharacter) {
  Put("[S]\r\nA=" + std::string(3000, 'a') + "\r\nB=" + std::string(2046, 'b') +
      "\xBA\xEC\r\nD=" + std::string(2045, 'd') + "\xBA\xEC\xBA\xEC\r\n");
  ProfileFile file(path_);
  EXPECT_EQ(file.ReadString("S", "A", ""), std::string(2047, 'a'));
  EXPECT_EQ(file.ReadString("S", "B", ""), std::string(2046, 'b'));
  EXPECT_EQ(file.ReadString("S", "D", ""), std::string(2045, 'd') + "\xBA\xEC");
  Put("[S]\r\nC=" + std::string(2047, 'c') + "\r\n");
  EXPECT_EQ(file.ReadString("S", "C", ""), std::string(2047, 'c'));
}

TEST_F(ProfileFileTest, WriteCreatesFileSectionAndKey) {
  ProfileFile file(path_);
  file.WriteString(kGbkSection, kGbkKey, "clRed");
  EXPECT_EQ(Content(), "[" + kGbkSection + "]\r\n" + kGbkKey + "=clRed\r\n");
  EXPECT_EQ(file.ReadString(kGbkSection, kGbkKey, ""), "clRed");
}

struct WriteCase {
  const char* name;
  std::string before;
  std::string section;
  std::string key;
  std::string value;
  std::string after;
};

class ProfileWriteTest : public ProfileFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWriteTest, Writes) {
  Put(GetParam().before);
  ProfileFile(path_).WriteString(GetParam().section, GetParam().key, GetParam().value);
  EXPECT_EQ(Content(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWriteTest,
    ::testing::Values(
        WriteCase{"OnlyTheValueChanges",
                  "; note\n[Other]\nK=keep \r\n\n[s]\r\n  k = old value  \nX=1\r\n\n[Last]\nZ=9", "S", "K",
                  "new", "; note\n[Other]\nK=keep \r\n\n[s]\r\n  k = new\nX=1\r\n\n[Last]\nZ=9"},
        WriteCase{"NewKeyAfterTheSectionsLastLine", "[S]\nA=1\n\n[T]\nB=2\n", "s", "K", "v",
                  "[S]\nA=1\nK=v\r\n\n[T]\nB=2\n"},
        WriteCase{"NewKeyAfterALastLineWithoutEnd", "[S]\nA=1", "S", "K", "v", "[S]\nA=1\r\nK=v\r\n"},
        WriteCase{"NewSectionAtTheEnd", "[S]\r\nA=1", "T", "K", "v", "[S]\r\nA=1\r\n\r\n[T]\r\nK=v\r\n"},
        WriteCase{"FirstOfDuplicateSections", "[S]\r\nA=1\r\n[S]\r\nK=1\r\n", "S", "K", "2",
                  "[S]\r\nA=1\r\nK=2\r\n[S]\r\nK=1\r\n"},
        WriteCase{"LineBreakInValueCannotAddLines", "", "S", "K", "a\r\n[T]\r\nX=1", "[S]\r\nK=a\r\n"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ProfileFileTest, RewriteKeepsTheKeysSpellingAndEmptyValuesStay) {
  ProfileFile file(path_);
  file.WriteString("Set", "Addr", "1.2.3.4");
  file.WriteString("SET", "ADDR", "");
  EXPECT_EQ(Content(), "[Set]\r\nAddr=\r\n");
  EXPECT_EQ(file.ReadString("set", "addr", "DEF"), "");
}

TEST_F(ProfileFileTest, WriteKeepsTheFilesModeAndLeavesNoTemporaryFile) {
  Put("[S]\r\nK=1\r\n");
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ProfileFile(path_).WriteString("S", "K", "2");
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(ProfileFileTest, WriteThroughSymlinkKeepsTheLink) {
  Put("[S]\r\nK=1\r\n");
  const fs::path link = dir_ / "link.ini";
  fs::create_symlink(path_, link);
  ProfileFile(link.string()).WriteString("S", "K", "2");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Content(), "[S]\r\nK=2\r\n");
}

TEST_F(ProfileFileTest, ReadOnlyFileFailsWithItsPathAndStaysUnchanged) {
  Put("[S]\r\nK=1\r\n");
  fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  try {
    ProfileFile(path_).WriteString("S", "K", "2");
    FAIL() << "the write succeeded";
  } catch (const ProfileWriteError& e) {
    EXPECT_STREQ(e.what(), ("Unable to write to " + path_).c_str());
  }
  EXPECT_EQ(Content(), "[S]\r\nK=1\r\n");
  EXPECT_EQ(FilesInDir(), 1u);
}

// An operator-writable settings file in a program folder the operator may not write.
TEST_F(ProfileFileTest, WritableFileInReadOnlyDirectoryIsRewrittenInPlace) {
  Put("[S]\r\nK=1\r\n");
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  ProfileFile(path_).WriteString("S", "K", "2");
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(Content(), "[S]\r\nK=2\r\n");
  EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(ProfileFileTest, NewFileInReadOnlyOrMissingDirectoryFails) {
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_THROW(ProfileFile(path_).WriteString("S", "K", "v"), ProfileWriteError);
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(path_));

  const std::string nowhere = (dir_ / "missing" / "client.ini").string();
  try {
    ProfileFile(nowhere).WriteString("S", "K", "v");
    FAIL() << "the write succeeded";
  } catch (const ProfileWriteError& e) {
    EXPECT_STREQ(e.what(), ("Unable to write to " + nowhere).c_str());
  }
}

TEST_F(ProfileFileTest, RelativePathIsReportedInFull) {
  const fs::path before = fs::current_path();
  fs::create_directory(dir_ / "ro");
  fs::current_path(dir_);
  fs::permissions("ro", fs::perms::owner_read | fs::perms::owner_exec);
  std::string message;
  try {
    ProfileFile("ro/client.ini").WriteString("S", "K", "v");
  } catch (const ProfileWriteError& e) {
    message = e.what();
  }
  fs::permissions("ro", fs::perms::owner_all);
  fs::current_path(before);
  EXPECT_EQ(message, "Unable to write to " + (dir_ / "ro" / "client.ini").string());
}

}  // namespace
