#include "result_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace server {
namespace {

class ResultFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/server-result-file-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string dir_;
};

TEST_F(ResultFile, BytesComeBackAsTheyAre) {
  const std::string gbk = "\xB5\xA5\xCE\xBB\t\xBC\xF2\xB3\xC6\t99\r\n";
  EXPECT_EQ(ReadResultFile(Write("a.txt", gbk)), gbk);
  EXPECT_EQ(ReadResultFile(Write("empty.txt", "")), "");
}

TEST_F(ResultFile, AUtf8FileWithItsMarkIsReadAsGbk) {
  // "单位\t简称\t99" in UTF-8, then in GBK.
  const std::string utf8 = "\xEF\xBB\xBF\xE5\x8D\x95\xE4\xBD\x8D\t\xE7\xAE\x80\xE7\xA7\xB0\t99\n";
  EXPECT_EQ(ReadResultFile(Write("u.txt", utf8)), "\xB5\xA5\xCE\xBB\t\xBC\xF2\xB3\xC6\t99\n");
}

// Files as halls write them: GBK from Windows programs, UTF-8 without a mark from most Linux
// programs, UTF-8 with a mark from Notepad. The two UTF-8 forms read alike.
TEST_F(ResultFile, EachEncodingIsRecognisedAndReadAsGbk) {
  struct Case {
    const char* name;
    std::string bytes;
    ResultFileEncoding encoding;
    std::string gbk;
  };
  // "深圳UTF8无BOM\t深\t9" in GBK and in UTF-8.
  const std::string gbk = "\xC9\xEE\xDB\xDAUTF8\xCE\xDE" "BOM\t\xC9\xEE\t9\r\n";
  const std::string utf8 = "\xE6\xB7\xB1\xE5\x9C\xB3UTF8\xE6\x97\xA0" "BOM\t\xE6\xB7\xB1\t9\r\n";
  const Case cases[] = {
      {"GBK", gbk, ResultFileEncoding::kAsStored, gbk},
      {"ASCII", "Red\tR\t9\n", ResultFileEncoding::kAsStored, "Red\tR\t9\n"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8, ResultFileEncoding::kUtf8WithMark, gbk},
      {"UTF-8 without a mark", utf8, ResultFileEncoding::kUtf8, gbk},
      // One byte that UTF-8 cannot have, and the file is taken as GBK as it stands.
      {"UTF-8 but for one byte", utf8 + "\xB5\xA5", ResultFileEncoding::kAsStored, utf8 + "\xB5\xA5"},
  };
  for (const Case& c : cases) {
    const auto text = ReadResultFileText(Write("r.txt", c.bytes));
    ASSERT_TRUE(text) << c.name;
    EXPECT_EQ(text->encoding, c.encoding) << c.name;
    EXPECT_EQ(text->gbk, c.gbk) << c.name;
    EXPECT_TRUE(text->lost_characters.empty()) << c.name;
  }
}

// What GBK cannot hold still becomes "?", as before, but the file says which characters they were.
TEST_F(ResultFile, CharactersThatGbkLacksAreNamedOnce) {
  // "a😀b🙂c😀\t深\t9": two emoji, one of them twice.
  const std::string utf8 = "a\xF0\x9F\x98\x80" "b\xF0\x9F\x99\x82" "c\xF0\x9F\x98\x80\t\xE6\xB7\xB1\t9";
  for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8}) {
    const auto text = ReadResultFileText(Write("r.txt", bytes));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->gbk, "a?b?c?\t\xC9\xEE\t9");
    EXPECT_EQ(text->lost_characters, (std::vector<std::string>{"\xF0\x9F\x98\x80", "\xF0\x9F\x99\x82"}));
  }
}

// Each line names what it lost, numbered as the result table numbers its lines: CR LF, a lone CR
// and a lone LF each end one, an empty line counts, and nothing after a 0 byte is a line.
TEST_F(ResultFile, EachLineNamesWhatItLost) {
  const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600
  const std::string c_acute = "\xC4\x87";          // U+0107
  // Lines: "深\tA\t1", "😀\tB\t2", "", "C\tć😀\t3", "深\tD\t4", then a 0 byte and "xć".
  const std::string utf8 = "\xE6\xB7\xB1\tA\t1\r\n" + smile + "\tB\t2\r" + "\r\n" + "C\t" + c_acute + smile +
                           "\t3\n\xE6\xB7\xB1\tD\t4\r\n" + std::string(1, '\0') + "x" + c_acute + "\n";
  const auto text = ReadResultFileText(Write("r.txt", utf8));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->gbk.substr(0, 23), "\xC9\xEE\tA\t1\r\n?\tB\t2\r\r\nC\t??\t3\n");
  EXPECT_EQ(text->lost_characters, (std::vector<std::string>{smile, c_acute}));
  EXPECT_EQ(text->lossy_lines, (std::vector<ResultFileText::LossyLine>{{2, {smile}}, {4, {c_acute, smile}}}));
}

TEST_F(ResultFile, OnlyARegularFileCounts) {
  EXPECT_FALSE(ResultFileExists(dir_ + "/missing.txt"));
  EXPECT_FALSE(ReadResultFile(dir_ + "/missing.txt"));
  EXPECT_FALSE(ResultFileExists(dir_));
  EXPECT_FALSE(ReadResultFile(dir_));
  EXPECT_TRUE(ResultFileExists(Write("x.txt", "x")));
}

TEST_F(ResultFile, APipeInTheFilesPlaceDoesNotBlock) {
  const std::string path = dir_ + "/pipe.txt";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_FALSE(ResultFileExists(path));
  EXPECT_FALSE(ReadResultFile(path));  // returns at once: nobody writes to the pipe
}

}  // namespace
}  // namespace server
