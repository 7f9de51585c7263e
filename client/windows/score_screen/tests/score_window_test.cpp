// The Windows score window, driven by replies as the connection window drives it, judged from
// pictures of what it paints: which background shows, where the text's ink lies and in what
// colour, the logo and its drag, the picture files beside the program. Judged loosely: Wine's
// fonts are not Windows' ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "label_geometry.h"
#include "message_bytes.h"
#include "picture_files_win32.h"
#include "profile_file.h"
#include "reply_state.h"
#include "screen/pictures/tests/bad_picture_files.h"
#include "client/windows/score_screen/score_window.h"
#include "screen_draw_gdi.h"
#include "screen_state.h"
#include "window_capture.h"
#include "wine_support.h"

namespace {

using score_test::Capture;
using score_test::Family;
using score_test::Ink;

namespace bytes = testsupport::bytes;

// A folder path in the system's code page, ending in a backslash, as the program hands it over.
std::string SystemText(const std::wstring& text) {
  std::string out(static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()),
                                                               nullptr, 0, nullptr, nullptr)),
                  '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), int(text.size()), out.data(), int(out.size()), nullptr,
                      nullptr);
  return out;
}

const std::string kRedPng(  // 2 x 1, opaque red
    "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x06"
    "\x00"
    "\x00\x00\xF4\x22\x7F\x8A\x00\x00\x00\x0E\x49\x44\x41\x54\x78\x9C\x63\xF8\xCF\xC0\xF0\x1F\x84\x01\x11\xF7"
    "\x03"
    "\xFD\xE3\xC5\xF5\xEF\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82",
    71);

class ScoreWindowTest : public ::testing::Test {
 protected:
  // A program folder with these files in it; the settings file is read when there is one.
  void Make() {
    const std::wstring folder = folder_.path().wstring() + L"\\";
    const std::wstring settings_path = (folder_.path() / L"settings.ini").wstring();
    settings_ = std::make_unique<settings::ProfileFile>(SystemText(settings_path));
    window_ = std::make_unique<win::ScoreWindow>(GetModuleHandleW(nullptr), folder, settings_.get());
  }
  void Put(const wchar_t* name, const std::string& content) {
    wine_test::WriteFile(folder_.path() / name, content);
  }

  void Reply(const std::string& message) {
    screen::ScreenState next = window_->Shown();
    screen::HandleReply(next, message);
    window_->Show(next);
    Pump();
  }
  static void Pump() {
    wine_test::PumpUntil([] { return false; }, std::chrono::milliseconds(30));
  }
  Capture Shot() {
    Pump();
    return score_test::CaptureWindow(window_->Handle());
  }
  // The screen with text, then the same screen with the captions cleared.
  std::pair<Capture, Capture> WithAndWithoutText(const std::string& reply) {
    Reply(reply);
    Capture with = Shot();
    window_->ClearCaptions();
    return {std::move(with), Shot()};
  }

  // Where a label's text may lie: the unit name within its label; the scores, large enough to reach
  // the logo, move down from their label's top (never up) to keep clear of it, so anywhere below.
  RECT LabelBand(screen::ScoreLabel label) const {
    const screen::LabelBox box = window_->Shown().Box(label);
    const int bottom =
        label == screen::ScoreLabel::kUnitName ? box.top + box.height : window_->Shown().ScreenHeight();
    return {0, box.top, window_->Shown().ScreenWidth(), bottom};
  }

  wine_test::TempFolder folder_;
  std::unique_ptr<settings::ProfileFile> settings_;
  std::unique_ptr<win::ScoreWindow> window_;
};

