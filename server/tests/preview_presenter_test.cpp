// The preview's rows in words and its tile flags, on a scripted clock and a scripted result file:
// poll ages, warning sentences, when the file is loaded again, and which tiles are drawn again.
#include "preview_presenter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "message_bytes.h"
#include "on_air.h"

namespace server {
namespace {

using namespace std::chrono_literals;
using screen::ScoreLabel;
using screen::ScreenShows;
namespace bytes = testsupport::bytes;

const Clock::time_point kStart{};
const std::string kThreeLines = "Red\tRed team\t95\nBlue\tBlue team\t88\nGold\tGold team\t77\n";

// The sentences in GBK, as the windows get them.
const std::string kSeat = "\xCF\xD4\xCA\xBE\xC6\xC1 ";                          // 显示屏
const std::string kConnected = "\xD2\xD1\xC1\xAC\xBD\xD3";                      // 已连接
const std::string kPolledJustNow = "\xB8\xD5\xB8\xD5\xC2\xD6\xD1\xAF\xB9\xFD";  // 刚刚轮询过
const std::string kPolledAgo = "\xC9\xCF\xB4\xCE\xC2\xD6\xD1\xAF ";             // 上次轮询
const std::string kSecondsAgo = " \xC3\xEB\xC7\xB0";                            // 秒前
const std::string kNeverPolled = "\xC9\xD0\xCE\xB4\xC2\xD6\xD1\xAF";            // 尚未轮询
const std::string kNothingShownYet = "\xC9\xD0\xCE\xDE\xBB\xAD\xC3\xE6";        // 尚无画面
const std::string kLine = "\xB5\xDA ";                                          // 第
const std::string kToSplash =
    "\xA3\xAC\xBD\xAB\xCF\xD4\xCA\xBE\xBF\xAA\xB3\xA1\xBB\xAD\xC3\xE6";  // ，将显示开场画面
const std::string kNoFile = "\xBD\xE1\xB9\xFB\xCE\xC4\xBC\xFE ";         // 结果文件
const std::string kDoesNotExist =
    " \xB2\xBB\xB4\xE6\xD4\xDA\xA3\xAC\xC8\xC8\xBC\xFC\xBA\xF3\xBD\xAB\xCF\xD4\xCA\xBE\xBF\xAA\xB3\xA1\xBB"
    "\xAD\xC3\xE6";
const std::string kFewerFields =
    " \xD0\xD0\xC9\xD9\xD3\xDA\xC8\xFD\xB8\xF6\xD7\xD6\xB6\xCE" + kToSplash;  // 行少于三个字段
const std::string kNoLine = "\xBD\xE1\xB9\xFB\xCE\xC4\xBC\xFE\xC3\xBB\xD3\xD0\xB5\xDA ";  // 结果文件没有第
const std::string kLineEnd = " \xD0\xD0" + kToSplash;  // 行，将显示开场画面
const std::string kShrinks =
    " \xD0\xD0\xCE\xC4\xD7\xD6\xCC\xAB\xBF\xED\xA3\xAC\xC6\xC1\xC4\xBB\xBD\xAB\xCB\xF5\xD0\xA1\xCF\xD4\xCA"
    "\xBE";
const std::string kNotGbk = " \xD0\xD0\xBA\xAC\xD3\xD0\xB2\xBB\xCA\xC7 GBK \xB5\xC4\xD7\xD6\xBD\xDA";

// A result file that changes when the test says so, and says so only then, as the watch on disk.
class ScriptedFile : public FileWatch {
 public:
  bool Refresh(const std::string& path) override {
    looked_at.push_back(path);
    return std::exchange(changed_, false);
  }
  const std::optional<ResultFileText>& file() const override { return file_; }
  // GBK bytes as they stand, or no file.
  void Write(std::optional<std::string> bytes) {
    file_.reset();
    if (bytes) file_ = ResultFileText{std::move(*bytes)};
    changed_ = true;
  }
  // A file as read with its losses on the way to GBK.
  void Write(ResultFileText file) {
    file_ = std::move(file);
    changed_ = true;
  }
  // Other bytes while the stamp stays: the preview must not notice.
  void WriteUnnoticed(std::string bytes) { file_ = ResultFileText{std::move(bytes)}; }

  std::vector<std::string> looked_at;

