// A screen without pixels follows replies as the client's window does: what it shows, where its
// labels go and what they say.
#include "screen_state.h"

#include <gtest/gtest.h>

#include <string>

#include "message_bytes.h"
#include "reply_state.h"

namespace screen {
namespace {

using testsupport::bytes::Reply;

// A code 15 reply carrying the text unchanged.
std::string Result(const std::string& text) {
  return Reply('1', 15, text);
}

// The state before any reply on 1920 x 1080: nothing shown, no captions, and each label's design
// left edge and box, negative fourth values included.
TEST(ScreenStateTest, StartsAsTheWindowIsCreated) {
  const ScreenState state(1920, 1080);
  EXPECT_EQ(state.Shows(), ScreenShows::kNothingYet);
  EXPECT_EQ(state.Label(ScoreLabel::kUnitName), (LabelState{8, {608, 32, 72, -72}, {}}));
  EXPECT_EQ(state.Label(ScoreLabel::kScore), (LabelState{-16, {624, 75, 260, 260}, {}}));
  EXPECT_EQ(state.Label(ScoreLabel::kScoreAlone), (LabelState{-16, {624, 31, 297, -297}, {}}));
}

// One state carries through every step, so each expectation depends on the replies before it.
// Unknown code 12 leaves the fresh state, one field switches to the splash but keeps the captions,
// and the empty reply clears all three.
TEST(ScreenStateTest, FollowsRepliesInTurn) {
  struct Step {
    const char* name;
    std::string reply;
    ScreenShows shows;
    const char* unit;
    const char* score;
    const char* alone;
  };
  const Step steps[] = {
      {"a reply that is no reply changes nothing", Reply('1', 12, "x"), ScreenShows::kNothingYet, "", "", ""},
      {"unit and score", Result("Team A,95"), ScreenShows::kUnitAndScore, "Team A", "95", ""},
      {"one field: splash, captions kept", Result("95"), ScreenShows::kSplash, "Team A", "95", ""},
      {"score alone", Result("-1,88"), ScreenShows::kScoreAlone, "", "", "88"},
      {"the empty reply clears", Reply('1', 11, std::string(1, '\0')), ScreenShows::kSplash, "", "", ""},
  };
  ScreenState state(1920, 1080);
  for (const Step& step : steps) {
    HandleReply(state, step.reply);
    EXPECT_EQ(state.Shows(), step.shows) << step.name;
    EXPECT_EQ(state.Label(ScoreLabel::kUnitName).caption, step.unit) << step.name;
    EXPECT_EQ(state.Label(ScoreLabel::kScore).caption, step.score) << step.name;
    EXPECT_EQ(state.Label(ScoreLabel::kScoreAlone).caption, step.alone) << step.name;
  }
}

}  // namespace
}  // namespace screen
