// Replacing a file's content: by rename where the folder allows it, in place where only the file
// is writable, keeping the old file's owner and mode either way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "file_replace.h"
#include "settings_folder.h"

namespace {

namespace fs = std::filesystem;

class FileReplaceTest : public SettingsFolderTest {
 protected:
  using SettingsFolderTest::Put;
  void Put(const std::string& content, mode_t mode) const {
    Put(content);
    ASSERT_EQ(::chmod(path_.c_str(), mode), 0);
  }
  struct stat Stat() const {
    struct stat st {};
    EXPECT_EQ(::stat(path_.c_str(), &st), 0);
    return st;
  }
};

struct ReplaceCase {
  const char* name;
  mode_t folder_mode;
  std::optional<mode_t> file_mode;  // none: no file yet
  bool written;
  bool same_file;  // rewritten in place rather than renamed over
};

class FileReplaceCases : public FileReplaceTest, public testing::WithParamInterface<ReplaceCase> {};

TEST_P(FileReplaceCases, WritesWhereTheFileOrItsFolderAllows) {
  const ReplaceCase& c = GetParam();
  ino_t before = 0;
  if (c.file_mode) {
    Put("old", *c.file_mode);
    before = Stat().st_ino;
  }
  ASSERT_EQ(::chmod(dir_.c_str(), c.folder_mode), 0);
  EXPECT_EQ(settings::ReplaceFileContent(path_, "new content"), c.written);
  ASSERT_EQ(::chmod(dir_.c_str(), 0700), 0);

  if (!c.file_mode) {
    EXPECT_EQ(fs::exists(path_), c.written);
  } else {
    EXPECT_EQ(Content(), c.written ? "new content" : "old");
    EXPECT_EQ(Stat().st_mode & 07777, *c.file_mode);
    if (c.written) {
      EXPECT_EQ(Stat().st_ino == before, c.same_file);
    }
  }
  EXPECT_LE(FilesInDir(), 1u);  // no temporary file left behind
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileReplaceCases,
    testing::Values(ReplaceCase{"FolderWritable", 0755, 0640, true, false},
                    ReplaceCase{"OnlyTheFileWritable", 0555, 0644, true, true},
                    ReplaceCase{"FileReadOnly", 0755, 0444, false, false},
                    ReplaceCase{"NeitherWritable", 0555, 0444, false, false},
                    ReplaceCase{"NewFileInWritableFolder", 0755, std::nullopt, true, false},
                    ReplaceCase{"NewFileInReadOnlyFolder", 0555, std::nullopt, false, false}),
    [](const testing::TestParamInfo<ReplaceCase>& param_info) { return param_info.param.name; });

TEST_F(FileReplaceTest, LongerAndShorterContentLeaveNoTailInPlace) {
  Put("a long first content\r\n", 0644);
  ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
  ASSERT_TRUE(settings::ReplaceFileContent(path_, "short"));
  EXPECT_EQ(Content(), "short");
  ASSERT_TRUE(settings::ReplaceFileContent(path_, "longer than before, by far"));
  EXPECT_EQ(Content(), "longer than before, by far");
}

constexpr uid_t kNobody = 65534;

// A settings file that belongs to someone else keeps its owner and mode whoever writes it.
TEST_F(FileReplaceTest, AnotherUsersFileKeepsItsOwnerAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand files to other users";
  Put("old", 0640);
  ASSERT_EQ(::chown(path_.c_str(), kNobody, kNobody), 0);
  ASSERT_TRUE(settings::ReplaceFileContent(path_, "by root"));
  EXPECT_EQ(Content(), "by root");
  EXPECT_EQ(Stat().st_uid, kNobody);
  EXPECT_EQ(Stat().st_gid, kNobody);
  EXPECT_EQ(Stat().st_mode & 07777, 0640u);
}

// A writer that cannot give a new file the old owner rewrites the old file instead.
TEST_F(FileReplaceTest, WriterWhoCannotKeepTheOwnerRewritesInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  Put("old", 0666);  // root's, writable by everyone, in a folder everyone may write
  ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
  const ino_t before = Stat().st_ino;
  ASSERT_EQ(::setegid(kNobody), 0);
  ASSERT_EQ(::seteuid(kNobody), 0);
  const bool written = settings::ReplaceFileContent(path_, "by nobody");
  ASSERT_EQ(::seteuid(0), 0);
  ASSERT_EQ(::setegid(0), 0);
  EXPECT_TRUE(written);
  EXPECT_EQ(Content(), "by nobody");
  EXPECT_EQ(Stat().st_uid, 0u);
  EXPECT_EQ(Stat().st_ino, before);
  EXPECT_EQ(FilesInDir(), 1u);
}

}  // namespace
