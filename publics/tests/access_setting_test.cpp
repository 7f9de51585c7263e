// The access setting: the built-in text until an operator puts a file beside the library.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "access_setting.h"
#include "wait.h"

namespace {

const std::string kBuiltIn = "built-in";

std::optional<std::string> ReadWith(const std::filesystem::path& file) {
  return publics::ReadAccessSetting(file, [] { return kBuiltIn; });
}

struct SettingCase {
  const char* name;
  std::string file_bytes;
  std::optional<std::string> access;
};
void PrintTo(const SettingCase& c, std::ostream* out) {
  *out << c.name;
}

class SettingFileTest : public testing::TestWithParam<SettingCase> {};

TEST_P(SettingFileTest, GivesTheFirstLine) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / publics::kAccessSettingFileName, GetParam().file_bytes);
  EXPECT_EQ(ReadWith(dir / publics::kAccessSettingFileName), GetParam().access);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingFileTest,
    testing::Values(SettingCase{"BareText", "Hall-B 2026", "Hall-B 2026"},
                    SettingCase{"UnixLineEnd", "Hall-B 2026\nsecond line", "Hall-B 2026"},
                    SettingCase{"WindowsLineEnd", "Hall-B 2026\r\n", "Hall-B 2026"},
                    SettingCase{"ByteOrderMark", "\xEF\xBB\xBFHall-B\r\n", "Hall-B"},
                    SettingCase{"SpacesAreKept", " Hall B \n", " Hall B "},
                    SettingCase{"GbkBytesAsTheyAre", "\xB7\xD6\xD6\xB5\r\n", "\xB7\xD6\xD6\xB5"},
                    // An emptied setting locks the library rather than falling back to the built-in text.
                    SettingCase{"EmptyFile", "", std::nullopt},
                    SettingCase{"EmptyFirstLine", "\nHall-B\n", std::nullopt}),
    [](const testing::TestParamInfo<SettingCase>& param_info) { return std::string(param_info.param.name); });

TEST(AccessSetting, WithoutTheFileTheBuiltInTextHolds) {
  testsupport::TempDir dir;
  EXPECT_EQ(ReadWith(dir / publics::kAccessSettingFileName), kBuiltIn);
}

TEST(AccessSetting, AFileThatCannotBeReadLetsNobodyIn) {
  testsupport::TempDir dir;
  std::filesystem::create_directory(dir / publics::kAccessSettingFileName);
  EXPECT_EQ(ReadWith(dir / publics::kAccessSettingFileName), std::nullopt);
}

TEST(AccessSetting, TheBuiltInTextHasItsTwelveBytes) {
  const std::string text = publics::BuiltInAccessText();
  EXPECT_EQ(text.size(), 12u);
  EXPECT_EQ(text.find('\0'), std::string::npos);
}

}  // namespace
