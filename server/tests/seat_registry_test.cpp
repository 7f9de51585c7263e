/*
 * Tests how seat text is turned into a number and judged, and how SeatRegistry keeps its records
 * of seat text and socket handle in order. Each record has a matching display line built from a
 * prefix and a separator. The cases cover removal by text and handle, removal of a whole
 * connection, and the bounds on all seats and on seats per connection. They also cover the
 * register decision, which combines the text's verdict with the room left, and the exact roster
 * byte layout.
 */
#include "seat_registry.h"

#include <gtest/gtest.h>

#include <string>

namespace server {
namespace {

constexpr std::string_view kPrefix = "Seat ";     // stands in for the stored entry prefix
constexpr std::string_view kSeparator = " fd: ";  // ... and separator

// An empty number means the text is rejected.
struct ConversionCase {
  std::string text;
  std::optional<std::int32_t> number;
};

TEST(SeatNumber, ConvertsByTheIntegerTextRules) {
  // Only spaces may lead, then an optional sign, then decimal digits or hex after $, x, X, 0x or
  // 0X. Nothing may trail, and the value must fit int32 without wrapping. So "-$1F" gives -31,
  // while "$80000000" is refused.
  const ConversionCase cases[] = {
      {"3", 3},
      {" 3", 3},
      {"   +3", 3},
      {"-2", -2},
      {"03", 3},
      {"$5", 5},
      {"x4", 4},
      {"X4", 4},
      {"0x1", 1},
      {"0Xa", 10},
      {"-$1F", -31},
      {"$fF", 255},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"3 ", std::nullopt},
      {"\t3", std::nullopt},
      {"+", std::nullopt},
      {"+-3", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"3a", std::nullopt},
      {"$G", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"$80000000", std::nullopt},
      {"1.0", std::nullopt},
      {std::string("3\0x", 3), 3},  // the text ends at its first 0 byte
  };
  for (const ConversionCase& c : cases) EXPECT_EQ(SeatNumberOf(c.text), c.number) << '"' << c.text << '"';
}

// Numbers 1 to 5 are accepted. A 255-byte text still parses (254 spaces and a digit), while 256
// bytes are TooLong. 255 spaces alone are NotANumber rather than TooLong.
TEST(SeatNumber, VerdictSeparatesRejectionsThatCloseFromThoseThatDoNot) {
  EXPECT_EQ(JudgeSeatText("1"), SeatVerdict::Accepted);
  EXPECT_EQ(JudgeSeatText("5"), SeatVerdict::Accepted);
  EXPECT_EQ(JudgeSeatText(" 3"), SeatVerdict::Accepted);
  EXPECT_EQ(JudgeSeatText("0"), SeatVerdict::OutOfRange);
  EXPECT_EQ(JudgeSeatText("6"), SeatVerdict::OutOfRange);
  EXPECT_EQ(JudgeSeatText("-1"), SeatVerdict::OutOfRange);
  EXPECT_EQ(JudgeSeatText(""), SeatVerdict::NotANumber);
  EXPECT_EQ(JudgeSeatText("3 "), SeatVerdict::NotANumber);
  EXPECT_EQ(JudgeSeatText(std::string(255, ' ') + ""), SeatVerdict::NotANumber);
  EXPECT_EQ(JudgeSeatText(std::string(254, ' ') + "3"), SeatVerdict::Accepted);
  EXPECT_EQ(JudgeSeatText(std::string(255, ' ') + "3"), SeatVerdict::TooLong);
}

class Registry : public ::testing::Test {
 protected:
  // Every record is added with the same prefix and separator, so lines() can be checked against
  // fixed strings.
  void Add(std::string_view text, SocketHandle h) { seats.Append(text, h, kPrefix, kSeparator); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const SeatRecord& r : seats.records()) out.push_back(r.seat_text + "@" + std::to_string(r.handle));
    return out;
  }
  SeatRegistry seats;
};

// The seat text goes in unchanged, so " 3" leaves two spaces after the prefix.
TEST_F(Registry, LinesJoinPrefixTextSeparatorAndDecimalHandle) {
  Add(" 3", 124);
  ASSERT_EQ(seats.lines().size(), 1u);
  EXPECT_EQ(seats.lines()[0], "Seat  3 fd: 124");
}

TEST_F(Registry, DuplicatesAreKeptInOrderOfRegistration) {
  Add("2", 10);
  Add("2", 11);
  Add("2", 10);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"2@10", "2@11", "2@10"}));
  EXPECT_EQ(seats.lines().size(), 3u);
}

// Only the first record matching both text and handle goes, and its line with it, so records and
// lines stay in step.
TEST_F(Registry, RemoveTakesOnlyTheFirstRecordOfThatTextAndConnection) {
  Add("2", 10);
  Add("3", 10);
  Add("2", 11);
  Add("2", 10);
  EXPECT_TRUE(seats.Remove("2", 10, kPrefix, kSeparator));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"3@10", "2@11", "2@10"}));
  EXPECT_EQ(seats.lines(), (std::vector<std::string>{"Seat 3 fd: 10", "Seat 2 fd: 11", "Seat 2 fd: 10"}));
}