 private:
  std::optional<ResultFileText> file_;
  bool changed_ = true;
};

// A core, its on-air log, a scripted file and clock, and the presenter over them.
class PresenterTest : public testing::Test {
 protected:
  // Seats register on connections 10, 11, ... at the start.
  void Seat(char seat) {
    const ConnectionId id = next_id_++;
    core_.Connected(id, kStart);
    core_.Received(id, bytes::Register(seat), kStart);
  }
  const PreviewPage& Refresh() { return presenter_.Refresh(); }

  ServerCore core_{"P:", " S: "};
  OnAirLog on_air_;
  ScriptedFile file_;
  std::string chosen_ = "/srv/show/scoreboard-result1.txt";
  Clock::time_point now_ = kStart;
  int measured_ = 0;  // how often type was measured
  // A stand-in for the font's measure: every byte half as wide as the font is high.
  PreviewPresenter presenter_{
      core_,
      [this](ConnectionId id) { return on_air_.Of(id); },
      [this] { return chosen_; },
      file_,
      [this](const screen::LabelState& label, int screen_width) {
        ++measured_;
        return static_cast<int>(label.caption.size()) * std::abs(label.box.font_height) / 2 > screen_width;
      },
      [this] { return now_; }};
  ConnectionId next_id_ = 10;
};

// A case's name as a test's name: letters and digits, the rest "_".
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& param_info) {
  std::string name = param_info.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

struct PollAgeCase {
  const char* name;
  std::optional<Clock::duration> polled_after;  // since the start; nullopt: never
  Clock::duration now;
  std::string last_line;
};

class PollAgeTest : public PresenterTest, public testing::WithParamInterface<PollAgeCase> {};

TEST_P(PollAgeTest, SeatColumn) {
  const PollAgeCase& c = GetParam();
  Seat('3');
  if (c.polled_after) core_.Received(10, bytes::Poll('3'), kStart + *c.polled_after);
  now_ = kStart + c.now;
  file_.Write(kThreeLines);
  EXPECT_EQ(Refresh().rows.at(0).seat, kSeat + "3\n" + kConnected + "\n" + c.last_line);
}

INSTANTIATE_TEST_SUITE_P(
    Ages, PollAgeTest,
    testing::Values(PollAgeCase{"never", std::nullopt, 5s, kNeverPolled},
                    PollAgeCase{"a moment ago", 2s, 2s + 999ms, kPolledJustNow},
                    PollAgeCase{"one second ago", 2s, 3s, kPolledAgo + "1" + kSecondsAgo},
                    PollAgeCase{"seconds are whole", 1s, 13s + 900ms, kPolledAgo + "12" + kSecondsAgo}),
    CaseName<PollAgeCase>);

struct WarningCase {
  const char* name;
  std::string chosen;
  std::optional<std::string> file;
  char seat;
  std::string sentences;
};

class WarningTextTest : public PresenterTest, public testing::WithParamInterface<WarningCase> {};

TEST_P(WarningTextTest, WarningColumn) {
  const WarningCase& c = GetParam();
  chosen_ = c.chosen;
  file_.Write(c.file);
  Seat(c.seat);
  EXPECT_EQ(Refresh().rows.at(0).warnings, c.sentences);
}

INSTANTIATE_TEST_SUITE_P(
    Sentences, WarningTextTest,
    testing::Values(WarningCase{"none", "/srv/show/scoreboard-result1.txt", kThreeLines, '2', ""},
                    WarningCase{"no file, by its name alone", "/srv/show/scoreboard-result1.txt",
                                std::nullopt, '1', kNoFile + "scoreboard-result1.txt" + kDoesNotExist},
                    WarningCase{"no file in a Windows folder", "C:\\\xC8\xFC\xB3\xA1\\scoreboard-result2.txt",
                                std::nullopt, '1', kNoFile + "scoreboard-result2.txt" + kDoesNotExist},
                    WarningCase{"two fields", "r.txt", "Red\tRed team\t95\nBlue\t88\n", '2',
                                kLine + "2" + kFewerFields},
                    WarningCase{"beyond the last line", "r.txt", kThreeLines, '5', kNoLine + "5" + kLineEnd},
                    WarningCase{"too wide", "r.txt", "Red\tThe red team of the northern district\t95\n", '1',
                                kLine + "1" + kShrinks},
                    WarningCase{"two faults, a line each", "r.txt", "Red\xFF\t95\n", '1',
                                kLine + "1" + kFewerFields + "\n" + kLine + "1" + kNotGbk}),
    CaseName<WarningCase>);

// A line written in UTF-8 with characters GBK lacks: its seat is warned, naming them by number,
// and a seat whose line lost nothing is not.
TEST_F(PresenterTest, CharactersThatGbkLacksAreNamedOnTheirSeatsRow) {
  // "第 " ... " 行有 GBK 没有的字符 " ... "、" ... "，屏幕上将显示为“?”", GBK.
  const std::string lacks = " \xD0\xD0\xD3\xD0 GBK \xC3\xBB\xD3\xD0\xB5\xC4\xD7\xD6\xB7\xFB ";
  const std::string comma = "\xA1\xA2";
  const std::string shows = "\xA3\xAC\xC6\xC1\xC4\xBB\xC9\xCF\xBD\xAB\xCF\xD4\xCA\xBE\xCE\xAA\xA1\xB0?\xA1\xB1";
  file_.Write(ResultFileText{"Red\tRed team\t95\nBlue\tBlue ??\t88\n", ResultFileEncoding::kUtf8,
                             {"\xF0\x9F\x98\x80", "\xC4\x87"},
                             {{2, {"\xC4\x87", "\xF0\x9F\x98\x80"}}}});
  Seat('1');
  Seat('2');
  const PreviewPage& page = Refresh();
  ASSERT_EQ(page.rows.size(), 2u);
  EXPECT_EQ(page.rows[0].warnings, "");
  EXPECT_EQ(page.rows[1].warnings, kLine + "2" + lacks + "U+0107" + comma + "U+1F600" + shows);
}

// Two connections on one seat: each row names itself first and the other second, by address
// where one is known and by connection where not.
TEST_F(PresenterTest, TwoScreensOnOneSeatAreNamedByTheirAddresses) {
  // " 号屏登记了两次：本屏 " and "，另一块屏 " and "连接 ", GBK.
  const std::string twice = "\x20\xba\xc5\xc6\xc1\xb5\xc7\xbc\xc7\xc1\xcb\xc1\xbd\xb4\xce\xa3\xba\xb1\xbe\xc6\xc1\x20";
  const std::string other = "\xa3\xac\xc1\xed\xd2\xbb\xbf\xe9\xc6\xc1\x20";
  const std::string connection = "\xc1\xac\xbd\xd3\x20";
  file_.Write(kThreeLines);
  Seat('2');  // connection 10
  Seat('3');  // 11
  Seat('2');  // 12
  presenter_.SetAddressOf([](ConnectionId id) { return id == 10 ? std::string("192.168.1.21:50001") : std::string(); });
  const PreviewPage& page = Refresh();
  ASSERT_EQ(page.rows.size(), 3u);
  EXPECT_EQ(page.rows[0].warnings, "2" + twice + "192.168.1.21:50001" + other + connection + "12");
  EXPECT_EQ(page.rows[1].warnings, "");
  EXPECT_EQ(page.rows[2].warnings, "2" + twice + connection + "12" + other + "192.168.1.21:50001");
}

std::string NextUnitName(const PreviewRow& row) {
  return row.next.screen ? row.next.screen->Label(ScoreLabel::kUnitName).caption : "(none)";
}

TEST_F(PresenterTest, TheFileIsLoadedAgainOnlyWhenItChanged) {
  Seat('1');
  file_.Write(kThreeLines);
  EXPECT_EQ(NextUnitName(Refresh().rows.at(0)), "Red team");

  file_.WriteUnnoticed("Red\tRose team\t95\n");
  EXPECT_EQ(NextUnitName(Refresh().rows.at(0)), "Red team") << "the table loaded before stays";

  file_.Write("Red\tRose team\t95\n");
  EXPECT_EQ(NextUnitName(Refresh().rows.at(0)), "Rose team");

  // The operator chooses the other file: the watch is asked about it at the next refresh.
  chosen_ = "/srv/show/scoreboard-result2.txt";
  file_.Write(std::nullopt);
  const PreviewRow& row = Refresh().rows.at(0);
  EXPECT_EQ(file_.looked_at.back(), chosen_);
  EXPECT_EQ(row.next.screen->Shows(), ScreenShows::kSplash);
  EXPECT_EQ(row.warnings, kNoFile + "scoreboard-result2.txt" + kDoesNotExist);
}

// Which parts of each row changed, as a short text: 's' seat, 'a' on air, 'n' next, 'w' warnings.
std::vector<std::string> Changes(const PreviewPage& page) {
  std::vector<std::string> out;
  for (const PreviewRow& row : page.rows) {
    std::string changed;
    if (row.seat_changed) changed += 's';
    if (row.on_air.changed) changed += 'a';
    if (row.next.changed) changed += 'n';
    if (row.warnings_changed) changed += 'w';
    out.push_back(changed);
  }
  return out;
}

using Rows = std::vector<std::string>;

TEST_F(PresenterTest, OnlyWhatChangedIsMarked) {
  Seat('1');
  Seat('2');
  core_.Received(10, bytes::Poll('1'), kStart);
  core_.Received(11, bytes::Poll('2'), kStart);
  file_.Write(kThreeLines);

  const PreviewPage& first = Refresh();
  EXPECT_TRUE(first.rows_changed);
  EXPECT_EQ(Changes(first), (Rows{"sanw", "sanw"})) << "new rows are drawn whole";
  EXPECT_EQ(first.rows[0].on_air.screen, nullptr);
  EXPECT_EQ(first.rows[0].on_air.placeholder, kNothingShownYet);
  ASSERT_NE(first.rows[0].next.screen, nullptr);
  EXPECT_EQ(first.rows[0].next.placeholder, "");

  const PreviewPage& again = Refresh();
  EXPECT_FALSE(again.rows_changed);
  EXPECT_EQ(Changes(again), (Rows{"", ""}));
  EXPECT_EQ(NextUnitName(again.rows[1]), "Blue team") << "an unchanged tile still says what it shows";

  // Time passes: only the poll ages read differently.
  now_ += 2s;
  EXPECT_EQ(Changes(Refresh()), (Rows{"s", "s"}));

  // The results hotkey: every screen shows what was next, and nothing else changes.
  on_air_.Record(core_.HotKey(DisplayMode::Results, kThreeLines));
  const PreviewPage& on_air = Refresh();
  EXPECT_EQ(Changes(on_air), (Rows{"a", "a"}));
  ASSERT_NE(on_air.rows[0].on_air.screen, nullptr);
  EXPECT_EQ(*on_air.rows[0].on_air.screen, *on_air.rows[0].next.screen);

  // Line 2 loses a field: seat 2's next picture and warnings change.
  file_.Write("Red\tRed team\t95\nBlue\t88\n");
  EXPECT_EQ(Changes(Refresh()), (Rows{"", "nw"}));

  // Seat 1 leaves: seat 2 moves up into its row, of which every part now differs.
  core_.Closed(10);
  on_air_.Forget(10);
  const PreviewPage& left = Refresh();
  EXPECT_TRUE(left.rows_changed);
  EXPECT_EQ(Changes(left), (Rows{"sanw"}));
  EXPECT_EQ(left.rows[0].seat.substr(0, kSeat.size() + 1), kSeat + "2");

  // A seat comes: its new row is drawn whole, the row above stays.
  Seat('3');
  const PreviewPage& came = Refresh();
  EXPECT_TRUE(came.rows_changed);
  EXPECT_EQ(Changes(came), (Rows{"", "sanw"}));
}

TEST_F(PresenterTest, TypeIsMeasuredOncePerText) {
  Seat('1');
  Seat('2');
  file_.Write(kThreeLines);
  Refresh();
  const int first = measured_;
  EXPECT_GT(first, 0);
  now_ += 3s;
  Refresh();
  Refresh();
  EXPECT_EQ(measured_, first) << "the same texts are not measured again";
  file_.Write("Red\tRose team\t95\nBlue\tBlue team\t88\n");
  Refresh();
  EXPECT_EQ(measured_, first + 1) << "only the new text";
}

TEST(PreviewHeadingsTest, InGbk) {
  const PreviewHeadings& headings = PreviewHeadingTexts();
  EXPECT_EQ(headings.seat, "\xCF\xD4\xCA\xBE\xC6\xC1");                          // 显示屏
  EXPECT_EQ(headings.next, "\xB0\xB4\xBD\xE1\xB9\xFB\xC8\xC8\xBC\xFC\xBA\xF3");  // 按结果热键后
}

}  // namespace
}  // namespace server
