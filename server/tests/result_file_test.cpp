#include "result_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

TEST(Utf8ToGbk, WhatGbkLacksOrIsNotUtf8BecomesAQuestionMark) {
  EXPECT_EQ(Utf8ToGbk("a\xF0\x9F\x98\x80z"), "a?z");  // an emoji: not in GBK, one mark
  EXPECT_EQ(Utf8ToGbk("a\xE5z"), "a?z");              // a cut sequence does not eat the next byte
  EXPECT_EQ(Utf8ToGbk("\xFF\xFE"), "??");
  EXPECT_EQ(Utf8ToGbk(""), "");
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