TEST_F(ScoreWindowTest, IsABorderlessToolWindowAboveAllCoveringThePrimaryScreen) {
  Make();
  HWND window = window_->Handle();
  EXPECT_FALSE(window_->WindowVisible());
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  const LONG_PTR ex_style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME));
  EXPECT_TRUE(ex_style & WS_EX_TOPMOST);
  EXPECT_TRUE(ex_style & WS_EX_TOOLWINDOW) << "no taskbar button, no Alt+Tab entry";
  RECT bounds{};
  GetWindowRect(window, &bounds);
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.top, 0);
  EXPECT_EQ(bounds.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(bounds.bottom, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(window_->Shown().ScreenWidth(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_TRUE(window_->PictureProblems().Refused().empty());
}

struct ViewCase {
  const char* name;
  std::string reply;
  Family family;
};

class ScoreWindowViewTest : public ScoreWindowTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ScoreWindowViewTest, AReplyShowsTheWindowOverItsBackground) {
  Make();
  Reply(GetParam().reply);
  EXPECT_TRUE(window_->WindowVisible());
  const score_test::Colour corners = score_test::Corners(Shot());
  EXPECT_TRUE(score_test::IsOfFamily(corners, GetParam().family))
      << corners.red << ", " << corners.green << ", " << corners.blue;
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ScoreWindowViewTest,
    ::testing::Values(ViewCase{"UnitAndScore", bytes::ResultReply('1', "Team A,95"), Family::kBlue},
                      ViewCase{"ScoreAlone", bytes::ResultReply('1', "-1,95"), Family::kGreen},
                      ViewCase{"Splash", bytes::SplashReply('1'), Family::kRed},
                      ViewCase{"OneField", bytes::ResultReply('1', "95"), Family::kRed}),
    [](const ::testing::TestParamInfo<ViewCase>& param) { return std::string(param.param.name); });

TEST_F(ScoreWindowTest, TheViewsFollowEachOtherOnOneWindow) {
  Make();
  for (const auto& [reply, family] : {std::pair{bytes::ResultReply('1', "Team A,95"), Family::kBlue},
                                      std::pair{bytes::SplashReply('1'), Family::kRed},
                                      std::pair{bytes::ResultReply('1', "-1,95"), Family::kGreen},
                                      std::pair{bytes::ResultReply('1', "Team B,80"), Family::kBlue}}) {
    Reply(reply);
    EXPECT_TRUE(score_test::IsOfFamily(score_test::Corners(Shot()), family));
  }
}

// The middle of the ink lies near the middle of the screen, within a few percent.
void ExpectCentred(const Ink& ink, int screen_width) {
  const int middle = (ink.bounds.left + ink.bounds.right) / 2;
  EXPECT_NEAR(middle, screen_width / 2, screen_width / 25);
}

TEST_F(ScoreWindowTest, TheUnitNameAndTheScoreLieInTheirLabelsCentred) {
  Make();
  const auto [with, without] =
      WithAndWithoutText(bytes::ResultReply('1', "\xB5\xA5\xCE\xBB A,95"));  // 单位 A
  const int width = window_->Shown().ScreenWidth();
  const Ink unit = score_test::InkBetween(with, without, LabelBand(screen::ScoreLabel::kUnitName));
  const Ink score = score_test::InkBetween(with, without, LabelBand(screen::ScoreLabel::kScore));
  const Ink all = score_test::InkBetween(with, without, RECT{0, 0, with.width, with.height});
  ASSERT_GT(unit.count, 50);
  ASSERT_GT(score.count, 200);
  EXPECT_EQ(all.count, unit.count + score.count) << "no ink outside the two labels";
  ExpectCentred(unit, width);
  ExpectCentred(score, width);
  // The score is drawn far larger than the name.
  EXPECT_GT(score.bounds.bottom - score.bounds.top, 2 * (unit.bounds.bottom - unit.bounds.top));
  EXPECT_LT(unit.average.red + unit.average.green + unit.average.blue, 200) << "black type by default";
}

TEST_F(ScoreWindowTest, TheLoneScoreLiesInItsLabelCentred) {
  Make();
  const auto [with, without] = WithAndWithoutText(bytes::ResultReply('1', "-1,100"));
  const Ink lone = score_test::InkBetween(with, without, LabelBand(screen::ScoreLabel::kScoreAlone));
  const Ink all = score_test::InkBetween(with, without, RECT{0, 0, with.width, with.height});
  ASSERT_GT(lone.count, 200);
  EXPECT_EQ(all.count, lone.count);
  ExpectCentred(lone, window_->Shown().ScreenWidth());
}

TEST_F(ScoreWindowTest, ANameTooWideForTheScreenShowsWholeWithinItsMargins) {
  Make();
  std::string name;
  for (int i = 0; i < 12; ++i) name += "\xD6\xD0\xB9\xFA\xBF\xC6\xD1\xA7\xD4\xBA";  // 中国科学院
  const auto [with, without] = WithAndWithoutText(bytes::ResultReply('1', name + ",95"));
  const int width = window_->Shown().ScreenWidth();
  const Ink unit = score_test::InkBetween(with, without, LabelBand(screen::ScoreLabel::kUnitName));
  ASSERT_GT(unit.count, 100);
  const int margin = (width + 99) / 100;
  EXPECT_GE(unit.bounds.left, margin - 3) << "not cut at the left edge";
  EXPECT_LE(unit.bounds.right, width - margin + 3) << "not cut at the right edge";
  EXPECT_GT(unit.bounds.right - unit.bounds.left, width * 3 / 4) << "as large as fits";
}

// In the unit name, which is drawn at one size whatever its length: the scores may shrink or move
// to keep clear of the logo, and ink counts would then tell nothing.
TEST_F(ScoreWindowTest, AnAmpersandIsDrawnAsItStands) {
  Make();
  const RECT band = LabelBand(screen::ScoreLabel::kUnitName);
  const auto [one_with, one_without] = WithAndWithoutText(bytes::ResultReply('1', "&,1"));
  const auto [four_with, four_without] = WithAndWithoutText(bytes::ResultReply('1', "&&&&,1"));
  const Ink one = score_test::InkBetween(one_with, one_without, band);
  const Ink four = score_test::InkBetween(four_with, four_without, band);
  ASSERT_GT(one.count, 50) << "a lone & is no prefix that hides itself";
  EXPECT_GT(four.count, 3 * one.count) << "&& is two ampersands, not one";
}

struct ColourCase {
  const char* name;
  const char* unit_text;   // nullptr: no key
  const char* score_text;  // nullptr: no key
  colour::Colour unit;
  colour::Colour score;
};

class ScoreWindowColourTest : public ScoreWindowTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ScoreWindowColourTest, TheLabelColoursComeFromTheSettingsFile) {
  const ColourCase& c = GetParam();
  std::string ini = "[\xC9\xE8\xD6\xC3]\r\n";  // 设置
  if (c.unit_text)
    ini += std::string("\xB5\xA5\xCE\xBB\xD7\xD6\xCC\xE5\xD1\xD5\xC9\xAB=") + c.unit_text + "\r\n";
  if (c.score_text)
    ini += std::string("\xB7\xD6\xCA\xFD\xD7\xD6\xCC\xE5\xD1\xD5\xC9\xAB=") + c.score_text + "\r\n";
  Put(L"settings.ini", ini);
  Make();
  EXPECT_EQ(window_->UnitColour(), c.unit);
  EXPECT_EQ(window_->ScoreColour(), c.score);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ScoreWindowColourTest,
    ::testing::Values(ColourCase{"NoKeys", nullptr, nullptr, colour::clBlack, colour::clBlack},
                      ColourCase{"RedAndBlue", "clred", "clBlue", 0x0000FF, 0xFF0000},
                      ColourCase{"Numbers", "$0000ff", "0xFF", 0x0000FF, 0x0000FF},
                      ColourCase{"BadUnitStopsTheReading", "#FF0000", "clBlue", colour::clBlack,
                                 colour::clWindowText},
                      ColourCase{"BadScore", "clRed", "red", 0x0000FF, colour::clWindowText}),
    [](const ::testing::TestParamInfo<ColourCase>& param) { return std::string(param.param.name); });

// With the unit colour red, the lone score starts red too; the colour dialog's choice then gives
// it the score colour.
TEST_F(ScoreWindowTest, TheLoneScoreStartsInTheUnitColourAndTakesTheChosenScoreColour) {
  Put(L"settings.ini",
      "[\xC9\xE8\xD6\xC3]\r\n\xB5\xA5\xCE\xBB\xD7\xD6\xCC\xE5\xD1\xD5\xC9\xAB=clRed\r\n"
      "\xB7\xD6\xCA\xFD\xD7\xD6\xCC\xE5\xD1\xD5\xC9\xAB=clBlue\r\n");
  Make();
  const RECT band = LabelBand(screen::ScoreLabel::kScoreAlone);
  auto [red_with, red_without] = WithAndWithoutText(bytes::ResultReply('1', "-1,88"));
  const Ink red = score_test::InkBetween(red_with, red_without, band);
  ASSERT_GT(red.count, 200);
  EXPECT_GT(red.average.red, 2 * red.average.blue);
  EXPECT_GT(red.average.red, 2 * red.average.green);

  window_->SetColours(0x000000, 0xFF0000);  // black, blue
  auto [blue_with, blue_without] = WithAndWithoutText(bytes::ResultReply('1', "-1,88"));
  const Ink blue = score_test::InkBetween(blue_with, blue_without, band);
  ASSERT_GT(blue.count, 200);
  EXPECT_GT(blue.average.blue, 2 * blue.average.red);
}

TEST_F(ScoreWindowTest, PictureFilesBesideTheProgramReplaceTheBuiltInOnes) {
  // The score picture made red and the splash green: the built-in pictures' bytes swapped about.
  Put(L"分值.jpg", std::string(pictures::BuiltInBytes(pictures::BuiltInPicture::kSplash)));
  Put(L"竞赛.jpg", std::string(pictures::BuiltInBytes(pictures::BuiltInPicture::kScore)));
  Make();
  EXPECT_TRUE(window_->PictureProblems().Refused().empty());
  Reply(bytes::SplashReply('1'));
  EXPECT_TRUE(score_test::IsOfFamily(score_test::Corners(Shot()), Family::kGreen));
  Reply(bytes::ResultReply('1', "Team A,95"));
  EXPECT_TRUE(score_test::IsOfFamily(score_test::Corners(Shot()), Family::kRed));
  Reply(bytes::ResultReply('1', "-1,95"));
  EXPECT_TRUE(score_test::IsOfFamily(score_test::Corners(Shot()), Family::kRed));
}

// Each picture file stands alone: a bad score picture keeps the built-in one, the good splash file
// beside it is still used, and the refusal names the file and why.
TEST_F(ScoreWindowTest, ABadPictureFileKeepsOnlyItsOwnPictureBuiltIn) {
  const std::vector<pictures::test::BadPictureFile> cases = pictures::test::BadPictureFiles(
      std::string(pictures::BuiltInBytes(pictures::BuiltInPicture::kSplash)));
  ASSERT_FALSE(cases.empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window_.reset();
    std::filesystem::remove_all(folder_.path() / L"分值.jpg");
    if (c.bytes.empty())
      std::filesystem::create_directory(folder_.path() / L"分值.jpg");
    else
      Put(L"分值.jpg", c.bytes);
    Put(L"竞赛.jpg", std::string(pictures::BuiltInBytes(pictures::BuiltInPicture::kScore)));
    Make();
    const std::vector<screen::RefusedPicture>& refused = window_->PictureProblems().Refused();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].name, "\xE5\x88\x86\xE5\x80\xBC.jpg");
    EXPECT_EQ(refused[0].fault, c.fault);
    Reply(bytes::SplashReply('1'));
    EXPECT_TRUE(score_test::IsOfFamily(score_test::Corners(Shot()), Family::kGreen)) << "the splash file is read";
    Reply(bytes::ResultReply('1', "Team A,95"));
    EXPECT_TRUE(score_test::IsOfFamily(score_test::Corners(Shot()), Family::kBlue))
        << "the built-in score picture stays";
  }
}

