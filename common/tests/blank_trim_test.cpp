// Blanks at the ends of a text: every byte of code 32 or below, and nothing above.
#include <gtest/gtest.h>

#include "blank_trim.h"

namespace {

TEST(TrimBlanks, RemovesControlBytesAndSpacesAtBothEndsOnly) {
  EXPECT_EQ(strings::TrimBlanks(" \t-1\r\n "), "-1");
  EXPECT_EQ(strings::TrimBlanks(std::string_view("\0\x01x\x1F \x20", 6)), "x");
  EXPECT_EQ(strings::TrimBlanks("   "), "");
  EXPECT_EQ(strings::TrimBlanks(""), "");
  EXPECT_EQ(strings::TrimBlanks("a b"), "a b");
  EXPECT_EQ(strings::TrimBlanks("\xA1\xA1x\xA1"), "\xA1\xA1x\xA1");  // bytes above 127 are not blanks
  EXPECT_EQ(strings::TrimBlanks("\x7F!"), "\x7F!");                  // nor is DEL
}

}  // namespace
