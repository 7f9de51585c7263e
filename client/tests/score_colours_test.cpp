// The score labels' colours as a settings file gives them, and as the colour dialog saves them.
#include "score_colours.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "utf8_to_gbk.h"

namespace client {
namespace {

// Colour values keep red in the low byte and blue in the third, which is why the 0xFF case below
// reads as kRed.
constexpr colour::Colour kRed = 0x000000FF;
constexpr colour::Colour kBlue = 0x00FF0000;
constexpr colour::Colour kBlack = colour::clBlack;
// The value the score colours take in the cases below wherever the file's colours are rejected or
// not applied.
constexpr colour::Colour kDesign = colour::clWindowText;

class ScoreColoursFile : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "score_colours.XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in the buffer in place, so pattern then names a new empty
    // directory that TearDown removes.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The settings file, written in UTF-8 here and stored in GBK; nullptr writes none.
  settings::ProfileFile File(const char* utf8) {
    // Binary mode keeps the \r\n line ends and the GBK bytes exactly as given. The ProfileFile is
    // made over the path whether or not a file was written.
    if (utf8 != nullptr) std::ofstream(dir_ / "client.ini", std::ios::binary) << Utf8ToGbk(utf8);
    return settings::ProfileFile((dir_ / "client.ini").string());
  }
  std::string Text() const {
    std::ifstream in(dir_ / "client.ini", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path dir_;
};

struct ColourCase {
  const char* name;
  const char* settings;  // nullptr: no file
  // The third member colours the lone score. When read from a file it follows the unit colour, as
  // the Names case shows.
  ScoreColours expected;
};

class ReadScoreColoursTest : public ScoreColoursFile, public testing::WithParamInterface<ColourCase> {};

TEST_P(ReadScoreColoursTest, ReadsTheUnitColourThenTheScoreColour) {
  EXPECT_EQ(ReadScoreColours(File(GetParam().settings)), GetParam().expected);
}

// An empty or unparsable unit value leaves clBlack, and the score key's valid clBlue is then not
// applied either. A bad score value keeps the parsed unit colour for the lone score. "clred"
// parses regardless of case, but "red" without the cl prefix fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadScoreColoursTest,
    testing::Values(
        ColourCase{"NoFile", nullptr, {kBlack, kBlack, kBlack}},
        ColourCase{"NoColourKeys", "[网络]\r\n服务地址=1.2.3.4\r\n", {kBlack, kBlack, kBlack}},
        ColourCase{"Names", "[设置]\r\n单位字体颜色=clRed\r\n分数字体颜色=clBlue\r\n", {kRed, kBlue, kRed}},
        ColourCase{"CaseAndNumbers", "[设置]\r\n单位字体颜色=clred\r\n分数字体颜色=0xFF\r\n", {kRed, kRed, kRed}},
        ColourCase{"BadUnitColourChangesNothing", "[设置]\r\n单位字体颜色=#FF0000\r\n分数字体颜色=clBlue\r\n",
                   {kBlack, kDesign, kDesign}},
        ColourCase{"EmptyUnitColourChangesNothing", "[设置]\r\n单位字体颜色=\r\n分数字体颜色=clBlue\r\n",
                   {kBlack, kDesign, kDesign}},
        ColourCase{"BadScoreColourKeepsTheUnitColour", "[设置]\r\n单位字体颜色=$0000ff\r\n分数字体颜色=red\r\n",
                   {kRed, kDesign, kRed}}),
    [](const testing::TestParamInfo<ColourCase>& param_info) { return param_info.param.name; });

TEST_F(ScoreColoursFile, SavedColoursAreWrittenByNameAndReadBack) {
  settings::ProfileFile file = File(nullptr);
  // kRed has a name and is written as clRed. 0x00003399 has none, so it is written as $ and eight
  // hex digits.
  SaveScoreColours(file, kRed, 0x00003399);
  EXPECT_EQ(Text(), Utf8ToGbk("[设置]\r\n单位字体颜色=clRed\r\n分数字体颜色=$00003399\r\n"));
  EXPECT_EQ(ReadScoreColours(file), (ScoreColours{kRed, 0x00003399, kRed}));
  // The dialog's choice colours the lone score as the score, unlike a file read at the start.
  EXPECT_EQ(ChosenColours(kRed, kBlue), (ScoreColours{kRed, kBlue, kBlue}));
}

}  // namespace
}  // namespace client