TEST_F(Registry, RemoveFromAnotherConnectionOrWithAnotherTextChangesNothing) {
  Add("2", 10);
  Add(" 3", 10);
  EXPECT_FALSE(seats.Remove("2", 11, kPrefix, kSeparator));
  EXPECT_FALSE(seats.Remove("3", 10, kPrefix, kSeparator));  // byte for byte: " 3" is not "3"
  EXPECT_EQ(Texts(), (std::vector<std::string>{"2@10", " 3@10"}));
  EXPECT_EQ(seats.lines().size(), 2u);
}

// Handles 124 and 312 contain the digits 12, yet their lines stay. A second call finds nothing and
// returns 0.
TEST_F(Registry, ClosedConnectionTakesAllItsSeatsAndOnlyItsLines) {
  Add("1", 124);
  Add("2", 12);
  Add("3", 312);
  Add("4", 12);
  EXPECT_EQ(seats.RemoveConnection(12, kSeparator), 2u);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"1@124", "3@312"}));
  EXPECT_EQ(seats.lines(), (std::vector<std::string>{"Seat 1 fd: 124", "Seat 3 fd: 312"}));
  EXPECT_FALSE(seats.SeatTextOf(12).has_value());
  EXPECT_EQ(seats.RemoveConnection(12, kSeparator), 0u);
}

TEST_F(Registry, FullOnlyAtTheBound) {
  // Adds one record fewer than kMaxSeats, then one more fills the list.
  for (std::size_t i = 0; i + 1 < SeatRegistry::kMaxSeats; ++i) Add("1", static_cast<SocketHandle>(i));
  EXPECT_FALSE(seats.full());
  Add("2", 99);
  EXPECT_TRUE(seats.full());
  seats.RemoveConnection(99, kSeparator);
  EXPECT_FALSE(seats.full());
}

TEST_F(Registry, AdmitsAFewSeatsPerConnectionWhileTheListHasRoom) {
  for (std::size_t i = 0; i < SeatRegistry::kMaxSeatsPerConnection; ++i) {
    EXPECT_TRUE(seats.Admits(7));
    Add("1", 7);
  }
  EXPECT_FALSE(seats.Admits(7));
  EXPECT_TRUE(seats.Admits(8));
  seats.Remove("1", 7, kPrefix, kSeparator);
  EXPECT_TRUE(seats.Admits(7));
  // Once the whole list is full, no connection is admitted, even one holding no seats.
  for (SocketHandle h = 100; !seats.full(); ++h) Add("2", h);
  EXPECT_FALSE(seats.Admits(8));
}

TEST_F(Registry, RegisterDecisionFollowsTheSeatTextThenTheRoom) {
  // A 256-byte text is ignored before anything else. Text that is no number is a leave, and a
  // number outside 1 to 5 is a leave and close. An accepted number is an append, unless the
  // connection already holds its maximum, which gives a close.
  EXPECT_EQ(DecideRegister(std::string(256, '1'), seats, 7), RegisterAction::Ignore);
  EXPECT_EQ(DecideRegister("", seats, 7), RegisterAction::Leave);
  EXPECT_EQ(DecideRegister("3 ", seats, 7), RegisterAction::Leave);
  EXPECT_EQ(DecideRegister("6", seats, 7), RegisterAction::LeaveAndClose);
  EXPECT_EQ(DecideRegister(" 3", seats, 7), RegisterAction::Append);
  for (std::size_t i = 0; i < SeatRegistry::kMaxSeatsPerConnection; ++i) Add("1", 7);
  EXPECT_EQ(DecideRegister("1", seats, 7), RegisterAction::Close);
  EXPECT_EQ(DecideRegister("6", seats, 7), RegisterAction::LeaveAndClose);  // the text is judged first
  EXPECT_EQ(DecideRegister("1", seats, 8), RegisterAction::Append);
}

TEST_F(Registry, SeatTextOfIsTheFirstRecordOfTheConnection) {
  Add("4", 7);
  Add("1", 7);
  // With two records on handle 7, the first registered text is returned.
  EXPECT_EQ(seats.SeatTextOf(7), "4");
  EXPECT_FALSE(seats.SeatTextOf(8).has_value());
}

TEST_F(Registry, RosterListsEveryRecordInOrderWithItsHandle) {
  Add("1", 5);
  Add("2", 0x01020304);
  // The expected roster is a 16-byte lead, then the record count as four little-endian bytes. Each
  // record follows as its text, a zero byte and the handle as four little-endian bytes, so
  // 0x01020304 appears as 04 03 02 01.
  const std::string expected =
      std::string("\x0A\x0F\x0A\x0F\x0A\x0F\x0A\x0F\x0A\x0F\x0A\x0F\x0A\x0F\x0A\x0F", 16) +
      std::string("\x02\0\0\0", 4) + std::string("1\0\x05\0\0\0", 6) + std::string("2\0\x04\x03\x02\x01", 6);
  EXPECT_EQ(seats.Roster(), expected);
}

}  // namespace
}  // namespace server
