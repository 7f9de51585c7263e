// The portable settings file against the rules of the profile functions; the read and write
// cases are shared with the test of the Windows backend under Wine.
#include "profile_file.h"
#include "profile_cases.h"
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
using profile_cases::kGbkKey;
using profile_cases::kGbkSection;
using profile_cases::ReadCase;
using profile_cases::WriteCase;
using settings::ProfileFile;
using settings::ProfileWriteError;

// Adds nothing to SettingsFolderTest; each test gets a fresh folder, path_, and the Put/Content
// helpers.
class ProfileFileTest : public SettingsFolderTest {};

// No file has been written, so the read returns the given default.
TEST_F(ProfileFileTest, MissingFileGivesTheDefault) {
  EXPECT_EQ(ProfileFile(path_).ReadString("S", "K", "$000000"), "$000000");
}

class ProfileReadTest : public ProfileFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileReadTest, Reads) {
  Put(GetParam().content);
  EXPECT_EQ(ProfileFile(path_).ReadString(GetParam().section, GetParam().key, "DEF"), GetParam().expected);
}

// Googletest takes each case's own name as the test's suffix, so case names must be unique
// identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileReadTest, ::testing::ValuesIn(profile_cases::kReadCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Values longer than 2047 bytes are cut without splitting a double-byte character. B is 2046 'b'
// plus a two-byte character, 2048 bytes in all; cutting at 2047 would split the character, so only
// the 2046 b's remain. D is 2045 + 2 + 2 bytes; the first character ends exactly at byte 2047 and
// is kept.
TEST_F(ProfileFileTest, LongValuesAreCutTo2047BytesWithoutSplittingACharacter) {
  Put("[S]\r\nA=" + std::string(3000, 'a') + "\r\nB=" + std::string(2046, 'b') +
      "\xBA\xEC\r\nD=" + std::string(2045, 'd') + "\xBA\xEC\xBA\xEC\r\n");
  ProfileFile file(path_);
  EXPECT_EQ(file.ReadString("S", "A", ""), std::string(2047, 'a'));
  EXPECT_EQ(file.ReadString("S", "B", ""), std::string(2046, 'b'));
  EXPECT_EQ(file.ReadString("S", "D", ""), std::string(2045, 'd') + "\xBA\xEC");
  // The file is rewritten after `file` was made, and the same object must return the new value, so
  // reads go to the file on each call.
  Put("[S]\r\nC=" + std::string(2047, 'c') + "\r\n");
  EXPECT_EQ(file.ReadString("S", "C", ""), std::string(2047, 'c'));
}

TEST_F(ProfileFileTest, WriteCreatesFileSectionAndKey) {
  ProfileFile file(path_);
  file.WriteString(kGbkSection, kGbkKey, "clRed");
  EXPECT_EQ(Content(), "[" + kGbkSection + "]\r\n" + kGbkKey + "=clRed\r\n");
  EXPECT_EQ(file.ReadString(kGbkSection, kGbkKey, ""), "clRed");
}

class ProfileWriteTest : public ProfileFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWriteTest, Writes) {
  Put(GetParam().before);
  ProfileFile(path_).WriteString(GetParam().section, GetParam().key, GetParam().value);
  EXPECT_EQ(Content(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileWriteTest, ::testing::ValuesIn(profile_cases::kWriteCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The second write finds the section and key regardless of case and keeps their first spelling.
// The empty value stays as a key with no text, so the read returns "" and not the default.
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

// The link must still be a link afterwards, and its target must get the new content.
TEST_F(ProfileFileTest, WriteThroughSymlinkKeepsTheLink) {
  Put("[S]\r\nK=1\r\n");
  const fs::path link = dir_ / "link.ini";
  fs::create_symlink(path_, link);
  ProfileFile(link.string()).WriteString("S", "K", "2");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Content(), "[S]\r\nK=2\r\n");
}

// A failed write throws ProfileWriteError, whose message is the fixed prefix and the path. The
// file keeps its old content, and no second file is left in the folder.
TEST_F(ProfileFileTest, ReadOnlyFileFailsWithItsPathAndStaysUnchanged) {
  Put("[S]\r\nK=1\r\n");
  fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  try {
    ProfileFile(path_).WriteString("S", "K", "2");
    FAIL() << "the write succeeded";
  } catch (const ProfileWriteError& e) {
    EXPECT_STREQ(e.what(), ("无法写入设置文件 " + path_).c_str());
  }
  EXPECT_EQ(Content(), "[S]\r\nK=1\r\n");
  EXPECT_EQ(FilesInDir(), 1u);
}

// An operator-writable settings file in a program folder the operator may not write.
TEST_F(ProfileFileTest, WritableFileInReadOnlyDirectoryIsRewrittenInPlace) {
  // The folder allows no new entries, so the write can only succeed by rewriting the existing
  // file.
  Put("[S]\r\nK=1\r\n");
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  ProfileFile(path_).WriteString("S", "K", "2");
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(Content(), "[S]\r\nK=2\r\n");
  EXPECT_EQ(FilesInDir(), 1u);
}

// With no existing file, a read-only folder or a missing folder both make the write throw, and no
// file appears.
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
    EXPECT_STREQ(e.what(), ("无法写入设置文件 " + nowhere).c_str());
  }
}

// A relative path is reported as its absolute form under the current folder. The current folder is
// restored before the check. If nothing is thrown, `message` stays empty and the check fails.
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
  EXPECT_EQ(message, "无法写入设置文件 " + (dir_ / "ro" / "client.ini").string());
}

}  // namespace
