/*
 * Checks the colour text conversions against fixed expectations: reading names and integer texts,
 * writing colours back as text, reading back what was written, the byte swap used for painting,
 * and the order of the drop-down palette. A single parameterised test, `Reads`, runs over two
 * lists of ReadCase values, names and integers. In both lists an empty expected colour means the
 * text must be rejected.
 */
#include "colour_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using colour::Colour;
using colour::ColourFromText;
using colour::ColourToText;

// When `expected` is nullopt, ColourFromText must return nullopt for `text`.
struct ReadCase {
  std::string text;
  std::optional<Colour> expected;
};

// Googletest calls this to show a failing parameter, so the case appears as its quoted text and
// not as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class ColourReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ColourReadTest, Reads) {
  const auto got = ColourFromText(GetParam().text);
  // Comparing presence first with ASSERT stops the test before `*GetParam().expected` is
  // dereferenced when only one side has a value.
  ASSERT_EQ(got.has_value(), GetParam().expected.has_value());
  if (got) {
    EXPECT_EQ(*got, *GetParam().expected);
  }
}

// Names ignore ASCII case but are never trimmed or matched in part. Values follow Rgb, red lowest:
// clSkyBlue is 166 | 202<<8 | 240<<16 = 0x00F0CAA6, and clmenubar is system index 30, 0xFF000000 +
// 30 = 0xFF00001E.
INSTANTIATE_TEST_SUITE_P(Names, ColourReadTest,
                         ::testing::Values(ReadCase{"clRed", 0x000000FF}, ReadCase{"clred", 0x000000FF},
                                           ReadCase{"CLRED", 0x000000FF}, ReadCase{"clBtnFace", 0xFF00000F},
                                           ReadCase{"clmenubar", 0xFF00001E}, ReadCase{"clNone", 0x1FFFFFFF},
                                           ReadCase{"CLDEFAULT", 0x20000000},
                                           ReadCase{"clSkyBlue", 0x00F0CAA6},
                                           ReadCase{"clMedGray", 0x00A4A0A0},
                                           ReadCase{"cl3DDkShadow", 0xFF000015},
                                           ReadCase{" clRed", std::nullopt}, ReadCase{"clRed ", std::nullopt},
                                           ReadCase{"red", std::nullopt}, ReadCase{"clRe", std::nullopt}));

// Hex limits differ from decimal limits: "$FFFFFFFF" is accepted, but decimal "4294967295" is
// rejected because it is above 0x7FFFFFFF. A negative text is taken as two's complement in 32
// bits: "-1" has magnitude 1, and (~1 + 1) & 0xFFFFFFFF gives 0xFFFFFFFF. A sign may come before
// "$" but not after it. Leading spaces are skipped, but a tab or a trailing blank is refused.
INSTANTIATE_TEST_SUITE_P(
    Integers, ColourReadTest,
    ::testing::Values(
        ReadCase{"$000000", 0}, ReadCase{"$FF", 0xFF}, ReadCase{"$0000ff", 0xFF}, ReadCase{"0xFF", 0xFF},
        ReadCase{"0XfF", 0xFF}, ReadCase{"xff", 0xFF}, ReadCase{"XFF", 0xFF}, ReadCase{"255", 0xFF},
        ReadCase{"  255", 0xFF}, ReadCase{"+255", 0xFF}, ReadCase{"000255", 0xFF}, ReadCase{"-1", 0xFFFFFFFF},
        ReadCase{"2147483647", 0x7FFFFFFF}, ReadCase{"-2147483648", 0x80000000},
        ReadCase{"$FF00000F", 0xFF00000F}, ReadCase{"$FFFFFFFF", 0xFFFFFFFF}, ReadCase{"$000000000FF", 0xFF},
        ReadCase{"-$1", 0xFFFFFFFF}, ReadCase{" +0x10", 0x10}, ReadCase{"0", 0},
        // Failures.
        ReadCase{"", std::nullopt}, ReadCase{"   ", std::nullopt}, ReadCase{"#FF0000", std::nullopt},
        ReadCase{"$FF ", std::nullopt}, ReadCase{"$", std::nullopt}, ReadCase{"0x", std::nullopt},
        ReadCase{"+", std::nullopt}, ReadCase{"-", std::nullopt}, ReadCase{"$-1", std::nullopt},
        ReadCase{"--1", std::nullopt}, ReadCase{"- 1", std::nullopt}, ReadCase{"\t1", std::nullopt},
        ReadCase{"2147483648", std::nullopt}, ReadCase{"-2147483649", std::nullopt},
        ReadCase{"4294967295", std::nullopt}, ReadCase{"$100000000", std::nullopt},
        ReadCase{"$FG", std::nullopt}, ReadCase{"12a", std::nullopt}, ReadCase{"1.0", std::nullopt},
        ReadCase{"0x0x1", std::nullopt}));

