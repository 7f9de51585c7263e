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
#include "screen/tests/text_clearance_cases.h"
#include "screen_draw_gdi.h"
#include "screen_state.h"
#include "window_capture.h"
#include "wine_support.h"

namespace {

namespace bytes = testsupport::bytes;
using namespace clearance_test;

std::uint32_t PixelOf(const win::DibPicture& picture, int x, int y) {
  return picture.Pixels()[std::size_t(y) * picture.Width() + x] & 0xFFFFFF;
}

// Where two pictures of the same size differ.
auto Differs(const win::DibPicture& a, const win::DibPicture& b) {
  return [&a, &b](int x, int y) { return PixelOf(a, x, y) != PixelOf(b, x, y); };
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
  for (const ScreenSize& size : kScreenSizes) {
    const int width = size.width, height = size.height;
    win::ScreenLayers layers;
    win::LoadBuiltInPictures(layers, width, height);
    win::ScreenLayers unseen_logo;
    win::LoadBuiltInPictures(unseen_logo, width, height);
    HideLogo(unseen_logo);
    screen::ScreenState plain(width, height);
    screen::HandleReply(plain, bytes::ResultReply('1', "Team A,1"));
    const win::DibPicture logo_with = win::DrawScreen(plain, layers, {});
    const win::DibPicture logo_without = win::DrawScreen(plain, unseen_logo, {});
    const std::vector<Box> parts = LogoParts(width, height, Differs(logo_with, logo_without));
    ASSERT_FALSE(parts[1].Empty()) << size.Name() << ": no plate found";
    for (const ClearanceCase& c : kLongTexts) {
      SCOPED_TRACE(size.Name() + " " + c.name);
      screen::ScreenState shown(width, height), bare(width, height);
      screen::HandleReply(shown, bytes::ResultReply('1', c.result));
      screen::HandleReply(bare, bytes::ResultReply('1', c.BareResult()));
      const win::DibPicture with = win::DrawScreen(shown, unseen_logo, {});
      const win::DibPicture without = win::DrawScreen(bare, unseen_logo, {});
      ASSERT_EQ(with.Width(), width);
      const InkPlaces ink = PlaceInk(width, height, parts, Differs(with, without));
      EXPECT_GT(ink.text, 500);
      EXPECT_EQ(ink.under_logo, 0);
      EXPECT_EQ(ink.outside_panel, 0);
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
