// What a reply makes a screen show, case by case from one screen that showed "Team A,95" and was
// then hidden: captions, backgrounds, whether the screen shows, and where the labels go.
#include "reply_state.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "message_bytes.h"

namespace screen {
namespace {

using testsupport::bytes::Reply;
using testsupport::bytes::Signature;

// Wraps text in a reply with '1' and code 15, as every result case below does. No zero byte is
// added here, while Code and the test at the end add one themselves.
std::string Result(const std::string& text) {
  return Reply('1', 15, text);
}
// A reply whose code carries a single zero byte and no text. It is used for the clearing codes
// and, cut to 17 bytes, for a reply too short to hold a code.
std::string Code(int code) {
  return Reply('1', code, std::string(1, '\0'));
}

// One row: the reply sent to a screen that showed Team A,95 and was then hidden, and what follows
// from it. The two arrays are indexed in the order of kScoreLabels and kBackgrounds, as the test
// loop reads them.
struct ReplyCase {
  const char* name;
  std::string reply;
  std::array<const char*, 3> captions;  // unit name, score, score alone
  std::array<bool, 3> backgrounds;      // unit and score, splash, score alone
  bool shown;
};

// Expected background sets, in the order of the backgrounds field: unit-and-score alone,
// score-alone alone, or unit-and-score with the splash also visible.
constexpr std::array<bool, 3> kUnitAndScore{true, false, false};
constexpr std::array<bool, 3> kScoreAlone{false, false, true};
constexpr std::array<bool, 3> kSplashOverUnitAndScore{true, true, false};
// Captions left by the first reply; cases whose reply must not touch captions expect exactly
// these.
constexpr std::array<const char*, 3> kBefore{"Team A", "95", ""};

class ReplyStateTest : public testing::TestWithParam<ReplyCase> {};

// Every case starts from the same state, so shown tells whether this case's reply made the hidden
// window visible again.
TEST_P(ReplyStateTest, ShowsWhatTheReplySays) {
  const ReplyCase& c = GetParam();
  ScreenState state(1024, 768);
  HandleReply(state, Result("Team A,95"));
  state.SetWindowVisible(false);
  HandleReply(state, c.reply);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(state.Label(kScoreLabels[i]).caption, c.captions[i]) << "label " << i;
    EXPECT_EQ(state.BackgroundVisible(kBackgrounds[i]), c.backgrounds[i]) << "background " << i;
  }
  EXPECT_EQ(state.WindowVisible(), c.shown);
}

// A first field of -1, blanks trimmed, shows the score alone. Splash and empty codes clear all
// captions. Texts that split into fewer than two usable fields keep kBefore but show the splash.
// Unreadable replies change nothing, so the window stays hidden.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyStateTest,
    testing::Values(
        ReplyCase{"UnitAndScore", Result("Team B,96"), {"Team B", "96", ""}, kUnitAndScore, true},
        ReplyCase{"ShownAsReceived", Result(" A&B ,  7 "), {" A&B ", "  7 ", ""}, kUnitAndScore, true},
        ReplyCase{"EmptyFieldsDrop", Result("Team C,,97"), {"Team C", "97", ""}, kUnitAndScore, true},
        ReplyCase{"QuotesHoldCommas", Result("'A,B',95"), {"'A,B'", "95", ""}, kUnitAndScore, true},
        ReplyCase{"EndsAtTheFirstZeroByte", Result(std::string("A,12\0" "34", 7)), {"A", "12", ""},
                  kUnitAndScore, true},
        ReplyCase{"ScoreAlone", Result("-1,88"), {"", "", "88"}, kScoreAlone, true},
        ReplyCase{"ScoreAloneTrimsTheMinusOne", Result(" -1\t,88"), {"", "", "88"}, kScoreAlone, true},
        ReplyCase{"ThirdFieldIgnored", Result("-1,88,more"), {"", "", "88"}, kScoreAlone, true},
        ReplyCase{"SplashClears", Code(10), {"", "", ""}, kSplashOverUnitAndScore, true},
        ReplyCase{"EmptyReplyClears", Code(11), {"", "", ""}, kSplashOverUnitAndScore, true},
        ReplyCase{"OneFieldKeepsTheCaptions", Result("95"), kBefore, kSplashOverUnitAndScore, true},
        ReplyCase{"NoText", Result(""), kBefore, kSplashOverUnitAndScore, true},
        ReplyCase{"NothingBeforeTheComma", Result(",95"), kBefore, kSplashOverUnitAndScore, true},
        ReplyCase{"ApostropheRunsToTheEnd", Result("Team's,95"), kBefore, kSplashOverUnitAndScore, true},
        ReplyCase{"UnknownCode", Reply('1', 12, "A,1"), kBefore, kUnitAndScore, false},
        ReplyCase{"TooShortForACode", Code(10).substr(0, 17), kBefore, kUnitAndScore, false},
        ReplyCase{"OtherSignature", Signature(15, 11) + "1\x0F" "B,2", kBefore, kUnitAndScore, false},
        ReplyCase{"NoBytes", "", kBefore, kUnitAndScore, false}),
    [](const testing::TestParamInfo<ReplyCase>& param_info) { return param_info.param.name; });

