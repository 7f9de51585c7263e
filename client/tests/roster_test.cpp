/*
 * Tests how ParseRoster rebuilds a RosterList from a message: a header carrying an entry count,
 * then entries of seat text and a socket handle. Each case starts from one stale entry, so a
 * result without it shows the old contents were dropped first. Contents flattens a list into (seat
 * text, socket) pairs, so a whole list compares in one EXPECT_EQ.
 */
#include "roster.h"

#include <gtest/gtest.h>

#include "messages.h"

namespace client {
namespace {

using namespace testmsg;

std::vector<std::pair<std::string, std::int32_t>> Contents(const RosterList& roster) {
  std::vector<std::pair<std::string, std::int32_t>> out;
  for (std::size_t i = 0; i < roster.size(); ++i) out.emplace_back(roster[i].seat_text(), roster[i].socket);
  return out;
}

class ParseRosterTest : public testing::Test {
 protected:
  void SetUp() override {
    // Every case starts from a list that already holds a stale entry.
    ParseRoster(roster_, RosterHeader(1) + RosterEntry("9", 99));
    ASSERT_EQ(roster_.size(), 1u);
  }
  RosterList roster_;
};

TEST_F(ParseRosterTest, TwoSeatsInServerOrder) {
  const std::string message = RosterHeader(2) + RosterEntry("3", 0x1234) + RosterEntry("1", -2);
  // Pins the wire size: a header plus two entries with one-byte seat texts comes to 32 bytes.
  ASSERT_EQ(message.size(), 32u);
  ParseRoster(roster_, message);
  EXPECT_EQ(Contents(roster_), (decltype(Contents(roster_)){{"3", 0x1234}, {"1", -2}}));
  // length holds the seat text's byte count, here 1 for "3".
  EXPECT_EQ(roster_[0].length, 1);
}

TEST_F(ParseRosterTest, CountOfZeroOrLessEmptiesTheList) {
  ParseRoster(roster_, RosterHeader(0) + RosterEntry("1", 5));
  EXPECT_EQ(roster_.size(), 0u);
  ParseRoster(roster_, RosterHeader(1) + RosterEntry("1", 5));
  // The count of 1 refills the list first, so the -3 shows that a negative count clears it too.
  ParseRoster(roster_, RosterHeader(-3) + RosterEntry("1", 5));
  EXPECT_EQ(roster_.size(), 0u);
}

TEST_F(ParseRosterTest, ShortMessageOnlyEmptiesTheList) {
  // Only 19 bytes of the header: the stale entry still goes, and nothing is read.
  ParseRoster(roster_, RosterHeader(1).substr(0, 19));
  EXPECT_EQ(roster_.size(), 0u);
}

TEST_F(ParseRosterTest, OverlongSeatTextIsSkippedButCounted) {
  const std::string message =
      RosterHeader(3) + RosterEntry(std::string(256, 'x'), 1) + RosterEntry("2", 2) + RosterEntry("4", 4);
  // The 256-byte text is dropped but still uses up one of the three counted entries, so both later
  // entries are read.
  ParseRoster(roster_, message);
  EXPECT_EQ(Contents(roster_), (decltype(Contents(roster_)){{"2", 2}, {"4", 4}}));
}

TEST_F(ParseRosterTest, LongestSeatTextFitsTheRecord) {
  ParseRoster(roster_, RosterHeader(1) + RosterEntry(std::string(255, 'y'), 7));
  ASSERT_EQ(roster_.size(), 1u);
  // 255 is the longest text kept; the case above shows that 256 is skipped.
  EXPECT_EQ(roster_[0].length, 255);
  EXPECT_EQ(roster_[0].seat_text(), std::string(255, 'y'));
}

TEST_F(ParseRosterTest, ReadingStopsAtAnEntryThatDoesNotFit) {
  // Missing 0 byte: the entries before it stay.
  ParseRoster(roster_, RosterHeader(3) + RosterEntry("1", 1) + "2");
  EXPECT_EQ(Contents(roster_), (decltype(Contents(roster_)){{"1", 1}}));
  // A handle cut short.
  ParseRoster(roster_, RosterHeader(2) + RosterEntry("1", 1) + std::string("2\0\1\2", 4));
  EXPECT_EQ(Contents(roster_), (decltype(Contents(roster_)){{"1", 1}}));
}

TEST_F(ParseRosterTest, BytesAfterTheCountedEntriesAreIgnored) {
  // A count of 1 stops reading after "5", so the "3" entry is never read.
  ParseRoster(roster_, RosterHeader(1) + RosterEntry("5", 5) + RosterEntry("3", 3));
  EXPECT_EQ(Contents(roster_), (decltype(Contents(roster_)){{"5", 5}}));
}

}  // namespace
}  // namespace client
