// The key a virtual key lands on and the name the layout gives it, on a US and a German mapping
// written out as an X server reports them.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "x11_keyboard_map.h"

namespace {

// Keycodes with their first four columns (plain, Shift, AltGr, AltGr+Shift), from keycode 8 on.
platform::X11KeyboardMap MapOf(const std::map<unsigned, std::vector<std::uint32_t>>& keys) {
  constexpr unsigned kMin = 8, kMax = 255;
  constexpr std::size_t kColumns = 4;
  std::vector<std::uint32_t> keysyms((kMax - kMin + 1) * kColumns, 0);
  for (const auto& [keycode, columns] : keys)
    for (std::size_t i = 0; i < columns.size(); ++i) keysyms[(keycode - kMin) * kColumns + i] = columns[i];
  return platform::X11KeyboardMap(kMin, kColumns, keysyms);
}

const platform::X11KeyboardMap kUs = MapOf({
    {19, {'0', ')'}},
    {20, {'-', '_'}},
    {21, {'=', '+'}},
    {38, {'a', 'A'}},
    {47, {';', ':'}},
    {51, {'\\', '|'}},
    {59, {',', '<'}},
    {61, {'/', '?'}},
});

const platform::X11KeyboardMap kGerman = MapOf({
    {16, {'7', '/', '{'}},
    {19, {'0', '=', '}'}},
    {20, {0xdf /* ssharp */, '?', '\\'}},
    {38, {'a', 'A'}},
    {59, {',', ';'}},
    {61, {'-', '_'}},
});

struct Case {
  const char* layout;
  const platform::X11KeyboardMap& map;
  std::uint16_t vk;
  unsigned keycode;
  std::optional<std::string> name;
};

TEST(X11KeyboardMap, AVirtualKeyLandsOnTheFirstKeyWithItsKeysymAndTakesThatKeysName) {
  const Case cases[] = {
      {"US", kUs, 0xBA /* ; */, 47, ";"},
      {"US", kUs, 0xBD /* - */, 20, "-"},
      {"US", kUs, 0xBF /* / */, 61, "/"},
      {"US", kUs, 0xBB /* = */, 21, "="},
      {"US", kUs, 'A', 38, "A"},                   // letters are named in upper case, as Windows names them
      {"US", kUs, 0xC0 /* ` */, 0, std::nullopt},  // a key this layout lacks has no name
      {"US", kUs, 0xFF, 0, std::nullopt},          // a code with no key at all
      // On the German layout ";" is Shift+",": the semicolon's key is the comma key, named ",".
      {"German", kGerman, 0xBA /* ; */, 59, ","},
      {"German", kGerman, 0xBD /* - */, 61, "-"},
      {"German", kGerman, 0xBF /* / */, 16, "7"},
      {"German", kGerman, 0xBB /* = */, 19, "0"},
      // Found at AltGr on the sharp-s key, whose own name is not a GBK byte: no name.
      {"German", kGerman, 0xDC /* \ */, 20, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.map.KeycodeOfVirtualKey(c.vk), c.keycode) << c.layout << " vk 0x" << std::hex << c.vk;
    EXPECT_EQ(c.map.KeyNameOf(c.vk), c.name) << c.layout << " vk 0x" << std::hex << c.vk;
  }
}

TEST(X11KeyboardMap, AnEmptyMapHasNoKeys) {
  const platform::X11KeyboardMap empty;
  EXPECT_EQ(empty.KeycodeOfVirtualKey('A'), 0u);
  EXPECT_EQ(empty.KeyNameOf('A'), std::nullopt);
  EXPECT_FALSE(empty.HasKeysym(38, 'a'));
}

}  // namespace
