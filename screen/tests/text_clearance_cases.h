// The texts, screen sizes and measures that both drawings' text-clearance tests check, kept in one
// place so the Qt and the GDI screens are held to the same cases.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace clearance_test {

// A result text of a reply, long or short, with a unit or alone.
struct ClearanceCase {
  const char* name;
  std::string result;
  bool Alone() const { return result.rfind("-1,", 0) == 0; }
  // The same label shown with no text: what the screen looks like without this case's ink.
  std::string BareResult() const { return Alone() ? "-1, " : " , "; }
};

// 中华人民共和国北京市海淀区第一实验中学代表队 (22 characters), in GBK.
inline const std::string kUnit22 =
    "\xD6\xD0\xBB\xAA\xC8\xCB\xC3\xF1\xB9\xB2\xBA\xCD\xB9\xFA\xB1\xB1\xBE\xA9\xCA\xD0\xBA\xA3"
    "\xB5\xED\xC7\xF8\xB5\xDA\xD2\xBB\xCA\xB5\xD1\xE9\xD6\xD0\xD1\xA7\xB4\xFA\xB1\xED\xB6\xD3";
// The same with 第一 more (24 characters).
inline const std::string kUnit24 = kUnit22 + "\xB5\xDA\xD2\xBB";

inline const std::vector<ClearanceCase> kLongTexts{
    {"long score with a unit", "Team A,1234567890.123456789"},
    {"short score with a unit", "Team A,123.456"},
    {"two digits with a unit", "Team A,95"},
    {"22-character unit", kUnit22 + ",98.50"},
    {"24-character unit", kUnit24 + ",1234567890.123456789"},
    {"long score alone", "-1,1234567890.123456789"},
    {"short score alone", "-1,123.456"},
    {"two digits alone", "-1,95"},
};

// The hall's screen sizes.
struct ScreenSize {
  int width, height;
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
inline const ScreenSize kScreenSizes[] = {{1024, 768}, {1366, 768}, {1920, 1080}};

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  bool Empty() const { return right < left; }
  void Add(int x, int y) {
    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
  }
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The logo's opaque parts on a screen of `width`, found as the pixels where `changed(x, y)` (the
// logo changes them), boxed by where they lie on the logo (centred, half the screen wide, 515 x 193
// in proportion): the plate in the middle of its top edge, a mark in each corner.
template <typename Changed>
std::vector<Box> LogoParts(int width, int height, Changed changed) {
  const int w = width / 2;
  const int h = w * 193 / 515;
  const int left = width / 2 - w / 2, top = height / 2 - h / 2;
  std::vector<Box> parts(6);
  for (int y = top; y < top + h; ++y)
    for (int x = left; x < left + w; ++x)
      if (changed(x, y)) {
        const int column = (x - left) * 4 < w ? 0 : (x - left) * 4 < 3 * w ? 1 : 2;
        const int row = (y - top) * 2 < h ? 0 : 1;
        parts[static_cast<std::size_t>(row * 3 + column)].Add(x, y);
      }
  return parts;
}

// Inside the panel's rim (2 pixels around 10,46 - 1013,693 of the 1024 x 768 picture, corners of
// radius 22), for a pixel of a screen the picture is stretched over.
inline bool InsidePanel(int x, int y, int width, int height) {
  const double px = (x + 0.5) * 1024 / width, py = (y + 0.5) * 768 / height;
  if (px < 11 || px > 1012 || py < 47 || py > 692) return false;
  const double cx = px < 32 ? 32 : px > 991 ? 991 : px;
  const double cy = py < 68 ? 68 : py > 671 ? 671 : py;
  return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= 21.0 * 21.0;
}

// Where a text's ink lies against the logo's parts and the panel.
struct InkPlaces {
  int text = 0, under_logo = 0, outside_panel = 0;
};

// Counts the pixels where `changed(x, y)` (the text's ink) over a whole screen.
template <typename Changed>
InkPlaces PlaceInk(int width, int height, const std::vector<Box>& parts, Changed changed) {
  InkPlaces ink;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (!changed(x, y)) continue;
      ++ink.text;
      for (const Box& part : parts)
        if (part.Contains(x, y)) ++ink.under_logo;
      if (!InsidePanel(x, y, width, height)) ++ink.outside_panel;
    }
  return ink;
}

}  // namespace clearance_test