// The logo file, an opaque red picture twice as wide as high, lies centred, half the screen wide.
TEST_F(ScoreWindowTest, ALogoFileReplacesTheLogoInItsOwnProportions) {
  Put(L"标志.png", kRedPng);
  Make();
  Reply(bytes::ResultReply('1', "Team A,95"));
  const Capture shot = Shot();
  const int width = shot.width;
  const int height = shot.height;
  const auto red = [&](int x, int y) {
    const score_test::Colour c = score_test::ColourOf(shot.At(x, y));
    return c.red > 200 && c.green < 60 && c.blue < 60;
  };
  EXPECT_TRUE(red(width / 2, height / 2));
  EXPECT_TRUE(red(width / 4 + 3, height / 2 - width / 8 + 3));
  EXPECT_TRUE(red(3 * width / 4 - 4, height / 2 + width / 8 - 4));
  EXPECT_FALSE(red(width / 4 - 4, height / 2));
  EXPECT_FALSE(red(width / 2, height / 2 - width / 8 - 4));
}

TEST_F(ScoreWindowTest, TheLogoFollowsALeftButtonDragAndStaysOnTheScreen) {
  Put(L"标志.png", kRedPng);
  Make();
  Reply(bytes::ResultReply('1', "Team A,95"));
  HWND window = window_->Handle();
  const int width = window_->Shown().ScreenWidth();
  const int height = window_->Shown().ScreenHeight();
  const auto at = [](int x, int y) { return static_cast<LPARAM>(MAKELPARAM(x, y)); };
  const auto red = [](const Capture& shot, int x, int y) {
    const score_test::Colour c = score_test::ColourOf(shot.At(x, y));
    return c.red > 200 && c.green < 60 && c.blue < 60;
  };

  // The right button moves nothing.
  SendMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, at(width / 2, height / 2));
  SendMessageW(window, WM_MOUSEMOVE, MK_RBUTTON, at(width / 2 - 100, height / 2 - 100));
  SendMessageW(window, WM_RBUTTONUP, 0, at(width / 2 - 100, height / 2 - 100));
  EXPECT_TRUE(red(Shot(), width / 2, height / 2));

  // Far beyond the top left corner: the logo stops there.
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at(width / 2, height / 2));
  SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, at(width / 2 - 5000, height / 2 - 5000));
  SendMessageW(window, WM_LBUTTONUP, 0, at(0, 0));
  Capture shot = Shot();
  EXPECT_TRUE(red(shot, 2, 2));
  EXPECT_TRUE(red(shot, width / 2 - 3, width / 4 - 3));
  EXPECT_FALSE(red(shot, width / 2 + 3, 2));

  // Then by a little, and beyond the bottom right corner.
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at(10, 10));
  SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, at(30, 20));
  shot = Shot();
  EXPECT_TRUE(red(shot, 22, 12));
  EXPECT_FALSE(red(shot, 18, 8));
  SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, at(30 + width, 20 + height));
  SendMessageW(window, WM_LBUTTONUP, 0, at(0, 0));
  shot = Shot();
  EXPECT_TRUE(red(shot, width - 3, height - 3));
  EXPECT_TRUE(red(shot, width / 2 + 3, height - width / 4 + 3));
  EXPECT_FALSE(red(shot, width / 2 - 3, height - 3));
}

