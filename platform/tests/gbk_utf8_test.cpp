// GBK and UTF-8 one into the other: Chinese as it reads, what does not convert as one mark. The
// same cases run on iconv here and on code page 936 under Wine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gbk_utf8.h"

namespace {

TEST(GbkToUtf8, ChineseReadsAndAStrayByteBecomesOneCharacter) {
  EXPECT_EQ(platform::GbkToUtf8("\xB1\xC8\xB7\xD6 1"), "比分 1");
#ifdef _WIN32
  EXPECT_EQ(platform::GbkToUtf8("a\xFF" "b"), "a\xEF\xA3\xB5" "b");  // code page 936 reads it as U+F8F5
#else
  EXPECT_EQ(platform::GbkToUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
#endif
  EXPECT_EQ(platform::GbkToUtf8(""), "");
}

TEST(Utf8ToGbk, WhatGbkCannotHoldOrIsNotUtf8IsOneQuestionMarkAndIsToldOnce) {
  const std::string smile = "\xF0\x9F\x98\x80";
  const std::string replacement = "\xEF\xBF\xBD";
  const struct {
    std::string utf8;
    std::string gbk;
    std::vector<std::string> lost;
  } cases[] = {
      {"比分 1", "\xB1\xC8\xB7\xD6 1", {}},
      {"a" + smile + "z", "a?z", {smile}},                        // an emoji: four bytes, one mark
      {smile + "深" + smile + "ć", "?\xC9\xEE??", {smile, "ć"}},  // each lost character once, in order
      {"a\xE5z", "a?z", {replacement}},                           // a cut sequence leaves the next byte
      {"\xFF\xFE", "??", {replacement}},
      {"", "", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lost;
    EXPECT_EQ(platform::Utf8ToGbk(c.utf8, &lost), c.gbk) << c.utf8;
    EXPECT_EQ(lost, c.lost) << c.utf8;
    EXPECT_EQ(platform::Utf8ToGbk(c.utf8), c.gbk) << c.utf8;
  }
}

}  // namespace
