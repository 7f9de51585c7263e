// One read event's bytes, taken apart: rosters to the roster list, replies to the score window.
#include "client_read.h"

#include <gtest/gtest.h>

#include "held_screen.h"
#include "messages.h"

namespace client {
namespace {

using namespace testmsg;
using screen::Background;
using screen::ScoreLabel;

// The roster and the reply arrive in one buffer, and each is taken from the same bytes in turn;
// the reply text "Team A,95" splits at its comma into the unit-name caption "Team A" and the score
// caption "95".
TEST(ClientReadTest, RosterThenReplyInOneReadAreBothHandled) {
  HeldScreen view(1024, 768);
  RosterList roster;
  ClientRead(RosterHeader(1) + RosterEntry("2", 8) + Result("Team A,95"), &roster, &view);
  EXPECT_EQ(roster.size(), 1u);
  EXPECT_EQ(view.state.Label(ScoreLabel::kUnitName).caption, "Team A");
  EXPECT_EQ(view.state.Label(ScoreLabel::kScore).caption, "95");
}

TEST(ClientReadTest, ReplyThenRosterInOneReadAreBothHandled) {
  HeldScreen view(1024, 768);
  RosterList roster;
  // The reply comes first this time; with "-1" before its comma only the score-alone caption is
  // set, to "88", and the two roster entries after it are still read.
  ClientRead(Result("-1,88") + RosterHeader(2) + RosterEntry("2", 8) + RosterEntry("3", 9), &roster, &view);
  EXPECT_EQ(view.state.Label(ScoreLabel::kScoreAlone).caption, "88");
  EXPECT_EQ(roster.size(), 2u);
}

TEST(ClientReadTest, TwoRepliesInOneReadLeaveTheSecondShowing) {
  HeldScreen view(1024, 768);
  // With no roster list, only replies matter; the second one decides what stays on screen.
  ClientRead(Result("A,1") + Result("-1,2"), nullptr, &view);
  EXPECT_EQ(view.state.Label(ScoreLabel::kScoreAlone).caption, "2");
  EXPECT_EQ(view.state.Shows(), screen::ScreenShows::kScoreAlone);
}

// A screen polled every 900 ms gets the same reply again and again: the window is not touched.
TEST(ClientReadTest, TheSameReplyAgainShowsNothingNew) {
  HeldScreen view(1024, 768);
  ClientRead(Result("Team A,95"), nullptr, &view);
  ClientRead(Result("Team A,95"), nullptr, &view);
  // `shows` counts how often the window was shown, so an identical reply leaves it at 1 and a
  // changed unit name raises it to 2.
  EXPECT_EQ(view.shows, 1);
  ClientRead(Result("Team B,95"), nullptr, &view);
  EXPECT_EQ(view.shows, 2);
}

TEST(ClientReadTest, MessagesForReleasedPartsAreDropped) {
  HeldScreen view(1024, 768);
  RosterList roster;
  // A null roster list or view stands for a part already let go; its messages are read and
  // dropped, and an empty read changes nothing.
  ClientRead(RosterHeader(1) + RosterEntry("2", 8), nullptr, &view);
  ClientRead(Result("A,1"), &roster, nullptr);
  EXPECT_EQ(roster.size(), 0u);
  EXPECT_FALSE(view.state.WindowVisible());
  ClientRead("", &roster, &view);
  EXPECT_EQ(view.shows, 0);
}

}  // namespace
}  // namespace client
