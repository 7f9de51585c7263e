// The preview from seat lists and result files: what each seat's screen shows now and after the
// results hotkey, its connection, and the warnings about its line; a file edited while watched.
#include "preview_model.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "message_bytes.h"
#include "result_file_watch.h"

namespace server {
namespace {

using namespace std::chrono_literals;
using screen::ScoreLabel;
using screen::ScreenShows;
using W = PreviewWarning;
namespace bytes = testsupport::bytes;

// A stand-in for the font's measure: every byte half as wide as the font is high.
bool WideText(const screen::LabelState& label, int screen_width) {
  // Worked example: 10 bytes at font height 40 measure 10 * 40 / 2 = 200, too wide only for a
  // screen narrower than 200; abs makes the sign of font_height irrelevant.
  return static_cast<int>(label.caption.size()) * std::abs(label.box.font_height) / 2 > screen_width;
}

// The clock's zero point; every time in these tests is an offset from it.
const Clock::time_point kStart{};

// The preview with a result file of `bytes` (nullopt: no file).
std::vector<SeatPreview> Preview(const ServerCore& core, const OnAirLog& on_air,
                                 const std::optional<std::string>& bytes, Clock::time_point now = kStart) {
  // A fresh table for each call, so the preview sees only the bytes passed in; without bytes
  // BuildPreview gets a null table, which stands for no file.
  ResultTable table;
  if (bytes) table.Load(*bytes);
  // The on-air lookup reads the caller's log each time it is asked, so a preview reflects what
  // that log has recorded when it is built.
  return BuildPreview(
      core, [&on_air](ConnectionId id) { return on_air.Of(id); }, bytes ? &table : nullptr, now, WideText);
}

// A core with one connection per seat text, connection ids 10, 11, ...
ServerCore CoreWithSeats(const std::vector<char>& seats) {
  ServerCore core("P:", " S: ");
  // Ids start at 10, so the first seat is connection 10 and the next 11; the on-air test below
  // relies on 11 and 12 being seats 2 and 3.
  ConnectionId id = 10;
  for (char seat : seats) {
    core.Connected(id, kStart);
    core.Received(id, bytes::Register(seat), kStart);
    ++id;
  }
  return core;
}

// What one seat's row should show next: the kind of screen, the caption of the label that kind
// uses, and the warnings in order.
struct SeatExpectation {
  ScreenShows next;
  std::string caption;  // the unit name, or the lone score
  std::vector<SeatWarning> warnings;
};

// Seats register in the listed order and the preview is expected in that same order, one
// SeatExpectation per seat.
struct PreviewCase {
  const char* name;
  std::vector<char> seats;
  std::optional<std::string> file;
  ResultTextChoice choice;
  std::vector<SeatExpectation> expected;
};

// The second line ends in \r\n, so the ScoreOnly case on seat 2 also checks that the carriage
// return stays out of the score "88".
const std::string kThreeLines = "Red\tRed team\t95\nBlue\tBlue team\t88\r\nGold\tGold team\t77\n";

// Warnings carry a line number, with 0 where no line applies, as for a missing file. A trailing
// extra newline makes an empty fourth line, which warns of too few fields instead of being beyond
// the last line. When a line has both faults, the field warning comes before the GBK one.
const PreviewCase kCases[] = {
    {"every line in order",
     {'1', '2', '3'},
     kThreeLines,
     ResultTextChoice::SecondName,
     {{ScreenShows::kUnitAndScore, "Red team", {}},
      {ScreenShows::kUnitAndScore, "Blue team", {}},
      {ScreenShows::kUnitAndScore, "Gold team", {}}}},
    {"seats in their registration order",
     {'3', '1'},
     kThreeLines,
     ResultTextChoice::UnitName,
     {{ScreenShows::kUnitAndScore, "Gold", {}}, {ScreenShows::kUnitAndScore, "Red", {}}}},
    {"score alone", {'2'}, kThreeLines, ResultTextChoice::ScoreOnly, {{ScreenShows::kScoreAlone, "88", {}}}},
    {"a line with two fields",
     {'1', '2'},
     "Red\tRed team\t95\nBlue\t\t88\n",
     ResultTextChoice::SecondName,
     {{ScreenShows::kUnitAndScore, "Red team", {}},
      {ScreenShows::kSplash, "", {{W::kFewerThanThreeFields, 2}}}}},
    {"a seat beyond the last line",
     {'1', '5'},
     kThreeLines,
     ResultTextChoice::SecondName,
     {{ScreenShows::kUnitAndScore, "Red team", {}}, {ScreenShows::kSplash, "", {{W::kBeyondLastLine, 5}}}}},
    {"an empty line before the end is a line without fields",
     {'4'},
     kThreeLines + "\n",
     ResultTextChoice::SecondName,
     {{ScreenShows::kSplash, "", {{W::kFewerThanThreeFields, 4}}}}},
    {"no file",
     {'1', '2'},
     std::nullopt,
     ResultTextChoice::SecondName,
     {{ScreenShows::kSplash, "", {{W::kNoResultFile, 0}}},
      {ScreenShows::kSplash, "", {{W::kNoResultFile, 0}}}}},
    {"a name too wide for the screen",
     {'1'},
     "Red\tThe red team of the northern district\t95\n",
     ResultTextChoice::SecondName,
     {{ScreenShows::kUnitAndScore, "The red team of the northern district", {{W::kTextShrinks, 1}}}}},
    {"only the chosen name counts for width",
     {'1'},
     "The red team of the northern district\tRed\t95\n",
     ResultTextChoice::SecondName,
     {{ScreenShows::kUnitAndScore, "Red", {}}}},
    {"a score too wide",
     {'1'},
     "Red\tRed\t1234567890\n",
     ResultTextChoice::ScoreOnly,
     {{ScreenShows::kScoreAlone, "1234567890", {{W::kTextShrinks, 1}}}}},
    {"bytes that are no GBK",
     {'1', '2'},
     "Red\tR\xFF\t95\nBlue\t\xB1\xB1\xBE\xA9\t88\n",
     ResultTextChoice::SecondName,
     {{ScreenShows::kUnitAndScore, "R\xFF", {{W::kNotGbk, 1}}},
      {ScreenShows::kUnitAndScore, "\xB1\xB1\xBE\xA9", {}}}},
    {"a lead byte cut off at the end of the line",
     {'1'},
     "Red\tRed\t95\xB1\n",
     ResultTextChoice::SecondName,
     {{ScreenShows::kUnitAndScore, "Red", {{W::kNotGbk, 1}}}}},
    {"two faults on one line",
     {'1'},
     "Red\xFF\t95\n",
     ResultTextChoice::SecondName,
     {{ScreenShows::kSplash, "", {{W::kFewerThanThreeFields, 1}, {W::kNotGbk, 1}}}}},
};

// Runs NextPicturesAndWarnings once for each entry of kCases.
class PreviewTableTest : public testing::TestWithParam<PreviewCase> {};

// Each case expects a next picture for every seat, a splash included, and no on-air screen, since
// the OnAirLog passed in has recorded nothing.
TEST_P(PreviewTableTest, NextPicturesAndWarnings) {
  const PreviewCase& c = GetParam();
  ServerCore core = CoreWithSeats(c.seats);
  core.ChoiceChanged(c.choice);
  const std::vector<SeatPreview> preview = Preview(core, OnAirLog(), c.file);
  ASSERT_EQ(preview.size(), c.expected.size());
  for (std::size_t i = 0; i < preview.size(); ++i) {
    const SeatPreview& seat = preview[i];
    const SeatExpectation& want = c.expected[i];
    EXPECT_EQ(seat.seat_text, std::string(1, c.seats[i])) << "seat " << i;
    ASSERT_TRUE(seat.next.has_value()) << "seat " << i;
    EXPECT_EQ(seat.next->Shows(), want.next) << "seat " << i;
    // A lone score sits on the kScoreAlone label; for any other screen the unit name label is
    // checked, and a splash is expected to leave it empty.
    const ScoreLabel label =
        want.next == ScreenShows::kScoreAlone ? ScoreLabel::kScoreAlone : ScoreLabel::kUnitName;
    EXPECT_EQ(seat.next->Label(label).caption, want.caption) << "seat " << i;
    EXPECT_EQ(seat.warnings, want.warnings) << "seat " << i;
    EXPECT_FALSE(seat.on_air.has_value()) << "nothing was sent";
  }
}

// Test names may hold only letters, digits and underscores, so every other byte of the case name
// becomes '_'.
INSTANTIATE_TEST_SUITE_P(Files, PreviewTableTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PreviewCase>& param_info) {
                           std::string name = param_info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// On-air screens come only from what the log recorded, while next is built from the file passed to
// Preview, so the two can differ for a seat.
TEST(PreviewOnAirTest, FollowsWhatTheHotkeysSent) {
  ServerCore core = CoreWithSeats({'1', '2', '3'});
  OnAirLog on_air;
  const auto shows = [&] {
    std::vector<std::optional<ScreenShows>> out;
    for (const SeatPreview& seat : Preview(core, on_air, kThreeLines))
      out.push_back(seat.on_air ? std::optional(seat.on_air->Shows()) : std::nullopt);
    return out;
  };
  // No hotkey has been pressed, so no reply has been recorded and every seat's on-air entry is
  // empty.
  EXPECT_EQ(shows(), (std::vector<std::optional<ScreenShows>>{std::nullopt, std::nullopt, std::nullopt}));

  on_air.Record(core.HotKey(DisplayMode::Splash, std::nullopt));
  EXPECT_EQ(shows(), (std::vector<std::optional<ScreenShows>>{ScreenShows::kSplash, ScreenShows::kSplash,
                                                              ScreenShows::kSplash}));

  // The file says two lines when the hotkey is pressed; the third seat gets the empty reply.
  on_air.Record(core.HotKey(DisplayMode::Results, std::string("A\tA1\t1\nB\tB1\t2\n")));
  const std::vector<SeatPreview> preview = Preview(core, on_air, kThreeLines);
  EXPECT_EQ(preview[1].on_air->Shows(), ScreenShows::kUnitAndScore);
  EXPECT_EQ(preview[1].on_air->Label(ScoreLabel::kUnitName).caption, "B1");
  EXPECT_EQ(preview[2].on_air->Shows(), ScreenShows::kSplash);
  // Next is the file as it stands now, which has the third line.
  EXPECT_EQ(preview[2].next->Shows(), ScreenShows::kUnitAndScore);

  // A poll answered and a roster sent change nothing; a connection closed forgets its screen.
  on_air.Record(core.Received(11, bytes::Poll('2'), kStart));
  EXPECT_EQ(Preview(core, on_air, kThreeLines)[1].on_air->Label(ScoreLabel::kUnitName).caption, "B1");
  // Failing connection 12, seat 3, drops only its screen; connection 11 keeps the one it had.
  on_air.Record(core.Failed(12));
  EXPECT_EQ(on_air.Of(12), nullptr);
  EXPECT_NE(on_air.Of(11), nullptr);
}

// Connection 10 polled at 1 s and 2 s and the preview is taken at 5 s, so its age is 5 - 2 = 3 s
// from the latest poll; connection 11 never polled and gets nullopt, not the time since it
// registered.
TEST(PreviewConnectionTest, TimeSinceTheLastPoll) {
  ServerCore core = CoreWithSeats({'1', '2'});
  core.Received(10, bytes::Poll('1'), kStart + 1s);
  core.Received(10, bytes::Poll('1'), kStart + 2s);
  const std::vector<SeatPreview> preview = Preview(core, OnAirLog(), kThreeLines, kStart + 5s);
  EXPECT_TRUE(preview[0].connected);
  EXPECT_EQ(preview[0].since_last_poll, Clock::duration(3s));
  EXPECT_TRUE(preview[1].connected);
  EXPECT_EQ(preview[1].since_last_poll, std::nullopt);
}

// Each test gets its own temporary folder, named from the steady clock's count, and TearDown
// removes it with everything inside.
class ResultFileWatchTest : public testing::Test {
 protected:
  // A folder of the test's own, in the system's folder for temporary files.
  void SetUp() override {
    const auto unique = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("preview-watch." + std::to_string(unique));
    // create_directory returns false for a folder that already exists, so a clash of names stops
    // the test instead of reusing files left behind.
    ASSERT_TRUE(std::filesystem::create_directory(dir));
    dir_ = dir.string();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Binary mode writes the bytes unchanged and trunc replaces whatever the file held before.
  void Write(const std::string& text) { std::ofstream(path(), std::ios::binary | std::ios::trunc) << text; }
  std::string path() const { return dir_ + "/scoreboard-result1.txt"; }
  // Seat 2's row is index 1, because seats '1' and '2' register in that order; with no file the
  // preview gets nullopt.
  std::vector<SeatWarning> WarningsOfSeat2() {
    return Preview(core_, OnAirLog(), watch_.file() ? std::optional(watch_.file()->gbk) : std::nullopt)[1].warnings;
  }

  std::string dir_;
  ServerCore core_ = CoreWithSeats({'1', '2'});
  ResultFileWatch watch_;
};

TEST_F(ResultFileWatchTest, AFileEditedWhileThePreviewIsOpen) {
  // Even with nothing on disk, the first look counts as a change.
  EXPECT_TRUE(watch_.Refresh(path()));
  EXPECT_EQ(WarningsOfSeat2(), (std::vector<SeatWarning>{{W::kNoResultFile, 0}}));

  Write(kThreeLines);
  EXPECT_TRUE(watch_.Refresh(path()));
  EXPECT_EQ(WarningsOfSeat2(), std::vector<SeatWarning>{});
  EXPECT_FALSE(watch_.Refresh(path())) << "nothing changed";

  // The operator deletes a field of line 2.
  Write("Red\tRed team\t95\nBlue\t88\n");
  EXPECT_TRUE(watch_.Refresh(path()));
  EXPECT_EQ(WarningsOfSeat2(), (std::vector<SeatWarning>{{W::kFewerThanThreeFields, 2}}));

  // The same length written over it, as an editor saving in place does.
  Write("Red\tRed team\t95\nB\tB\t88\n");
  // Same length, and the write time is pushed a day back, so the watch must catch a change that
  // shows neither as a new size nor as a later time.
  std::filesystem::last_write_time(path(), std::filesystem::last_write_time(path()) - std::chrono::hours(24));
  EXPECT_TRUE(watch_.Refresh(path()));
  EXPECT_EQ(WarningsOfSeat2(), std::vector<SeatWarning>{});

  // Replaced by another file under the same name, then gone.
  const std::string other = dir_ + "/new.txt";
  std::ofstream(other, std::ios::binary) << "Red\tRed team\t95\n";
  // Renaming over the path puts a one-line file under the same name, so seat 2 is now beyond the
  // last line.
  std::filesystem::rename(other, path());
  EXPECT_TRUE(watch_.Refresh(path()));
  EXPECT_EQ(WarningsOfSeat2(), (std::vector<SeatWarning>{{W::kBeyondLastLine, 2}}));
  std::filesystem::remove(path());
  // Deleting the file counts as a change too and brings back the no-file warning.
  EXPECT_TRUE(watch_.Refresh(path()));
  EXPECT_EQ(WarningsOfSeat2(), (std::vector<SeatWarning>{{W::kNoResultFile, 0}}));
}

// Choosing another path counts as a change at once, and with nothing at the new path the watch
// holds no file.
TEST_F(ResultFileWatchTest, AnotherFileChosenIsReadAtOnce) {
  Write(kThreeLines);
  EXPECT_TRUE(watch_.Refresh(path()));
  EXPECT_TRUE(watch_.Refresh(dir_ + "/scoreboard-result2.txt"));
  EXPECT_EQ(watch_.file(), std::nullopt);
}

}  // namespace
}  // namespace server