// The paints that follow replies repaint only what changed; what they leave on the screen is the
// whole screen as the window would paint it now: no old text left behind, nothing missing.
TEST_F(ScoreWindowTest, TheScreenShowsWhatTheWindowPaints) {
  Make();
  std::string long_name;
  for (int i = 0; i < 8; ++i) long_name += "\xD6\xD0\xB9\xFA\xBF\xC6\xD1\xA7\xD4\xBA";  // 中国科学院
  for (const std::string& reply :
       {bytes::ResultReply('1', long_name + ",100"), bytes::ResultReply('1', "A,100"),
        bytes::ResultReply('1', "A,7"), bytes::ResultReply('1', "-1,88"), bytes::ResultReply('1', "-1,1"),
        bytes::ResultReply('1', "B,99")}) {
    Reply(reply);
    RedrawWindow(window_->Handle(), nullptr, nullptr, RDW_UPDATENOW);
    const Capture on_screen = score_test::CaptureScreen(window_->Handle());
    const Capture painted = Shot();
    ASSERT_EQ(on_screen.width, painted.width);
    EXPECT_LT(score_test::DifferingPixels(on_screen, painted), painted.width * painted.height / 500);
  }
  EXPECT_TRUE(score_test::IsOfFamily(score_test::Corners(score_test::CaptureScreen(window_->Handle())),
                                     Family::kBlue));
}

