// GBK and UTF-8 one into the other: Chinese as it reads, what does not convert as one mark.
#include <gtest/gtest.h>

#include "gbk_utf8.h"

namespace {

TEST(GbkToUtf8, ChineseReadsAndStrayBytesAreMarked) {
  EXPECT_EQ(platform::GbkToUtf8("\xB1\xC8\xB7\xD6 1"), "比分 1");
  EXPECT_EQ(platform::GbkToUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(platform::GbkToUtf8(""), "");
}

TEST(Utf8ToGbk, ChineseConvertsAndWhatGbkCannotHoldIsOneQuestionMark) {
  EXPECT_EQ(platform::Utf8ToGbk("比分 1"), "\xB1\xC8\xB7\xD6 1");
  EXPECT_EQ(platform::Utf8ToGbk("a\xF0\x9F\x98\x80" "b"), "a?b");  // an emoji: four bytes, one mark
  EXPECT_EQ(platform::Utf8ToGbk(""), "");
}

}  // namespace
