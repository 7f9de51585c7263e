// Long names and scores drawn with GDI over the built-in pictures at the hall's screen sizes: no
// text pixel under the logo's plate or corner marks, every text pixel inside its rounded panel;
// and the score window lays its text out again when the logo is dragged onto it.
#include <objbase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/windows/score_screen/score_window.h"
#include "message_bytes.h"
#include "reply_state.h"
#include "screen_draw_gdi.h"
#include "screen_state.h"
#include "window_capture.h"
#include "wine_support.h"

namespace {

namespace bytes = testsupport::bytes;

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  bool Empty() const { return right < left; }
  void Add(int x, int y) {
    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
  }
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

std::uint32_t PixelOf(const win::DibPicture& picture, int x, int y) {
  return picture.Pixels()[std::size_t(y) * picture.Width() + x] & 0xFFFFFF;
}

// The logo's opaque parts, found as the pixels the logo changes, boxed by where they lie on it
// (centred, half the screen wide, 515 x 193 in proportion): the plate in the middle of its top
// edge, a mark in each corner.
std::vector<Box> LogoParts(const win::DibPicture& with, const win::DibPicture& without) {
  const int w = with.Width() / 2;
  const int h = w * 193 / 515;
  const int left = with.Width() / 2 - w / 2, top = with.Height() / 2 - h / 2;
  std::vector<Box> parts(6);
  for (int y = top; y < top + h; ++y)
    for (int x = left; x < left + w; ++x)
      if (PixelOf(with, x, y) != PixelOf(without, x, y)) {
        const int column = (x - left) * 4 < w ? 0 : (x - left) * 4 < 3 * w ? 1 : 2;
        const int row = (y - top) * 2 < h ? 0 : 1;
        parts[static_cast<std::size_t>(row * 3 + column)].Add(x, y);
      }
  return parts;
}

// Inside the panel's rim (2 pixels around 10,46 - 1013,693 of the 1024 x 768 picture, corners of
// radius 22), for a pixel of a screen the picture is stretched over.
bool InsidePanel(int x, int y, int width, int height) {
  const double px = (x + 0.5) * 1024 / width, py = (y + 0.5) * 768 / height;
  if (px < 11 || px > 1012 || py < 47 || py > 692) return false;
  const double cx = px < 32 ? 32 : px > 991 ? 991 : px;
  const double cy = py < 68 ? 68 : py > 671 ? 671 : py;
  return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= 21.0 * 21.0;
}

// The built-in pictures with a logo of the same size that draws nothing: text shows where the
// logo would hide it, and is still laid out around the built-in logo.
void HideLogo(win::ScreenLayers& layers) {
  pictures::BgraImage unseen = layers.Logo();
  std::fill(unseen.bgra.begin(), unseen.bgra.end(), std::uint8_t{0});
  layers.SetLogo(std::move(unseen));
  layers.SetBuiltIn(true, true);
}

class GdiTextClearanceTest : public ::testing::Test {
 protected:
  void SetUp() override { com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)); }
  void TearDown() override {
    if (com_) CoUninitialize();
  }
  bool com_ = false;
};

