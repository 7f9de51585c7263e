// The integer texts: what is read, and what is no integer at all.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "integer_text.h"

namespace {

// An empty expected value means the text must be refused.
struct Case {
  std::string_view text;
  std::optional<integer_text::Integer> expected;
};

// Leading blanks are accepted, trailing or inner ones are not. There is at most one sign, then an
// optional hex mark ($, x, 0X), then digits. The magnitude may reach 0xFFFFFFFF even after a minus
// sign, as in "-0X80000000". 4294967296 (2^32) is refused.
TEST(IntegerText, ReadsSignMarkAndDigitsAndNothingElse) {
  using integer_text::Integer;
  const Case cases[] = {
      {"12", Integer{false, false, 12}},
      {"  -7", Integer{true, false, 7}},
      {"+0", Integer{false, false, 0}},
      {"$fF", Integer{false, true, 255}},
      {"x10", Integer{false, true, 16}},
      {"-0X80000000", Integer{true, true, 0x80000000}},
      {"4294967295", Integer{false, false, 0xFFFFFFFF}},  // the callers' ranges are their own
      {"$FFFFFFFF", Integer{false, true, 0xFFFFFFFF}},
      {"4294967296", std::nullopt},
      {"$100000000", std::nullopt},
      {"", std::nullopt},
      {"  ", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"1A", std::nullopt},  // hexadecimal digits only after a mark
      {"12 ", std::nullopt},
      {"1 2", std::nullopt},
      {"--1", std::nullopt},
      {"0x-1", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto read = integer_text::Read(c.text);
    // ASSERT ends the test at once, so the fields of an absent result are never read.
    ASSERT_EQ(read.has_value(), c.expected.has_value()) << '"' << c.text << '"';
    if (!read) continue;
    EXPECT_EQ(read->negative, c.expected->negative) << '"' << c.text << '"';
    EXPECT_EQ(read->hex, c.expected->hex) << '"' << c.text << '"';
    EXPECT_EQ(read->magnitude, c.expected->magnitude) << '"' << c.text << '"';
  }
}

TEST(IntegerText, HexDigitsOfEitherCase) {
  EXPECT_EQ(integer_text::HexDigitValue('0'), 0);
  EXPECT_EQ(integer_text::HexDigitValue('9'), 9);
  EXPECT_EQ(integer_text::HexDigitValue('a'), 10);
  EXPECT_EQ(integer_text::HexDigitValue('F'), 15);
  // '/', ':', '@' and '`' sit just outside the digit and letter ranges, and '\xA1' is a byte above
  // 127.
  for (const char c : {'g', 'G', '/', ':', '@', '`', ' ', '\0', '\xA1'})
    EXPECT_EQ(integer_text::HexDigitValue(c), -1) << static_cast<int>(c);
}

}  // namespace
