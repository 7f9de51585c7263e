#include "colour_text.h"

#include <cstdio>

#include "integer_text.h"

namespace colour {
namespace {

constexpr Colour Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r | (g << 8) | (b << 16);
}
constexpr Colour System(std::uint32_t index) {
  return 0xFF000000u + index;
}

struct Named {
  std::string_view name;
  Colour value;
};

constexpr std::array<Named, 52> kNames{{
    {"clBlack", Rgb(0, 0, 0)},
    {"clMaroon", Rgb(128, 0, 0)},
    {"clGreen", Rgb(0, 128, 0)},
    {"clOlive", Rgb(128, 128, 0)},
    {"clNavy", Rgb(0, 0, 128)},
    {"clPurple", Rgb(128, 0, 128)},
    {"clTeal", Rgb(0, 128, 128)},
    {"clGray", Rgb(128, 128, 128)},
    {"clSilver", Rgb(192, 192, 192)},
    {"clRed", Rgb(255, 0, 0)},
    {"clLime", Rgb(0, 255, 0)},
    {"clYellow", Rgb(255, 255, 0)},
    {"clBlue", Rgb(0, 0, 255)},
    {"clFuchsia", Rgb(255, 0, 255)},
    {"clAqua", Rgb(0, 255, 255)},
    {"clWhite", Rgb(255, 255, 255)},
    {"clMoneyGreen", Rgb(192, 220, 192)},
    {"clSkyBlue", Rgb(166, 202, 240)},
    {"clCream", Rgb(255, 251, 240)},
    {"clMedGray", Rgb(160, 160, 164)},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clScrollBar", System(0)},
    {"clBackground", System(1)},
    {"clActiveCaption", System(2)},
    {"clInactiveCaption", System(3)},
    {"clMenu", System(4)},
    {"clWindow", System(5)},
    {"clWindowFrame", System(6)},
    {"clMenuText", System(7)},
    {"clWindowText", System(8)},
    {"clCaptionText", System(9)},
    {"clActiveBorder", System(10)},
    {"clInactiveBorder", System(11)},
    {"clAppWorkSpace", System(12)},
    {"clHighlight", System(13)},
    {"clHighlightText", System(14)},
    {"clBtnFace", System(15)},
    {"clBtnShadow", System(16)},
    {"clGrayText", System(17)},
    {"clBtnText", System(18)},
    {"clInactiveCaptionText", System(19)},
    {"clBtnHighlight", System(20)},
    {"cl3DDkShadow", System(21)},
    {"cl3DLight", System(22)},
    {"clInfoText", System(23)},
    {"clInfoBk", System(24)},
    {"clHotLight", System(26)},
    {"clGradientActiveCaption", System(27)},
    {"clGradientInactiveCaption", System(28)},
    {"clMenuHighlight", System(29)},
    {"clMenuBar", System(30)},
}};

// What the system colours look like here: the stock colours of a desktop Windows installation
// (0x00RRGGBB, by index). Index 25 has no colour and paints black.
constexpr std::array<std::uint32_t, 31> kSystemRgb{{
    0xC8C8C8,  // scroll bar
    0x000000,  // desktop
    0x99B4D1,  // active caption
    0xBFCDDB,  // inactive caption
    0xF0F0F0,  // menu
    0xFFFFFF,  // window
    0x646464,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0x000000,  // caption text
    0xB4B4B4,  // active border
    0xF4F7FC,  // inactive border
    0xABABAB,  // application workspace
    0x3399FF,  // highlight
    0xFFFFFF,  // highlight text
    0xF0F0F0,  // button face
    0xA0A0A0,  // button shadow
    0x6D6D6D,  // grey text
    0x000000,  // button text
    0x434E54,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x696969,  // 3D dark shadow
    0xE3E3E3,  // 3D light
    0x000000,  // tooltip text
    0xFFFFE1,  // tooltip background
    0x000000,  // (none)
    0x0066CC,  // hot-tracked item
    0xB9D1EA,  // active caption gradient
    0xD7E4F2,  // inactive caption gradient
    0x3399FF,  // menu highlight
    0xF0F0F0,  // menu bar
}};

constexpr std::array<PaletteCell, 40> kPalette{{
    {Rgb(0x00, 0x00, 0x00), "黑色"},   {Rgb(0x99, 0x33, 0x00), "褐色"},     {Rgb(0x33, 0x33, 0x00), "橄榄色"},
    {Rgb(0x00, 0x33, 0x00), "深绿"},   {Rgb(0x00, 0x33, 0x66), "深青"},     {Rgb(0x00, 0x00, 0x80), "深蓝"},
    {Rgb(0x33, 0x33, 0x99), "靛蓝"},   {Rgb(0x33, 0x33, 0x33), "灰色-80%"},

    {Rgb(0x80, 0x00, 0x00), "深红"},   {Rgb(0xFF, 0x66, 0x00), "橙色"},     {Rgb(0x80, 0x80, 0x00), "深黄"},
    {Rgb(0x00, 0x80, 0x00), "绿色"},   {Rgb(0x00, 0x80, 0x80), "青色"},     {Rgb(0x00, 0x00, 0xFF), "蓝色"},
    {Rgb(0x66, 0x66, 0x99), "蓝灰"},   {Rgb(0x80, 0x80, 0x80), "灰色-50%"},

    {Rgb(0xFF, 0x00, 0x00), "红色"},   {Rgb(0xFF, 0x99, 0x00), "浅橙色"},   {Rgb(0x99, 0xCC, 0x00), "酸橙色"},
    {Rgb(0x33, 0x99, 0x66), "海绿"},   {Rgb(0x33, 0x99, 0x99), "水绿色"},   {Rgb(0x33, 0x66, 0xFF), "浅蓝"},
    {Rgb(0x80, 0x00, 0x80), "紫罗兰"}, {Rgb(0x99, 0x99, 0x99), "灰色-40%"},

    {Rgb(0xFF, 0x00, 0xFF), "粉红"},   {Rgb(0xFF, 0xCC, 0x00), "金色"},     {Rgb(0xFF, 0xFF, 0x00), "黄色"},
    {Rgb(0x00, 0xFF, 0x00), "鲜绿"},   {Rgb(0x00, 0xFF, 0xFF), "青绿"},     {Rgb(0x00, 0xCC, 0xFF), "天蓝"},
    {Rgb(0x99, 0x33, 0x66), "梅红"},   {Rgb(0xC0, 0xC0, 0xC0), "灰色-25%"},

    {Rgb(0xFF, 0x99, 0xCC), "玫瑰红"}, {Rgb(0xFF, 0xCC, 0x99), "茶色"},     {Rgb(0xFF, 0xFF, 0x99), "浅黄"},
    {Rgb(0xCC, 0xFF, 0xCC), "浅绿"},   {Rgb(0xCC, 0xFF, 0xFF), "浅青绿"},   {Rgb(0x99, 0xCC, 0xFF), "淡蓝"},
    {Rgb(0xCC, 0x99, 0xFF), "淡紫"},   {Rgb(0xFF, 0xFF, 0xFF), "白色"},
}};

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// The integer texts within 32 bits: hexadecimal ones up to 0xFFFFFFFF, decimal ones within the
// signed range.
std::optional<Colour> IntegerFromText(std::string_view text) {
  const std::optional<integer_text::Integer> integer = integer_text::Read(text);
  if (!integer) return std::nullopt;
  const std::uint64_t limit =
      integer->hex ? 0xFFFFFFFFull : (integer->negative ? 0x80000000ull : 0x7FFFFFFFull);
  if (integer->magnitude > limit) return std::nullopt;
  std::uint64_t value = integer->magnitude;
  if (integer->negative) value = (~value + 1) & 0xFFFFFFFFull;
  return static_cast<Colour>(value);
}

}  // namespace

std::optional<Colour> ColourFromText(std::string_view text) {
  for (const Named& named : kNames) {
    if (EqualIgnoringAsciiCase(text, named.name)) return named.value;
  }
  return IntegerFromText(text);
}

std::string ColourToText(Colour c) {
  for (const Named& named : kNames) {
    if (named.value == c) return std::string(named.name);
  }
  char text[10];
  std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(c));
  return text;
}

std::uint32_t ToRgb(Colour c) {
  if ((c & 0xFF000000u) == 0xFF000000u) {
    const std::uint32_t index = c & 0x00FFFFFFu;
    return index < kSystemRgb.size() ? kSystemRgb[index] : 0x000000u;
  }
  // Everything else paints with its low three bytes, blue highest: clNone comes out white and
  // clDefault black, the window text colour.
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

const std::array<PaletteCell, 40>& Palette() {
  return kPalette;
}

}  // namespace colour
