/*
 * Checks the discovery datagrams byte for byte, as both building and parsing see them. A query is
 * the 9-byte header followed by 'Q'. An announcement is the header and 'A', then a two-byte port
 * with the high byte first (0x1A20 = 6688), an eight-byte identity, a length byte, and that many
 * hall bytes. The malformed cases must be refused by both readers, and HallName's cases show the
 * trimming and cutting that BuildAnnouncement also applies.
 */
#include "discovery_datagram.h"

#include <gtest/gtest.h>

#include <string>

#include "test_helpers.h"

namespace discovery {
namespace {

using test::Hex;

const std::string kHeader = Hex("53 43 4F 52 45 42 52 44 01");  // "SCOREBRD", version 1
// "一号馆" in GBK.
const std::string kHallGbk = Hex("D2 BB BA C5 B9 DD");
// Port 6688, identity 0102030405060708, the hall above.
const std::string kAnnouncement =
    kHeader + "A" + Hex("1A 20 01 02 03 04 05 06 07 08 06") + kHallGbk;
// The identity here is 0xFFFFFFFFFFFFFFFE, the length byte is 0, and no hall bytes follow.
const std::string kAnnouncementNoHall = kHeader + "A" + Hex("1A 20 FF FF FF FF FF FF FF FE 00");

TEST(DiscoveryBuild, GivesExactBytes) {
  EXPECT_EQ(test::Dump(BuildAnnouncement({6688, 0x0102030405060708, kHallGbk})), test::Dump(kAnnouncement));
  EXPECT_EQ(test::Dump(BuildAnnouncement({6688, 0xFFFFFFFFFFFFFFFE, ""})), test::Dump(kAnnouncementNoHall));
  EXPECT_EQ(test::Dump(BuildQuery()), test::Dump(kHeader + "Q"));
}

// Blanks around the hall are removed before it is written, so the length byte is 06, as for the
// bare hall. Port 80 is written as 00 50 and identity 1 as seven 00 bytes then 01.
TEST(DiscoveryBuild, AnnouncesTheHallAsHallNameLeavesIt) {
  const std::string built = BuildAnnouncement({80, 1, "  " + kHallGbk + "\t "});
  EXPECT_EQ(test::Dump(built), test::Dump(kHeader + "A" + Hex("00 50 00 00 00 00 00 00 00 01 06") + kHallGbk));
}

// The longest case uses length byte 0x40 = 64 with kMaxHallNameBytes bytes of hall, so the test
// expects that limit to be 64. The hall_of_65 case below is refused.
TEST(DiscoveryParse, ReadsAnnouncements) {
  EXPECT_EQ(ParseAnnouncement(kAnnouncement), (Announcement{6688, 0x0102030405060708, kHallGbk}));
  EXPECT_EQ(ParseAnnouncement(kAnnouncementNoHall), (Announcement{6688, 0xFFFFFFFFFFFFFFFE, ""}));
  const std::string longest_hall(kMaxHallNameBytes, 'h');
  const std::string longest = kHeader + "A" + Hex("00 01 00 00 00 00 00 00 00 00 40") + longest_hall;
  EXPECT_EQ(ParseAnnouncement(longest), (Announcement{1, 0, longest_hall}));
  EXPECT_TRUE(IsQuery(kHeader + "Q"));
}

// The name is passed to test::ByName as the label of each instantiated case.
struct MalformedCase {
  const char* name;
  std::string bytes;
};

class DiscoveryMalformed : public testing::TestWithParam<MalformedCase> {};

// A datagram refused as an announcement must not pass as a query either.
TEST_P(DiscoveryMalformed, IsNeitherAnnouncementNorQuery) {
  EXPECT_FALSE(ParseAnnouncement(GetParam().bytes).has_value());
  EXPECT_FALSE(IsQuery(GetParam().bytes));
}

// version_0_announcement keeps the announcement body after the 9-byte header and changes only the
// version byte. Among the others, port 0 is refused, and so is a hall that is too long, holds a
// line break or NUL, ends in a blank, or ends inside a two-byte character.
INSTANTIATE_TEST_SUITE_P(
    Datagrams, DiscoveryMalformed,
    testing::Values(
        MalformedCase{"empty", ""},
        MalformedCase{"header_only", kHeader},
        MalformedCase{"truncated_in_identity", kAnnouncement.substr(0, 15)},
        MalformedCase{"truncated_in_hall", kAnnouncement.substr(0, kAnnouncement.size() - 1)},
        MalformedCase{"longer_than_its_hall", kAnnouncement + "x"},
        MalformedCase{"query_with_more", kHeader + "Q" + Hex("00")},
        MalformedCase{"other_signature", "SCOREBRX" + Hex("01") + "Q"},
        MalformedCase{"lower_case_signature", "scorebrd" + Hex("01") + "Q"},
        MalformedCase{"version_2_query", Hex("53 43 4F 52 45 42 52 44 02") + "Q"},
        MalformedCase{"version_0_announcement",
                      Hex("53 43 4F 52 45 42 52 44 00") + kAnnouncementNoHall.substr(9)},
        MalformedCase{"other_kind", kHeader + "R"},
        MalformedCase{"port_0", kHeader + "A" + Hex("00 00 00 00 00 00 00 00 00 01 00")},
        MalformedCase{"hall_of_65", kHeader + "A" + Hex("00 01 00 00 00 00 00 00 00 01 41") + std::string(65, 'h')},
        MalformedCase{"hall_with_line_break", kHeader + "A" + Hex("00 01 00 00 00 00 00 00 00 01 03") + "a\nb"},
        MalformedCase{"hall_with_nul", kHeader + "A" + Hex("00 01 00 00 00 00 00 00 00 01 03") + Hex("61 00 62")},
        MalformedCase{"hall_ending_in_blank", kHeader + "A" + Hex("00 01 00 00 00 00 00 00 00 01 02") + "a "},
        MalformedCase{"hall_ending_in_half_character",
                      kHeader + "A" + Hex("00 01 00 00 00 00 00 00 00 01 03") + Hex("61 D2 BB").substr(0, 2)},
        MalformedCase{"oversized", kAnnouncementNoHall + std::string(600, 'x')}),
    test::ByName{});

struct HallNameCase {
  const char* name;
  std::string given;
  std::string expected;
};

class DiscoveryHallName : public testing::TestWithParam<HallNameCase> {};

TEST_P(DiscoveryHallName, IsTrimmedAndCut) {
  EXPECT_EQ(test::Dump(HallName(GetParam().given)), test::Dump(GetParam().expected));
}

// In blank_brought_to_end, dropping 0x01 leaves a trailing blank, which is then trimmed, giving
// "Hall". Control bytes include DEL (0x7F). In cut_before_a_character, 63 'a' plus a two-byte
// character would need 65 bytes, so the character goes whole. cut_leaves_blank keeps 63 'a' and a
// space, 64 bytes; the space is then trimmed, leaving 63. A lone lead byte at the end is dropped.
INSTANTIATE_TEST_SUITE_P(
    Names, DiscoveryHallName,
    testing::Values(
        HallNameCase{"empty", "", ""},
        HallNameCase{"blanks_only", " \t ", ""},
        HallNameCase{"plain", "Hall B", "Hall B"},
        HallNameCase{"blanks_around", "  Hall B\t", "Hall B"},
        HallNameCase{"control_bytes_left_out", "Ha\x01ll\x7F B", "Hall B"},
        HallNameCase{"blank_brought_to_end", "Hall \x01", "Hall"},
        HallNameCase{"gbk_kept", Hex("D2 BB BA C5 B9 DD"), Hex("D2 BB BA C5 B9 DD")},
        HallNameCase{"64_ascii_kept", std::string(64, 'a'), std::string(64, 'a')},
        HallNameCase{"65_ascii_cut", std::string(65, 'a'), std::string(64, 'a')},
        // 63 single bytes, then a two-byte character that would end at byte 65.
        HallNameCase{"cut_before_a_character", std::string(63, 'a') + Hex("D2 BB"), std::string(63, 'a')},
        HallNameCase{"cut_leaves_blank", std::string(63, 'a') + " " + Hex("D2 BB"), std::string(63, 'a')},
        HallNameCase{"half_character_at_end", "a" + Hex("D2"), "a"}),
    test::ByName{});

}  // namespace
}  // namespace discovery