// The server's preview reads the same way: past a bad file, the splash and the logo files still
// replace the built-in ones.
TEST_F(ScoreWindowTest, PicturesReadPastABadFileForAPreviewToo) {
  Put(L"分值.jpg", "no picture");
  Put(L"竞赛.jpg", std::string(pictures::BuiltInBytes(pictures::BuiltInPicture::kScore)));
  Put(L"标志.png", kRedPng);
  Make();  // and with it COM, which decodes the pictures
  win::ScreenLayers pictures;
  win::LoadBuiltInPictures(pictures, 1024, 768);
  const screen::PictureReport report = win::ReadPictureFiles(pictures, folder_.path().wstring() + L"\\", 1024, 768);
  EXPECT_TRUE(report.LogoReplaced());
  ASSERT_EQ(report.Refused().size(), 1u);
  EXPECT_EQ(report.Refused()[0].fault, pictures::PictureFault::kNotJpeg);
  EXPECT_EQ(pictures.Logo().width, 2);

  screen::ScreenState state(1024, 768);
  screen::HandleReply(state, bytes::SplashReply('1'));
  const win::DibPicture splash = win::DrawScreen(state, pictures, win::LabelColours{});
  screen::HandleReply(state, bytes::ResultReply('1', "Team A,95"));
  const win::DibPicture results = win::DrawScreen(state, pictures, win::LabelColours{});
  const auto corner = [](const win::DibPicture& picture) {
    Capture shot{picture.Width(), picture.Height(), {}};
    for (int i = 0; i < picture.Width() * picture.Height(); ++i)
      shot.pixels.push_back(picture.Pixels()[i] & 0xFFFFFF);
    return score_test::Corners(shot);
  };
  EXPECT_TRUE(score_test::IsOfFamily(corner(splash), Family::kGreen)) << "the splash file is read";
  EXPECT_TRUE(score_test::IsOfFamily(corner(results), Family::kBlue)) << "the built-in score picture stays";
}

