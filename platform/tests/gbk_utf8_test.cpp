// GBK to UTF-8 for the log of the day: Chinese as it reads, a stray byte as one replacement mark.
#include <gtest/gtest.h>

#include "gbk_utf8.h"

namespace {

TEST(GbkToUtf8, ChineseReadsAndStrayBytesAreMarked) {
  EXPECT_EQ(platform::GbkToUtf8("\xB1\xC8\xB7\xD6 1"), "比分 1");
  EXPECT_EQ(platform::GbkToUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(platform::GbkToUtf8(""), "");
}

}  // namespace
