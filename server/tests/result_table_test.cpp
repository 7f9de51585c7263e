/*
 * Checks how ResultTable splits loaded bytes into lines numbered from 1. CR, LF and CR LF each end
 * a line, a zero byte ends the text, and each line keeps at most 4096 bytes. Numbers outside the
 * table read as empty. Each Load or Clear replaces everything, including the characters a
 * ResultFileText reports as lost, both for the whole table and per line.
 */
#include "result_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace server {
namespace {

// Reads every line back through Line, counting from 1 up to LineCount.
std::vector<std::string> LinesOf(std::string_view bytes) {
  ResultTable table;
  table.Load(bytes);
  std::vector<std::string> lines;
  for (std::size_t n = 1; n <= table.LineCount(); ++n) lines.emplace_back(table.Line(n));
  return lines;
}

using Lines = std::vector<std::string>;

TEST(ResultTable, EveryLineBreakKindEndsALineAndAnEmptyLastLineIsNotCounted) {
  EXPECT_EQ(LinesOf("a\r\nb\rc\nd"), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(LinesOf("a\r\nb\r\n"), (Lines{"a", "b"}));
  // Only an empty piece after the last break is dropped; the empty line between two breaks is
  // kept.
  EXPECT_EQ(LinesOf("a\n\n"), (Lines{"a", ""}));
  EXPECT_EQ(LinesOf("\n\rx"), (Lines{"", "", "x"}));  // LF then CR: two breaks
  EXPECT_EQ(LinesOf(""), Lines{});
  EXPECT_EQ(LinesOf("\r\n"), (Lines{""}));
}

TEST(ResultTable, AZeroByteEndsTheUsableText) {
  EXPECT_EQ(LinesOf(std::string("a\nb\0c\nd\n", 8)), (Lines{"a", "b"}));
  EXPECT_EQ(LinesOf(std::string("\0a\nb", 4)), Lines{});
}

TEST(ResultTable, ALineYieldsAtMostItsFirst4096Bytes) {
  const std::string longer(5000, 'x');
  ResultTable table;
  table.Load(longer + "\nshort");
  ASSERT_EQ(table.LineCount(), 2u);
  EXPECT_EQ(table.Line(1), longer.substr(0, 4096));
  EXPECT_EQ(table.Line(2), "short");
}

TEST(ResultTable, LinesOutsideTheTableAreEmptyAndClearEmptiesIt) {
  ResultTable table;
  table.Load("one\ntwo");
  EXPECT_EQ(table.Line(0), "");
  EXPECT_EQ(table.Line(3), "");
  table.Clear();
  EXPECT_EQ(table.LineCount(), 0u);
  EXPECT_EQ(table.Line(1), "");
}

TEST(ResultTable, ReloadingReplacesTheOldLines) {
  ResultTable table;
  table.Load("a\nb\nc");
  table.Load("z");
  EXPECT_EQ(table.LineCount(), 1u);
  EXPECT_EQ(table.Line(1), "z");
}

// The table keeps what its file lost on the way to GBK, for the preview's warning, until it is
// emptied or loaded anew.
TEST(ResultTable, KeepsTheCharactersItsFileLost) {
  ResultTable table;
  table.Load(ResultFileText{"a?\tb\t1", ResultFileEncoding::kUtf8, {"\xF0\x9F\x98\x80"}});
  EXPECT_EQ(table.Line(1), "a?\tb\t1");
  EXPECT_EQ(table.lost_characters(), (std::vector<std::string>{"\xF0\x9F\x98\x80"}));
  table.Clear();
  EXPECT_TRUE(table.lost_characters().empty());
  // Loading plain bytes after a ResultFileText drops the lost characters the earlier load brought.
  table.Load(ResultFileText{"x\ty\t2", ResultFileEncoding::kUtf8, {"\xF0\x9F\x98\x80"}});
  table.Load("x\ty\t2");
  EXPECT_TRUE(table.lost_characters().empty());
}

TEST(ResultTable, TellsWhichLineLostWhichCharacters) {
  ResultTable table;
  // The fourth member maps line numbers to their lost characters, which are kept in the order
  // given.
  table.Load(ResultFileText{"a\tb\t1\n?\tc\t2\nd\t??\t3\n", ResultFileEncoding::kUtf8,
                            {"\xF0\x9F\x98\x80", "\xC4\x87"},
                            {{2, {"\xF0\x9F\x98\x80"}}, {3, {"\xC4\x87", "\xF0\x9F\x98\x80"}}}});
  EXPECT_TRUE(table.LostCharactersOf(1).empty());
  EXPECT_EQ(table.LostCharactersOf(2), (std::vector<std::string>{"\xF0\x9F\x98\x80"}));
  EXPECT_EQ(table.LostCharactersOf(3), (std::vector<std::string>{"\xC4\x87", "\xF0\x9F\x98\x80"}));
  EXPECT_TRUE(table.LostCharactersOf(4).empty());
  table.Load("a\tb\t1\n?\tc\t2\n");
  EXPECT_TRUE(table.LostCharactersOf(2).empty());
}

}  // namespace
}  // namespace server
