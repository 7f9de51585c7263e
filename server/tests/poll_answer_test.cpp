/*
 * Checks how a poll is answered from the poll's bytes, the display mode text, the seat its
 * connection registered and a loaded result table. IsAllDigits and SplitFields are tested alone
 * first, since seat texts and table lines pass through them. The Answer fixture then feeds polls
 * built by the test byte helpers into AnswerPoll and compares the result with the expected reply
 * bytes. Each test loads its own lines into the fixture's table before asking, and a table never
 * loaded acts as an empty one. A nullopt result means no reply at all, which is not the same as
 * the empty reply.
 */
#include "poll_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "message_bytes.h"

namespace server {
namespace {

using testsupport::bytes::EmptyReply;
using testsupport::bytes::Poll;
using testsupport::bytes::ResultReply;
using testsupport::bytes::SplashReply;

// Polls and replies open with the same signature.
const std::string kPollSig = testsupport::bytes::Signature(15, 10);

using Fields = std::vector<std::string_view>;

// The empty text passes here, yet an empty or blank seat gets no reply below, so that refusal
// comes from another check than this one.
TEST(IsAllDigits, OnlyDecimalDigitsAndTheEmptyText) {
  EXPECT_TRUE(IsAllDigits(""));
  EXPECT_TRUE(IsAllDigits("0123456789"));
  EXPECT_FALSE(IsAllDigits("1 "));
  EXPECT_FALSE(IsAllDigits("+1"));
  EXPECT_FALSE(IsAllDigits("\xA3\xB1"));  // a full-width digit in GBK
}

// Only tabs separate: a space stays inside its field, and leading, trailing and repeated tabs give
// nothing, so "\tP\t\t" yields the single field P.
TEST(SplitFields, RunsOfTabsMakeNoEmptyFields) {
  EXPECT_EQ(SplitFields("P\tQ\tR"), (Fields{"P", "Q", "R"}));
  EXPECT_EQ(SplitFields("P\t\tQ\tR\tS"), (Fields{"P", "Q", "R", "S"}));
  EXPECT_EQ(SplitFields("\tP\t\t"), (Fields{"P"}));
  EXPECT_EQ(SplitFields("P Q\tR"), (Fields{"P Q", "R"}));
  EXPECT_EQ(SplitFields(""), Fields{});
}

// A quote of either kind hides tabs until the same kind closes it, and the quote marks stay in the
// field; an unclosed quote takes the rest of the line.
TEST(SplitFields, QuotesKeepTabsAndStayInTheField) {
  EXPECT_EQ(SplitFields("\"a\tb\"\tQ\tR"), (Fields{"\"a\tb\"", "Q", "R"}));
  EXPECT_EQ(SplitFields("x'a\tb'y\tR"), (Fields{"x'a\tb'y", "R"}));
  EXPECT_EQ(SplitFields("\"it's\"\tQ"), (Fields{"\"it's\"", "Q"}));    // the other kind does not close
  EXPECT_EQ(SplitFields("O'Brien\tQ\tR"), (Fields{"O'Brien\tQ\tR"}));  // a lone quote runs to the end
}

// Ask turns a mode text into a DisplayMode and asks AnswerPoll about one poll, with seat "2" and
// the second name as defaults.
class Answer : public ::testing::Test {
 protected:
  std::optional<std::string> Ask(std::string_view poll, std::string_view mode,
                                 std::optional<std::string> seat = "2",
                                 ResultTextChoice choice = ResultTextChoice::SecondName) {
    return AnswerPoll(poll, DisplayModeOf(mode), seat, table, choice);
  }
  ResultTable table;
};

// Splash mode echoes the poll's seat byte, so even a connection with no registered seat gets the
// splash reply.
TEST_F(Answer, SplashModeAnswersEveryPollRegisteredOrNot) {
  EXPECT_EQ(Ask(Poll("2"), "A"), SplashReply('2'));
  EXPECT_EQ(Ask(Poll("7"), "A", std::nullopt), SplashReply('7'));
  // A longer poll gets a longer splash reply: L + 1 bytes, zero after the code.
  EXPECT_EQ(Ask(Poll("23"), "A"), kPollSig + std::string("2\x0A\0\0", 4));
}

// Only the exact mode texts "A" and "B" are answered: lowercase, longer, padded and empty texts
// give no reply, even with a loaded table.
TEST_F(Answer, OtherModesAnswerNothing) {
  table.Load("P\tQ\tR\nP\tQ\tR");
  for (std::string_view mode : {"", "C", "a", "AB", "B "}) EXPECT_FALSE(Ask(Poll("2"), mode)) << mode;
}

TEST_F(Answer, ResultModeSendsTheChosenNameAndTheScore) {
  table.Load("x\ty\tz\r\nP\tQ\tR\r\n");
  EXPECT_EQ(Ask(Poll("2"), "B", "2", ResultTextChoice::SecondName), ResultReply('2', "Q,R"));
  EXPECT_EQ(Ask(Poll("2"), "B", "2", ResultTextChoice::UnitName), ResultReply('2', "P,R"));
  EXPECT_EQ(Ask(Poll("2"), "B", "2", ResultTextChoice::ScoreOnly), ResultReply('2', "-1,R"));
}

TEST_F(Answer, TheSeatComesFromTheConnectionNotFromThePoll) {
  table.Load("a\tb\tc\nP\tQ\tR\n");
  EXPECT_EQ(Ask(Poll("1"), "B", "2"), ResultReply('1', "Q,R"));
}

TEST_F(Answer, ResultModeCases) {
  table.Load("l1a\tl1b\tl1c\nP\t\tQ\tR\n  \tA\tB\tC  \nonly\ttwo\n");
  struct Case {
    std::optional<std::string> seat;
    std::optional<std::string> reply;
  };
  const Case cases[] = {
      {"2", ResultReply('2', "Q,R")},   // two tabs make no empty field
      {" 3", ResultReply('2', "B,C")},  // seat text and line are trimmed
      {"\x01"
       "3\x1F",
       ResultReply('2', "B,C")},  // control bytes trim too
      {"4", EmptyReply('2')},     // fewer than three fields
      {"5", EmptyReply('2')},     // beyond the last line
      {"9", EmptyReply('2')},
      {std::nullopt, std::nullopt},  // not registered
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"$3", std::nullopt},  // not plain digits after trimming
      {"+3", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Ask(Poll("2"), "B", c.seat), c.reply) << c.seat.value_or("<none>");
}

// With nothing loaded, every digit seat is beyond the last line, so it gets the empty reply and
// not silence.
TEST_F(Answer, EmptyTableGivesEveryRegisteredSeatTheEmptyReply) {
  EXPECT_EQ(Ask(Poll("1"), "B", "1"), EmptyReply('1'));
}

// The apostrophe never closes, so the whole line is one field and fails the three-field rule.
TEST_F(Answer, LoneApostropheMakesTooFewFields) {
  table.Load("O'Brien\tQ\tR");
  EXPECT_EQ(Ask(Poll("1"), "B", "1"), EmptyReply('1'));
}

// Fields are joined with a comma and nothing is escaped, so a comma inside the name reaches the
// wire as it stands.
TEST_F(Answer, CommaInANameIsSentUnchanged) {
  table.Load("P\tSmith, J\t10");
  EXPECT_EQ(Ask(Poll("1"), "B", "1"), ResultReply('1', "Smith, J,10"));
}

// The expected reply keeps the poll's 'y', so the empty reply follows the length of the poll it
// answers.
TEST_F(Answer, EmptyReplyKeepsTheLongerPollsBytes) {
  EXPECT_EQ(Ask(Poll("2xy"), "B", "1"), kPollSig + std::string("2\x0By\0\0", 5));
}

// A poll that stops at the signature has no seat byte to echo, so neither mode answers; a single
// zero byte is enough for a splash reply that echoes it.
TEST_F(Answer, PollsWithoutTheirSeatByteGetNothing) {
  table.Load("P\tQ\tR");
  EXPECT_FALSE(Ask(kPollSig, "A"));
  EXPECT_FALSE(Ask(kPollSig, "B", "1"));
  EXPECT_EQ(Ask(kPollSig + std::string(1, '\0'), "A"), kPollSig + std::string("\0\x0A", 2));
}

}  // namespace
}  // namespace server