TEST_F(GdiTextClearanceTest, LongTextsKeepClearOfTheLogoWithinTheirPanel) {
  // 中华人民共和国北京市海淀区第一实验中学代表队 (22 characters), and 第一 more (24).
  const std::string unit22 =
      "\xD6\xD0\xBB\xAA\xC8\xCB\xC3\xF1\xB9\xB2\xBA\xCD\xB9\xFA\xB1\xB1\xBE\xA9\xCA\xD0\xBA\xA3"
      "\xB5\xED\xC7\xF8\xB5\xDA\xD2\xBB\xCA\xB5\xD1\xE9\xD6\xD0\xD1\xA7\xB4\xFA\xB1\xED\xB6\xD3";
  const std::string unit24 = unit22 + "\xB5\xDA\xD2\xBB";
  const struct {
    const char* name;
    std::string result;  // the result text of the reply
  } cases[] = {
      {"long score with a unit", "Team A,1234567890.123456789"},
      {"short score with a unit", "Team A,123.456"},
      {"two digits with a unit", "Team A,95"},
      {"22-character unit", unit22 + ",98.50"},
      {"24-character unit", unit24 + ",1234567890.123456789"},
      {"long score alone", "-1,1234567890.123456789"},
      {"short score alone", "-1,123.456"},
      {"two digits alone", "-1,95"},
  };
  const struct {
    int width, height;
  } sizes[] = {{1024, 768}, {1366, 768}, {1920, 1080}};
  for (const auto [width, height] : sizes) {
    const std::string size_text = std::to_string(width) + "x" + std::to_string(height);
    win::ScreenLayers layers;
    win::LoadBuiltInPictures(layers, width, height);
    win::ScreenLayers unseen_logo;
    win::LoadBuiltInPictures(unseen_logo, width, height);
    HideLogo(unseen_logo);
    screen::ScreenState plain(width, height);
    screen::HandleReply(plain, bytes::ResultReply('1', "Team A,1"));
    const std::vector<Box> parts =
        LogoParts(win::DrawScreen(plain, layers, {}), win::DrawScreen(plain, unseen_logo, {}));
    ASSERT_FALSE(parts[1].Empty()) << size_text << ": no plate found";
    for (const auto& c : cases) {
      SCOPED_TRACE(size_text + " " + c.name);
      screen::ScreenState shown(width, height), bare(width, height);
      screen::HandleReply(shown, bytes::ResultReply('1', c.result));
      const bool alone = c.result.rfind("-1,", 0) == 0;
      screen::HandleReply(bare, bytes::ResultReply('1', alone ? "-1, " : " , "));
      const win::DibPicture with = win::DrawScreen(shown, unseen_logo, {});
      const win::DibPicture without = win::DrawScreen(bare, unseen_logo, {});
      ASSERT_EQ(with.Width(), width);
      int text = 0, under_logo = 0, outside_panel = 0;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          if (PixelOf(with, x, y) == PixelOf(without, x, y)) continue;
          ++text;
          for (const Box& part : parts)
            if (part.Contains(x, y)) ++under_logo;
          if (!InsidePanel(x, y, width, height)) ++outside_panel;
        }
      EXPECT_GT(text, 500);
      EXPECT_EQ(under_logo, 0);
      EXPECT_EQ(outside_panel, 0);
    }
  }
}

// The score's ink on the window, against the same window with its captions cleared.
score_test::Ink ScoreInk(win::ScoreWindow& window, const std::string& reply) {
  const auto pump = [] { wine_test::PumpUntil([] { return false; }, std::chrono::milliseconds(30)); };
  screen::ScreenState next = window.Shown();
  screen::HandleReply(next, reply);
  window.Show(next);
  pump();
  const score_test::Capture with = score_test::CaptureWindow(window.Handle());
  window.ClearCaptions();
  pump();
  const score_test::Capture without = score_test::CaptureWindow(window.Handle());
  return score_test::InkBetween(with, without, RECT{0, 0, with.width, with.height});
}

// The built-in logo dragged onto the lone score: its text moves down or shrinks to keep
// clear of the logo where it now lies, and goes back when the logo does.
TEST(ScoreWindowLogoDragTest, TheTextIsLaidOutAgainAroundTheDraggedLogo) {
  wine_test::TempFolder folder;
  // An empty program folder, as the program hands it over.
  const std::wstring program_folder = folder.path().wstring() + L"\\";
  win::ScoreWindow window(GetModuleHandleW(nullptr), program_folder, nullptr);
  const std::string reply = bytes::ResultReply('1', "-1,1234567890.123456789");
  const score_test::Ink before = ScoreInk(window, reply);
  ASSERT_GT(before.count, 200);

  // The logo (centred, half the screen wide, 515 x 193 in proportion) dragged until its top edge,
  // where its name plate lies, runs through the middle of the score's ink.
  HWND handle = window.Handle();
  const int width = window.Shown().ScreenWidth(), height = window.Shown().ScreenHeight();
  const int logo_top = height / 2 - width / 2 * 193 / 515 / 2;
  const int down = (before.bounds.top + before.bounds.bottom) / 2 - logo_top;
  const auto at = [](int x, int y) { return static_cast<LPARAM>(MAKELPARAM(x, y)); };
  const auto drag = [&](int from_y, int to_y) {
    SendMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, at(width / 2, from_y));
    SendMessageW(handle, WM_MOUSEMOVE, MK_LBUTTON, at(width / 2, to_y));
    SendMessageW(handle, WM_LBUTTONUP, 0, at(width / 2, to_y));
  };
  drag(height / 2, height / 2 + down);
  const score_test::Ink moved = ScoreInk(window, reply);
  ASSERT_GT(moved.count, 200);
  EXPECT_TRUE(moved.bounds.top > before.bounds.top || moved.bounds.right - moved.bounds.left <
                                                          before.bounds.right - before.bounds.left)
      << "top " << before.bounds.top << " -> " << moved.bounds.top;

  drag(height / 2 + down, height / 2);
  const score_test::Ink back = ScoreInk(window, reply);
  EXPECT_EQ(back.bounds.top, before.bounds.top);
  EXPECT_EQ(back.bounds.left, before.bounds.left);
}

}  // namespace
