/*
 * Tests the conversion between a text notation for keyboard shortcuts and the 16-bit ShortCut
 * value, in which 0x2000, 0x4000 and 0x8000 hold Shift, Ctrl and Alt and the lower bits hold the
 * key code. Key names are looked up first in a fixed table and then through an installed
 * KeyNameProvider. The WithLayout fixture installs that provider before each of its tests and
 * removes it afterwards. SplitShortCut and ShortCutToHotKey take a value back apart, the latter
 * into a hot-key modifier mask and a key.
 */
#include "shortcut.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

namespace shortcut {
namespace {

// One row of the notation table; a value of 0 means the text is not recognised.
struct TextCase {
  const char* text;
  ShortCut value;
};

class FromText : public testing::TestWithParam<TextCase> {};

// No layout is installed for these rows, so only the fixed table can name a key here.
TEST_P(FromText, GivesTheShortCutValue) {
  EXPECT_EQ(ShortCutFromText(GetParam().text), GetParam().value);
}

// Worked value: "Ctrl+Alt+F5" gives 0x4000 | 0x8000 | 116 = 0xC074, where 116 is the code that
// KeyName calls "F5". Surrounding blanks, a "-" separator, a missing key after "+" or a modifier
// alone all give 0.
INSTANTIATE_TEST_SUITE_P(
    Notation, FromText,
    testing::Values(
        // Modifiers: any order, any case, "^" for Ctrl, repeats set the same bit.
        TextCase{"Ctrl+Alt+F5", 0xC074}, TextCase{"ctrl+alt+f5", 0xC074}, TextCase{"^Alt+F5", 0xC074},
        TextCase{"Alt+Ctrl+F5", 0xC074}, TextCase{"ALT+^f5", 0xC074}, TextCase{"Shift+A", 0x2041},
        TextCase{"Shift+Shift+A", 0x2041}, TextCase{"sHiFt+a", 0x2041}, TextCase{"^^Q", 0x4051},
        TextCase{"Ctrl+Shift+Alt+S", 0xE053}, TextCase{"Alt+Q", 0x8051}, TextCase{"Q", 0x0051},
        // Digits name the main keyboard's keys, never the numeric pad's.
        TextCase{"Ctrl+5", 0x4035}, TextCase{"0", 48}, TextCase{"9", 57},
        // The fixed key names.
        TextCase{"BkSp", 8}, TextCase{"Tab", 9}, TextCase{"Enter", 13}, TextCase{"Esc", 27},
        TextCase{"Space", 32}, TextCase{"PgUp", 33}, TextCase{"PgDn", 34}, TextCase{"End", 35},
        TextCase{"Home", 36}, TextCase{"Left", 37}, TextCase{"Up", 38}, TextCase{"Right", 39},
        TextCase{"Down", 40}, TextCase{"Ins", 45}, TextCase{"Del", 46}, TextCase{"pgdn", 34},
        TextCase{"Z", 90}, TextCase{"F1", 112}, TextCase{"F12", 123}, TextCase{"F24", 135},
        // Not in the notation: 0.
        TextCase{"", 0}, TextCase{"Ctrl+", 0}, TextCase{"Shift+Alt+", 0}, TextCase{"Ctrl+Foo", 0},
        TextCase{"F25", 0}, TextCase{"Ctrl+A ", 0}, TextCase{" Ctrl+A", 0}, TextCase{"Ctrl-A", 0},
        TextCase{"Ctrl", 0}, TextCase{"+A", 0}, TextCase{"Win+A", 0}, TextCase{"Ctrl+\xA3\xC1", 0}),
    [](const auto& case_info) {
      // Test names may hold only letters, digits and underscores, so every other character becomes
      // "_". The cast to unsigned char keeps bytes above 0x7F from reaching isalnum as negative
      // values. The index prefix keeps the names distinct and gives the empty text a non-empty
      // name.
      std::string name;
      for (const char c : std::string(case_info.param.text))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return "case" + std::to_string(case_info.index) + "_" + name;
    });

// A keyboard layout that names a few keys outside the fixed table (and tries to rename one in it).
class FakeLayout : public KeyNameProvider {
 public:
  // Without a layout, "Ctrl" alone parses to 0, so code 17 is named only here. Code 65 tries to
  // rename a key the fixed table names, and 200 repeats the table's "A". The function-local map is
  // built once, on the first call.
  std::optional<std::string> NameOf(std::uint16_t vk) const override {
    static const std::map<std::uint16_t, std::string> kNames = {
        {17, "Ctrl"}, {65, "NotA"}, {186, ";"}, {200, "A"}, {144, "Num Lock"}};
    const auto it = kNames.find(vk);
    if (it == kNames.end()) return std::nullopt;
    return it->second;
  }
};

// The provider is a pointer to layout_, so it is cleared in TearDown; otherwise it would outlive
// the fixture and leak into suites that expect no layout.
class WithLayout : public testing::Test {
 protected:
  void SetUp() override { SetKeyNameProvider(&layout_); }
  void TearDown() override { SetKeyNameProvider(nullptr); }
  FakeLayout layout_;
};

TEST_F(WithLayout, KeysOutsideTheTableAreNamedByTheLayout) {
  EXPECT_EQ(ShortCutFromText("Ctrl+;"), 0x4000 | 186);
  // Layout names match without regard to case and may contain a blank: "num lock" finds "Num
  // Lock".
  EXPECT_EQ(ShortCutFromText("Alt+num lock"), 0x8000 | 144);
  EXPECT_EQ(ShortCutFromText("Ctrl"), 17);  // no "+", so the whole text is a key name
  EXPECT_EQ(KeyName(186), ";");
  // 250 has a name in neither the table nor the layout.
  EXPECT_EQ(KeyName(250), std::nullopt);
}

TEST_F(WithLayout, TheFixedTableWinsAndTheFirstCodeWins) {
  EXPECT_EQ(ShortCutFromText("A"), 65);    // not 200, which the layout also calls "A"
  EXPECT_EQ(ShortCutFromText("NotA"), 0);  // code 65 is named by the table, not the layout
  EXPECT_EQ(KeyName(65), "A");
}

// Pad codes 96 and 105 share the names "0" and "9" with 48 and 57. Parsing "0" gives 48, so the
// lower code wins when a name is shared.
TEST(KeyName, FixedTableIncludingTheNumericPad) {
  EXPECT_EQ(KeyName(96), "0");
  EXPECT_EQ(KeyName(105), "9");
  EXPECT_EQ(KeyName(116), "F5");
  EXPECT_EQ(KeyName(8), "BkSp");
  EXPECT_EQ(KeyName(186), std::nullopt);  // no layout installed
}

TEST(SplitShortCut, KeyAndModifiers) {
  std::uint16_t key = 0;
  Modifiers modifiers;
  // 0xC074 splits into key 0x74 = 116 plus Ctrl and Alt. The Shift case at 0x2041 shows that the
  // first Modifiers field is Shift.
  SplitShortCut(0xC074, key, modifiers);
  EXPECT_EQ(key, 116);
  EXPECT_EQ(modifiers, (Modifiers{false, true, true}));
  SplitShortCut(0x2041, key, modifiers);
  EXPECT_EQ(key, 65);
  EXPECT_EQ(modifiers, (Modifiers{true, false, false}));
  // None of the three top bits are set in 0x1FFF, so the whole value is the key.
  SplitShortCut(0x1FFF, key, modifiers);
  EXPECT_EQ(key, 0x1FFF);
  EXPECT_EQ(modifiers, Modifiers{});
}

struct HotKeyCase {
  ShortCut value;
  std::uint16_t mask;
  std::uint16_t key;
};

class ToHotKey : public testing::TestWithParam<HotKeyCase> {};

TEST_P(ToHotKey, GivesMaskAndKey) {
  // Both outputs start at 0xFFFF, so a row passes only if the call writes both, the all-zero row
  // included.
  std::uint16_t mask = 0xFFFF, key = 0xFFFF;
  ShortCutToHotKey(GetParam().value, mask, key);
  EXPECT_EQ(mask, GetParam().mask);
  EXPECT_EQ(key, GetParam().key);
}

// The mask uses 1 for Alt, 2 for Ctrl and 4 for Shift, so Ctrl+Alt gives 3 and Shift+Alt gives 5.
// The key is the value's low part, unchanged.
INSTANTIATE_TEST_SUITE_P(Values, ToHotKey,
                         testing::Values(HotKeyCase{0xC074, 3, 116},               // Ctrl+Alt+F5
                                         HotKeyCase{0x2000 | 0x8000 | 65, 5, 65},  // Shift+Alt: 5
                                         HotKeyCase{0xE053, 7, 0x53},              // all three: 7
                                         HotKeyCase{0x2041, 4, 65}, HotKeyCase{0x4051, 2, 0x51},
                                         HotKeyCase{0x8051, 1, 0x51}, HotKeyCase{0x0070, 0, 0x70},
                                         HotKeyCase{0, 0, 0}));  // not recognised: key 0, mask 0

TEST(ToHotKey, NeverSetsTheWindowsKey) {
  // Shifting bits by 13 walks all eight combinations of the three modifier bits over key 0x41. The
  // mask bit 8 must stay clear in every one.
  for (std::uint32_t bits = 0; bits < 8; ++bits) {
    std::uint16_t mask = 0, key = 0;
    ShortCutToHotKey(static_cast<ShortCut>((bits << 13) | 0x41), mask, key);
    EXPECT_EQ(mask & 8, 0);
    EXPECT_EQ(key, 0x41);
  }
}

}  // namespace
}  // namespace shortcut
