// What the window shows of the result table: worked cases with small limits, and the GBK
// characters that a cut must keep whole.
#include "result_table_excerpt.h"

#include <gtest/gtest.h>

#include <string>

namespace server {
namespace {

// Both markers are copied into strings so that expected outputs can be built by joining pieces
// with +.
const std::string kMark = kCutLineMark;
const std::string kNote = kCutNote;

// The limits are given in the order characters per line, lines, bytes, as the cases below bear
// out; shown is the exact excerpt expected.
struct ExcerptCase {
  const char* name;
  std::string table;
  ExcerptLimits limits;
  std::string shown;
};

class ExcerptTest : public ::testing::TestWithParam<ExcerptCase> {};

TEST_P(ExcerptTest, ShowsWhatFitsAndSaysWhatIsLeftOut) {
  EXPECT_EQ(ResultTableExcerpt(GetParam().table, GetParam().limits), GetParam().shown);
}

// "中" and "文" in GBK, two bytes each.
const std::string kZhong = "\xD6\xD0";
const std::string kWen = "\xCE\xC4";

// Lines are joined with LF whatever break ended them, and a final break adds no line. Any cut
// appends LF and the note: TooManyBytes fits "aaaa\nbbbb" into 9 bytes and stops there. Each case
// name doubles as the test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExcerptTest,
    ::testing::Values(
        ExcerptCase{"Empty", "", {4, 3, 100}, ""},
        ExcerptCase{"ShortTableWhole", "a\tb\r\nc\rd\ne\n", {4, 4, 100}, "a\tb\nc\nd\ne"},
        ExcerptCase{"EmptyLinesKept", "a\n\nb", {4, 4, 100}, "a\n\nb"},
        ExcerptCase{"LongLineCut", "abcdefg\nhi", {4, 4, 100}, "abcd" + kMark + "\nhi\n" + kNote},
        ExcerptCase{"LineOfExactlyTheLimit", "abcd\nhi", {4, 4, 100}, "abcd\nhi"},
        ExcerptCase{"DoubleByteCharactersCountOnce", kZhong + kWen + kZhong + "x", {3, 4, 100},
                    kZhong + kWen + kZhong + kMark + "\n" + kNote},
        ExcerptCase{"ALoneLeadByteAtTheEndIsOneCharacter", "ab\xD6", {3, 4, 100}, "ab\xD6"},
        ExcerptCase{"TooManyLines", "1\n2\n3\n4\n", {4, 3, 100}, "1\n2\n3\n" + kNote},
        ExcerptCase{"TooManyBytes", "aaaa\nbbbb\ncccc\ndddd", {4, 10, 9}, "aaaa\nbbbb\n" + kNote}),
    [](const ::testing::TestParamInfo<ExcerptCase>& param_info) { return param_info.param.name; });

// A hundred thousand lines of 1000 bytes each. The excerpt must stay within the byte limit plus
// two lines' worth of characters, the note and a few bytes. It must also start with the first line
// cut to the line limit plus the mark, and end with the note.
TEST(ResultTableExcerpt, AHugeTableShowsAFewKilobytes) {
  std::string table;
  for (int i = 0; i < 100000; ++i) table += std::string(1000, 'x') + "\r\n";
  const std::string shown = ResultTableExcerpt(table);
  EXPECT_LE(shown.size(), ExcerptLimits::kBytes + 2 * ExcerptLimits::kLineCharacters + kNote.size() + 8);
  EXPECT_EQ(shown.substr(0, ExcerptLimits::kLineCharacters + kMark.size() + 1),
            std::string(ExcerptLimits::kLineCharacters, 'x') + kMark + "\n");
  EXPECT_EQ(shown.substr(shown.size() - kNote.size()), kNote);
}

}  // namespace
}  // namespace server
