/*
 * Checks how replies change a FakeScoreView sized 1024x768 and how ClientRead splits one read into
 * roster and reply messages. HandleReply is given whole messages built from Reply and Result. The
 * fake's `changes` counter shows which calls reassign backgrounds or geometry. ClientRead is also
 * given a null roster or view to show that messages for a released part are dropped.
 */
#include "reply_state.h"

#include <gtest/gtest.h>

#include "client_read.h"
#include "fake_score_view.h"
#include "messages.h"

namespace client {
namespace {

using namespace screen;
using namespace testmsg;
using L = ScoreLabel;

class HandleReplyTest : public testing::Test {
 protected:
  FakeScoreView view_{1024, 768};
};

// A result of the form unit,score fills both captions and shows the unit-and-score background and
// the window. It scales the two labels for 1024x768, while the score-alone box keeps the fake's
// design values.
TEST_F(HandleReplyTest, UnitAndScore) {
  HandleReply(view_, Result("Team A,95"));
  EXPECT_EQ(view_.caption(L::kUnitName), "Team A");
  EXPECT_EQ(view_.caption(L::kScore), "95");
  EXPECT_EQ(view_.caption(L::kScoreAlone), "");
  EXPECT_EQ(view_.Showing(), Background::kUnitAndScore);
  EXPECT_FALSE(view_.BackgroundVisible(Background::kScoreAlone));
  EXPECT_TRUE(view_.visible);
  EXPECT_EQ(view_.Box(L::kUnitName), (LabelBox{1014, 54, 122, 122}));
  EXPECT_EQ(view_.Box(L::kScore), (LabelBox{1024, 237, 440, 440}));
  EXPECT_EQ(view_.Box(L::kScoreAlone), (LabelBox{624, 31, 297, -297}));  // untouched
}

// The first field counts as -1 even with surrounding blanks, and fields after the second are
// ignored. The score goes to the score-alone label, and both other captions are cleared.
TEST_F(HandleReplyTest, ScoreAloneWhenTheFirstFieldIsMinusOne) {
  for (const char* text : {"-1,95", " -1\t,95", "-1,95,more"}) {
    SCOPED_TRACE(text);
    view_.SetCaptions("old unit", "old score", "");
    HandleReply(view_, Result(text));
    EXPECT_EQ(view_.caption(L::kScoreAlone), "95");
    EXPECT_EQ(view_.caption(L::kUnitName), "");
    EXPECT_EQ(view_.caption(L::kScore), "");
    EXPECT_EQ(view_.Showing(), Background::kScoreAlone);
    EXPECT_FALSE(view_.BackgroundVisible(Background::kUnitAndScore));
    EXPECT_EQ(view_.Box(L::kScoreAlone), (LabelBox{1024, 162, 503, 503}));
  }
}

// Unlike the -1 check, the captions themselves keep their spaces.
TEST_F(HandleReplyTest, ScoreAndUnitAreShownAsReceived) {
  HandleReply(view_, Result(" A&B ,  7 "));
  EXPECT_EQ(view_.caption(L::kUnitName), " A&B ");
  EXPECT_EQ(view_.caption(L::kScore), "  7 ");
}

// Codes 10 and 11 clear the captions and show the splash. They also show the window again after it
// was marked hidden.
TEST_F(HandleReplyTest, SplashAndEmptyRepliesClearEverything) {
  for (int code : {10, 11}) {
    SCOPED_TRACE(code);
    HandleReply(view_, Result("Team A,95"));
    view_.visible = false;
    HandleReply(view_, Reply(code));
    EXPECT_EQ(view_.caption(L::kUnitName), "");
    EXPECT_EQ(view_.caption(L::kScore), "");
    EXPECT_EQ(view_.Showing(), Background::kSplash);
    EXPECT_TRUE(view_.BackgroundVisible(Background::kUnitAndScore));  // left as it was, covered
    EXPECT_TRUE(view_.visible);
  }
}

// Each of these texts is handled as having fewer than two fields, including an empty first field.
// The splash shows while the earlier captions stay.
TEST_F(HandleReplyTest, FewerThanTwoFieldsShowsTheSplashAndKeepsTheCaptions) {
  for (const char* text : {"95", "", ",95", "Team's,95"}) {
    SCOPED_TRACE(text);
    HandleReply(view_, Result("Team A,95"));
    view_.visible = false;
    HandleReply(view_, Result(text));
    EXPECT_EQ(view_.caption(L::kUnitName), "Team A");
    EXPECT_EQ(view_.caption(L::kScore), "95");
    EXPECT_EQ(view_.Showing(), Background::kSplash);
    EXPECT_TRUE(view_.visible);
  }
}

// The text "A,12", a zero byte and "34" make 7 bytes in all. Reading stops at the zero, so the
// score is "12".
TEST_F(HandleReplyTest, ResultTextEndsAtItsFirstZeroByte) {
  HandleReply(view_, Result(std::string("A,12\0"
                                        "34",
                                        7)));
  EXPECT_EQ(view_.caption(L::kScore), "12");
}

// An unknown code, 17 bytes (too short for a code), a wrong signature and an empty message each
// change nothing. `changes` stays the same and the window stays hidden.
TEST_F(HandleReplyTest, InvalidRepliesChangeNothing) {
  HandleReply(view_, Result("Team A,95"));
  view_.visible = false;
  const int changes = view_.changes;
  const std::string invalid[] = {
      Reply(12, "A,1"),         // unknown code
      Reply(10).substr(0, 17),  // too short for a code
      Signature(15, 11) +
          "1\x0F"
          "B,2",  // wrong signature
      "",
  };
  for (const std::string& message : invalid) HandleReply(view_, message);
  EXPECT_EQ(view_.caption(L::kUnitName), "Team A");
  EXPECT_EQ(view_.changes, changes);
  EXPECT_FALSE(view_.visible);
}

// A second result with the same layout changes the captions but assigns no background or geometry
// again. Captions are not counted in `changes`.
TEST_F(HandleReplyTest, RepeatingAReplyAssignsNothingNew) {
  HandleReply(view_, Result("Team A,95"));
  const int changes = view_.changes;
  HandleReply(view_, Result("Team B,96"));
  EXPECT_EQ(view_.changes, changes);
  EXPECT_EQ(view_.caption(L::kUnitName), "Team B");
}

// One read holding a roster and then a reply has both handled, in order.
TEST(ClientReadTest, RosterThenReplyInOneReadAreBothHandled) {
  FakeScoreView view(1024, 768);
  RosterList roster;
  ClientRead(RosterHeader(1) + RosterEntry("2", 8) + Result("Team A,95"), &roster, &view);
  EXPECT_EQ(roster.size(), 1u);
  EXPECT_EQ(view.caption(L::kUnitName), "Team A");
  EXPECT_EQ(view.caption(L::kScore), "95");
}

TEST(ClientReadTest, ReplyThenRosterInOneReadAreBothHandled) {
  FakeScoreView view(1024, 768);
  RosterList roster;
  ClientRead(Result("-1,88") + RosterHeader(2) + RosterEntry("2", 8) + RosterEntry("3", 9), &roster, &view);
  EXPECT_EQ(view.caption(L::kScoreAlone), "88");
  EXPECT_EQ(roster.size(), 2u);
}

// Both replies are applied in order, so the later score-alone layout is the one left showing.
TEST(ClientReadTest, TwoRepliesInOneReadLeaveTheSecondShowing) {
  FakeScoreView view(1024, 768);
  ClientRead(Result("A,1") + Result("-1,2"), nullptr, &view);
  EXPECT_EQ(view.caption(L::kScoreAlone), "2");
  EXPECT_EQ(view.Showing(), Background::kScoreAlone);
}

// A null view drops the reply, and a null roster drops the roster. An empty read does nothing.
TEST(ClientReadTest, MessagesForReleasedPartsAreDropped) {
  FakeScoreView view(1024, 768);
  RosterList roster;
  ClientRead(RosterHeader(1) + RosterEntry("2", 8), nullptr, &view);
  ClientRead(Result("A,1"), &roster, nullptr);
  EXPECT_EQ(roster.size(), 0u);
  EXPECT_FALSE(view.visible);
  ClientRead("", &roster, &view);
  EXPECT_FALSE(view.visible);
}

}  // namespace
}  // namespace client