// Worked values of the label geometry; the left edges never move.
TEST(ReplyGeometryTest, LabelsFollowTheScreensSize) {
  // Expected boxes for one screen size. The unit and score boxes are checked after a
  // unit-and-score reply, and the alone box only after a -1 reply. In each row the first box value
  // is the screen width for the score boxes and ten less for the unit box.
  struct Size {
    int width, height;
    LabelBox unit, score, alone;
  };
  const Size sizes[] = {
      {1024, 768, {1014, 54, 122, 122}, {1024, 237, 440, 440}, {1024, 162, 503, 503}},
      {1920, 1080, {1910, 76, 171, 171}, {1920, 333, 619, 619}, {1920, 228, 708, 708}},
      {624, 453, {614, 32, 72, 72}, {624, 140, 260, 260}, {624, 96, 297, 297}},
  };
  for (const Size& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.width << " x " << s.height);
    ScreenState state(s.width, s.height);
    HandleReply(state, Result("Team A,95"));
    EXPECT_EQ(state.Box(ScoreLabel::kUnitName), s.unit);
    EXPECT_EQ(state.Box(ScoreLabel::kScore), s.score);
    // The score-alone label keeps its design box until a -1 reply resizes it.
    EXPECT_EQ(state.Box(ScoreLabel::kScoreAlone), DesignLabel(ScoreLabel::kScoreAlone).box);  // untouched
    HandleReply(state, Result("-1,95"));
    EXPECT_EQ(state.Box(ScoreLabel::kScoreAlone), s.alone);
    // Sizes move only boxes; every label's left edge stays at its design value.
    for (ScoreLabel label : kScoreLabels) EXPECT_EQ(state.Label(label).left, DesignLabel(label).left);
  }
}

// A reply read already (the server keeps what it sent this way) shows what its bytes show.
TEST(ReplyGeometryTest, AReplyReadAlreadyShowsWhatItsBytesShow) {
  // Each pair goes two ways: as bytes through HandleReply and as an already-read code and text
  // through ApplyReply. The two resulting states must compare equal.
  for (const auto& [code, text] : {std::pair{wire::ReplyCode::Result, "Team A,95"},
                                   std::pair{wire::ReplyCode::Result, "-1,95"},
                                   std::pair{wire::ReplyCode::Splash, ""}, std::pair{wire::ReplyCode::Empty, ""}}) {
    ScreenState from_bytes(1920, 1080), read(1920, 1080);
    // The byte path gets a closing zero byte, since a reply's text ends at its first zero byte.
    HandleReply(from_bytes, Reply('1', static_cast<int>(code), std::string(text) + '\0'));
    ApplyReply(read, code, text);
    EXPECT_EQ(read, from_bytes) << text;
  }
}

}  // namespace
}  // namespace screen