// Index 25 (0xFF000019) and index 31 (0xFF00001F) have no entry in the name table, so they are
// written as "$" plus eight hex digits.
TEST(ColourWrite, NamesWinAndEverythingElseIsDollarHex) {
  const std::vector<std::pair<Colour, std::string>> cases = {
      {0x00000000, "clBlack"},   {0x000000FF, "clRed"},        {0x00FF0000, "clBlue"},
      {0xFF00000F, "clBtnFace"}, {0xFF000008, "clWindowText"}, {0x1FFFFFFF, "clNone"},
      {0x20000000, "clDefault"}, {0xFF000019, "$FF000019"},    {0x00003399, "$00003399"},
      {0x00ABCDEF, "$00ABCDEF"}, {0xFF00001F, "$FF00001F"},    {0xFFFFFFFF, "$FFFFFFFF"}};
  for (const auto& [c, text] : cases) EXPECT_EQ(ColourToText(c), text) << std::hex << c;
}

// Every written text must read back unchanged. "$80000000" reads back because hex texts reach
// 0xFFFFFFFF, even though decimal 2147483648 would be refused.
TEST(ColourWrite, EveryWrittenTextReadsBackToTheSameColour) {
  std::set<std::string> names;
  for (Colour c : std::vector<Colour>{0, 0x7F, 0x00FFFFFF, 0x80000000, 0xFF000000, 0xFF000019, 0xFF00001E,
                                      0x1FFFFFFF, 0x20000000, 0x00A4A0A0, 0x12345678}) {
    EXPECT_EQ(ColourFromText(ColourToText(c)), c) << ColourToText(c);
  }
  for (std::uint32_t index = 0; index <= 30; ++index) {
    const std::string text = ColourToText(0xFF000000u + index);
    // Index 25 is the one system index without a name.
    if (index == 25) {
      EXPECT_EQ(text, "$FF000019");
    } else {
      EXPECT_EQ(text.rfind("cl", 0), 0u) << text;
      names.insert(text);
    }
  }
  // Thirty distinct names for the thirty named indexes show that no two system indexes share a
  // name.
  EXPECT_EQ(names.size(), 30u);
}

// Fixed colours move their low byte to the top: 0x00003399 becomes 0x993300. System index 255
// (0xFF0000FF) is past the table and paints black. clNone keeps its low bytes FFFFFF and paints
// white.
TEST(ColourRgb, SwapsFixedColoursAndResolvesSystemColours) {
  EXPECT_EQ(colour::ToRgb(0x00003399), 0x993300u);
  EXPECT_EQ(colour::ToRgb(colour::clWindowText), 0x000000u);
  EXPECT_EQ(colour::ToRgb(colour::clBtnFace), 0xF0F0F0u);
  EXPECT_EQ(colour::ToRgb(colour::clWindow), 0xFFFFFFu);
  EXPECT_EQ(colour::ToRgb(0xFF000019), 0x000000u);
  EXPECT_EQ(colour::ToRgb(0xFF0000FF), 0x000000u);
  EXPECT_EQ(colour::ToRgb(colour::clNone), 0xFFFFFFu);
  EXPECT_EQ(colour::ToRgb(colour::clDefault), 0x000000u);
}

// The expected texts are what ColourToText gives for each cell. For example, cell 1 is Rgb(0x99,
// 0x33, 0x00) = 0x00003399, which has no name, so it is written "$00003399".
TEST(ColourPalette, RowByRowAsTheColourEditShowsIt) {
  const std::vector<std::string> expected = {
      "clBlack",   "$00003399", "$00003333", "$00003300", "$00663300", "clNavy",    "$00993333", "$00333333",
      "clMaroon",  "$000066FF", "clOlive",   "clGreen",   "clTeal",    "clBlue",    "$00996666", "clGray",
      "clRed",     "$000099FF", "$0000CC99", "$00669933", "$00999933", "$00FF6633", "clPurple",  "$00999999",
      "clFuchsia", "$0000CCFF", "clYellow",  "clLime",    "clAqua",    "$00FFCC00", "$00663399", "clSilver",
      "$00CC99FF", "$0099CCFF", "$0099FFFF", "$00CCFFCC", "$00FFFFCC", "$00FFCC99", "$00FF99CC", "clWhite"};
  const auto& palette = colour::Palette();
  std::set<std::string> hints;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    EXPECT_EQ(ColourToText(palette[i].colour), expected[i]) << "cell " << i;
    // A null hint would be undefined behaviour when converted to std::string, so the test stops
    // here before inserting it.
    ASSERT_NE(palette[i].hint, nullptr);
    hints.insert(palette[i].hint);
  }
  EXPECT_EQ(hints.size(), palette.size()) << "every cell has a hint of its own";
}

}  // namespace
