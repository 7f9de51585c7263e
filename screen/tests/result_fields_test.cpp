/*
 * Checks SplitResultFields against a table of texts. Commas, CR and LF end a field, and empty
 * fields and CR or LF at a field's start are dropped. Blanks and other bytes stay as received. A
 * single or double quote, wherever it falls, holds commas and line ends until the same quote
 * closes it. An unclosed quote runs to the end of the text, as in Team's,95.
 */
#include "result_fields.h"

#include <gtest/gtest.h>

namespace screen {
namespace {

// One row: the case's name, which also becomes the test's suffix, the text to split, and the
// fields expected in order.
struct SplitCase {
  const char* name;
  std::string text;
  std::vector<std::string> fields;
};

class SplitResultFieldsTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitResultFieldsTest, GivesTheFields) {
  EXPECT_EQ(SplitResultFields(GetParam().text), GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitResultFieldsTest,
    testing::Values(SplitCase{"UnitAndScore", "Team A,95", {"Team A", "95"}},
                    SplitCase{"BlanksKept", " -1 , 95 ", {" -1 ", " 95 "}}, SplitCase{"Empty", "", {}},
                    SplitCase{"OneField", "95", {"95"}}, SplitCase{"NothingBeforeComma", ",95", {"95"}},
                    SplitCase{"DoubleComma", "Team A,,95", {"Team A", "95"}},
                    SplitCase{"TrailingComma", "Team A,95,", {"Team A", "95"}},
                    SplitCase{"QuotedComma", "'A,B',95", {"'A,B'", "95"}},
                    SplitCase{"DoubleQuotedComma", "\"A,B\",95", {"\"A,B\"", "95"}},
                    SplitCase{"OtherQuoteInside", "\"it's\",95", {"\"it's\"", "95"}},
                    SplitCase{"ApostropheRunsToTheEnd", "Team's,95", {"Team's,95"}},
                    SplitCase{"CrLfEndFields", "A\r\n95\n7", {"A", "95", "7"}},
                    SplitCase{"CrLfSkippedAtFieldStart", ",\r\nA,\n\r95", {"A", "95"}},
                    SplitCase{"QuotedCrLfKept", "'A\r\nB',95", {"'A\r\nB'", "95"}},
                    SplitCase{"ThirdField", "A,95,extra", {"A", "95", "extra"}},
                    SplitCase{"GbkBytes", "\xB5\xA5\xCE\xBB,100", {"\xB5\xA5\xCE\xBB", "100"}}),
    [](const testing::TestParamInfo<SplitCase>& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace screen
