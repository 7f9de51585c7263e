// UTF-8 by its shape: what a well-formed text is, and where one sequence ends.
#include <gtest/gtest.h>

#include "utf8_text.h"

namespace {

TEST(IsUtf8, OnlyWellFormedSequences) {
  for (const char* good : {"", "abc", "\xE6\xB7\xB1", "\xC2\x80", "\xF4\x8F\xBF\xBF", "\xED\x9F\xBF"})
    EXPECT_TRUE(strings::IsUtf8(good)) << good;
  for (const char* bad : {"\xC0\x80", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE6\xB7",
                          "\x80", "\xB5\xA5\xCE\xBB", "\xF5\x80\x80\x80", "\xFF"})
    EXPECT_FALSE(strings::IsUtf8(bad)) << bad;
}

TEST(Utf8SequenceLength, AWholeSequenceOrOneByte) {
  const struct {
    const char* text;
    std::size_t length;
  } cases[] = {
      {"a\xE6", 1},                // ASCII
      {"\xE6\xB7\xB1z", 3},        // a CJK character, and not the byte after it
      {"\xF0\x9F\x98\x80", 4},     // an emoji
      {"\xE5z", 1},                // cut short: the next byte is not taken with it
      {"\xE6\xB7", 1},             // cut short at the end of the text
      {"\x80\x80", 1},             // a stray continuation byte
      {"\xFF\xFE", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(strings::Utf8SequenceLength(c.text), c.length) << c.text;
}

}  // namespace