// A whole screen drawn as a picture (as the server's preview draws each screen) is what the window
// shows for the same replies.
TEST_F(ScoreWindowTest, AScreenDrawnAsAPictureIsWhatTheWindowPaints) {
  Make();
  const int width = window_->Shown().ScreenWidth();
  const int height = window_->Shown().ScreenHeight();
  win::ScreenLayers pictures;
  win::LoadBuiltInPictures(pictures, width, height);
  screen::ScreenState state(width, height);
  const struct {
    const char* shows;
    std::string reply;
  } cases[] = {{"splash", bytes::SplashReply('1')},
               {"unit and score", bytes::ResultReply('1', "Red team,95")},
               {"score alone", bytes::ResultReply('1', "-1,88")}};
  for (const auto& [shows, reply] : cases) {
    Reply(reply);
    screen::HandleReply(state, reply);
    const Capture painted = Shot();
    const win::DibPicture drawn = win::DrawScreen(state, pictures, win::LabelColours{});
    ASSERT_EQ(drawn.Width(), painted.width);
    ASSERT_EQ(drawn.Height(), painted.height);
    Capture picture{drawn.Width(), drawn.Height(), {}};
    for (int i = 0; i < drawn.Width() * drawn.Height(); ++i)
      picture.pixels.push_back(drawn.Pixels()[i] & 0xFFFFFF);
    EXPECT_LT(score_test::DifferingPixels(picture, painted), painted.width * painted.height / 500) << shows;
  }
}

TEST_F(ScoreWindowTest, ACloseRequestOnlyHidesTheWindow) {
  Make();
  Reply(bytes::SplashReply('1'));
  ASSERT_TRUE(window_->WindowVisible());
  SendMessageW(window_->Handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(window_->Handle()));
  EXPECT_FALSE(window_->WindowVisible());
  EXPECT_FALSE(window_->Shown().WindowVisible()) << "the next reply shows it again";
  Reply(bytes::SplashReply('1'));
  EXPECT_TRUE(window_->WindowVisible());
}

}  // namespace
