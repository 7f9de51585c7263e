/*
 * Tests the byte layout of messages between a server and its clients. Each message starts with one
 * of four 16-byte signatures, followed by a seat text closed by a 0 byte, a reply code at byte 17,
 * or a count and a list of roster entries. The build cases compare hex dumps, so a mismatch shows
 * the differing byte. The read cases treat one whole read buffer as one message. The roster cases
 * check both the entries kept and the bytes consumed. The signatures are spelled out by hand,
 * which pins their exact bytes independently of the library's constants.
 */
#include "wire_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "test_helpers.h"

namespace wire {
namespace {

using test::Hex;
using test::Repeat;

// The poll signature also serves replies: HasSignature accepts kPollSig for kReplySignature.
const std::string kPollSig = Hex("0F 0A 0F 0A 0F 0A 0F 0A 0F 0A 0F 0A 0F 0A 0F 0A");
const std::string kRegisterSig = Hex("0E 0A 0E 0A 0E 0A 0E 0A 0E 0A 0E 0A 0E 0A 0E 0A");
const std::string kLeaveSig = Hex("0A 0E 0A 0E 0A 0E 0A 0E 0A 0E 0A 0E 0A 0E 0A 0E");
const std::string kRosterSig = Hex("0A 0F 0A 0F 0A 0F 0A 0F 0A 0F 0A 0F 0A 0F 0A 0F");

// ---- Building ----------------------------------------------------------------------------

struct BuildCase {
  const char* name;
  std::string built;
  std::string expected;
};

class Build : public testing::TestWithParam<BuildCase> {};

TEST_P(Build, GivesExactBytes) {
  EXPECT_EQ(test::Dump(GetParam().built), test::Dump(GetParam().expected));
}

// Polls of 18, 20, 17 and 16 bytes. The 17-byte poll has an empty seat text, and the 16-byte one
// has no closing 0.
const std::string kPoll18 = kPollSig + "c" + Hex("00");
const std::string kPoll20 = kPollSig + "cde" + Hex("00");  // a longer poll: bytes 18.. are its own
const std::string kPoll17 = kPollSig + Hex("00");
const std::string kPoll16 = kPollSig;

// Replies are derived from the poll they answer. Splash keeps the poll's first 17 bytes, puts 0x0A
// at byte 17 and zero-fills to the poll's length plus one. Empty copies the whole poll, sets byte
// 17 to 0x0B and appends one 0, so with kPoll20 the "e" survives. Result keeps 17 bytes, adds 0x0F
// and then the text with no closing 0. A roster is the count as 4 little-endian bytes, then each
// seat text, a 0 and a 4-byte little-endian handle; -2 becomes FE FF FF FF.
INSTANTIATE_TEST_SUITE_P(
    Messages, Build,
    testing::Values(
        BuildCase{"poll", BuildPoll("c"), kPollSig + "c" + Hex("00")},
        BuildCase{"register", BuildRegister("3"), kRegisterSig + "3" + Hex("00")},
        BuildCase{"leave", BuildLeave("3"), kLeaveSig + "3" + Hex("00")},
        BuildCase{"register_empty_seat", BuildRegister(""), kRegisterSig + Hex("00")},
        BuildCase{"register_gbk_seat", BuildRegister("\xD2\xBB"), kRegisterSig + "\xD2\xBB" + Hex("00")},
        BuildCase{"splash", BuildSplashReply(kPoll18), kPollSig + "c" + Hex("0A 00")},
        BuildCase{"empty", BuildEmptyReply(kPoll18), kPollSig + "c" + Hex("0B 00")},
        BuildCase{"result", BuildResultReply(kPoll18, "Q,R95"), kPollSig + "c" + Hex("0F") + "Q,R95"},
        // A long poll grows the splash and empty replies; only the empty reply keeps its bytes.
        BuildCase{"splash_long_poll", BuildSplashReply(kPoll20), kPollSig + "c" + Hex("0A 00 00 00")},
        BuildCase{"empty_long_poll", BuildEmptyReply(kPoll20),
                  kPollSig + "c" + Hex("0B") + "e" + Hex("00 00")},
        BuildCase{"result_long_poll", BuildResultReply(kPoll20, "9"), kPollSig + "c" + Hex("0F") + "9"},
        // Polls too short to hold the code in L + 1 bytes: padded so that byte 17 is there.
        BuildCase{"splash_17", BuildSplashReply(kPoll17), kPollSig + Hex("00 0A")},
        BuildCase{"empty_17", BuildEmptyReply(kPoll17), kPollSig + Hex("00 0B")},
        BuildCase{"splash_16", BuildSplashReply(kPoll16), kPollSig + Hex("00 0A")},
        BuildCase{"empty_16", BuildEmptyReply(kPoll16), kPollSig + Hex("00 0B")},
        BuildCase{"result_16", BuildResultReply(kPoll16, "-1,7"), kPollSig + Hex("00 0F") + "-1,7"},
        BuildCase{
            "roster_two_seats", BuildRoster({{"1", 0x1234}, {"2", -2}}),
            kRosterSig + Hex("02 00 00 00") + "1" + Hex("00 34 12 00 00") + "2" + Hex("00 FE FF FF FF")},
        BuildCase{"roster_empty", BuildRoster({}), kRosterSig + Hex("00 00 00 00")}),
    test::ByName());

// Worked sizes: a splash for an 18-byte poll is 18 + 1 = 19 bytes. A result is 17 + 1 + 5 = 23
// bytes. A two-entry roster is 16 + 4 + 2 × (1 + 1 + 4) = 32 bytes.
TEST(Build, ReplySizesFollowThePollLength) {
  EXPECT_EQ(BuildSplashReply(kPoll18).size(), 19u);
  EXPECT_EQ(BuildEmptyReply(kPoll18).size(), 19u);
  const std::string result = BuildResultReply(kPoll18, "Team5");
  EXPECT_EQ(result.size(), 23u);
  EXPECT_EQ(result.back(), '5');
  EXPECT_EQ(BuildRoster({{"1", 7}, {"2", 8}}).size(), 32u);
}

// ---- Signatures --------------------------------------------------------------------------

TEST(HasSignature, MatchesOnlyTheWholeSixteenBytes) {
  // Only the first 16 bytes are compared, so trailing bytes such as "xyz" do not matter, while a
  // 15-byte text fails.
  EXPECT_TRUE(HasSignature(kPollSig, kPollSignature));
  EXPECT_TRUE(HasSignature(kPollSig, kReplySignature));
  EXPECT_TRUE(HasSignature(kRegisterSig + "xyz", kRegisterSignature));
  EXPECT_TRUE(HasSignature(kLeaveSig, kLeaveSignature));
  EXPECT_TRUE(HasSignature(kRosterSig, kRosterSignature));
  EXPECT_FALSE(HasSignature(kPollSig.substr(0, 15), kPollSignature));
  EXPECT_FALSE(HasSignature(kRegisterSig, kLeaveSignature));
  EXPECT_FALSE(HasSignature(kRosterSig, kPollSignature));
  // Flipping the low bit of each byte in turn proves that all 16 positions take part in the
  // comparison.
  for (std::size_t i = 0; i < 16; ++i) {
    std::string broken = kPollSig;
    broken[i] = static_cast<char>(broken[i] ^ 1);
    EXPECT_FALSE(HasSignature(broken, kPollSignature)) << "byte " << i;
  }
}

// ---- The server's reading rule -----------------------------------------------------------

struct ServerReadCase {
  const char* name;
  std::string read;
  ServerMessageKind kind;
  std::string seat_text;
};

class ServerRead : public testing::TestWithParam<ServerReadCase> {};

TEST_P(ServerRead, TakesTheReadAsOneMessage) {
  // ReadServerMessage sees only the buffer it is given and never splits it into several messages.
  const ServerMessage message = ReadServerMessage(GetParam().read);
  EXPECT_EQ(message.kind, GetParam().kind);
  EXPECT_EQ(test::Dump(message.seat_text), test::Dump(GetParam().seat_text));
}

// Register and Leave need a 0 as the last byte and at least 17 bytes. The seat text is everything
// between the signature and that final 0, inner 0 bytes included, which is why a second message
// joins the seat text. A poll needs only its signature. Roster, unknown or short signatures give
// Ignored.
INSTANTIATE_TEST_SUITE_P(
    Reads, ServerRead,
    testing::Values(
        ServerReadCase{"register", BuildRegister("3"), ServerMessageKind::Register, "3"},
        ServerReadCase{"leave", BuildLeave("3"), ServerMessageKind::Leave, "3"},
        ServerReadCase{"poll", BuildPoll("3"), ServerMessageKind::Poll, ""},
        ServerReadCase{"register_empty_seat_17_bytes", kRegisterSig + Hex("00"), ServerMessageKind::Register,
                       ""},
        ServerReadCase{"register_leading_space", BuildRegister(" 3"), ServerMessageKind::Register, " 3"},
        ServerReadCase{"fifteen_bytes", kRegisterSig.substr(0, 15), ServerMessageKind::Ignored, ""},
        ServerReadCase{"empty_read", "", ServerMessageKind::Ignored, ""},
        ServerReadCase{"register_signature_only", kRegisterSig, ServerMessageKind::Ignored, ""},
        ServerReadCase{"leave_without_closing_zero", kLeaveSig + "3x", ServerMessageKind::Ignored, ""},
        ServerReadCase{"register_without_closing_zero", kRegisterSig + "3", ServerMessageKind::Ignored, ""},
        // A poll's seat text is not read, so it needs no closing 0.
        ServerReadCase{"poll_signature_only", kPollSig, ServerMessageKind::Poll, ""},
        ServerReadCase{"roster_signature", kRosterSig + Hex("00"), ServerMessageKind::Ignored, ""},
        ServerReadCase{"unknown_signature", std::string(18, '\x0E'), ServerMessageKind::Ignored, ""},
        // Two messages in one read are one message: the seat text runs through the second.
        ServerReadCase{"register_then_poll", BuildRegister("1") + BuildPoll("1"), ServerMessageKind::Register,
                       "1" + Hex("00") + kPollSig + "1"}),
    test::ByName());

// ---- The client's reading rule -----------------------------------------------------------

struct ClientReadCase {
  const char* name;
  std::string read;
  ClientMessageKind kind;
  ReplyCode code;
  std::string result_text;
};

class ClientRead : public testing::TestWithParam<ClientReadCase> {};

// A read is a reply only with the poll signature, at least 18 bytes and code 0x0A, 0x0B or 0x0F at
// byte 17.
TEST_P(ClientRead, TakesTheReadAsOneMessage) {
  const ClientMessage message = ReadClientMessage(GetParam().read);
  EXPECT_EQ(message.kind, GetParam().kind);
  // The code column matters only for replies; other rows fill it with Empty, and it is not checked
  // for them.
  if (GetParam().kind == ClientMessageKind::Reply) {
    EXPECT_EQ(message.code, GetParam().code);
  }
  EXPECT_EQ(test::Dump(message.result_text), test::Dump(GetParam().result_text));
}

// Two entries, seats "1" and "2" with handles 7 and 8, 32 bytes in all.
const std::string kRoster2 = BuildRoster({{"1", 7}, {"2", 8}});

// The result text runs from byte 18 up to the first 0 or the end of the read. In
// result_then_roster it stops after the count's first byte 02, because the count's next byte is 0.
// A roster signature makes the whole read a Roster, whatever follows it.
INSTANTIATE_TEST_SUITE_P(
    Reads, ClientRead,
    testing::Values(
        ClientReadCase{"splash", kPollSig + "c" + Hex("0A 00"), ClientMessageKind::Reply, ReplyCode::Splash,
                       ""},
        ClientReadCase{"empty", kPollSig + "c" + Hex("0B 00"), ClientMessageKind::Reply, ReplyCode::Empty,
                       ""},
        ClientReadCase{"splash_18_bytes", kPollSig + "c" + Hex("0A"), ClientMessageKind::Reply,
                       ReplyCode::Splash, ""},
        ClientReadCase{"result", kPollSig + "c" + Hex("0F") + "Team A,95", ClientMessageKind::Reply,
                       ReplyCode::Result, "Team A,95"},
        ClientReadCase{"result_cut_at_zero", kPollSig + "c" + Hex("0F") + "-1,9" + Hex("00") + "5",
                       ClientMessageKind::Reply, ReplyCode::Result, "-1,9"},
        ClientReadCase{"result_empty_text", kPollSig + "c" + Hex("0F"), ClientMessageKind::Reply,
                       ReplyCode::Result, ""},
        ClientReadCase{"code_12", kPollSig + "c" + Hex("0C 00"), ClientMessageKind::Ignored, ReplyCode::Empty,
                       ""},
        ClientReadCase{"seventeen_bytes", kPollSig + "c", ClientMessageKind::Ignored, ReplyCode::Empty, ""},
        ClientReadCase{"fifteen_bytes", kRosterSig.substr(0, 15), ClientMessageKind::Ignored,
                       ReplyCode::Empty, ""},
        ClientReadCase{"register_signature", BuildRegister("1"), ClientMessageKind::Ignored, ReplyCode::Empty,
                       ""},
        ClientReadCase{"roster", kRoster2, ClientMessageKind::Roster, ReplyCode::Empty, ""},
        ClientReadCase{"roster_signature_only", kRosterSig, ClientMessageKind::Roster, ReplyCode::Empty, ""},
        // A roster first: the whole read is a roster, the reply behind it is lost.
        ClientReadCase{"roster_then_reply", kRoster2 + BuildSplashReply(BuildPoll("1")),
                       ClientMessageKind::Roster, ReplyCode::Empty, ""},
        // A reply first: the roster runs into the result text up to its first 0 byte.
        ClientReadCase{"result_then_roster", kPollSig + "c" + Hex("0F") + "A,95" + kRoster2,
                       ClientMessageKind::Reply, ReplyCode::Result, "A,95" + kRosterSig + Hex("02")}),
    test::ByName());

// ---- Roster entries ----------------------------------------------------------------------

std::string RosterHead(std::int32_t count) {
  // The count goes through uint32_t before shifting, so a negative count is written as its
  // two's-complement bytes; -1 becomes FF FF FF FF.
  std::string head = kRosterSig;
  for (int shift = 0; shift < 32; shift += 8)
    head += static_cast<char>((static_cast<std::uint32_t>(count) >> shift) & 0xFF);
  return head;
}

// Each entry is the seat text, a 0, then the handle, which defaults to 1.
std::string Entry(const std::string& seat, const std::string& handle = Hex("01 00 00 00")) {
  return seat + std::string(1, '\0') + handle;
}

struct RosterCase {
  const char* name;
  std::string message;
  std::vector<RosterEntry> entries;
  std::size_t consumed;
};

class RosterRead : public testing::TestWithParam<RosterCase> {};

TEST_P(RosterRead, FollowsTheCountTheSkipAndTheStopRules) {
  // consumed starts at 12345, so each row proves that the call sets it.
  std::size_t consumed = 12345;
  EXPECT_EQ(ReadRosterEntries(GetParam().message, &consumed), GetParam().entries);
  EXPECT_EQ(consumed, GetParam().consumed);
}

const std::string kLong256 = Repeat('x', 256);
const std::string kLong255 = Repeat('y', 255);

// Entries are read until the count is used up or the bytes run out. A seat text up to 255 bytes is
// kept, and one of 256 bytes is skipped but still counted. A cut-off entry is dropped but its
// bytes are consumed. Worked: an empty seat gives 16 + 4 + 1 + 4 = 25, and a 256-byte seat gives
// 20 + 257 + 4 = 281. If the 4-byte count itself is incomplete, every byte is consumed, as in the
// 19-byte case. With a count of 0 or below, nothing after the count is consumed.
INSTANTIATE_TEST_SUITE_P(
    Rosters, RosterRead,
    testing::Values(
        RosterCase{"two_seats", kRoster2, {{"1", 7}, {"2", 8}}, 32},
        RosterCase{"handle_little_endian_signed",
                   RosterHead(2) + Entry("1", Hex("78 56 34 12")) + Entry("2", Hex("FF FF FF FF")),
                   {{"1", 0x12345678}, {"2", -1}},
                   32},
        RosterCase{"count_zero", RosterHead(0) + Entry("1"), {}, 20},
        RosterCase{"count_negative", RosterHead(-1) + Entry("1"), {}, 20},
        RosterCase{"nineteen_bytes", kRosterSig + Hex("01 00 00"), {}, 19},
        RosterCase{"signature_only", kRosterSig, {}, 16},
        RosterCase{
            "bytes_after_the_last_counted_entry", RosterHead(1) + Entry("1") + Entry("2"), {{"1", 1}}, 26},
        RosterCase{"count_beyond_the_entries", RosterHead(3) + Entry("1"), {{"1", 1}}, 26},
        RosterCase{
            "huge_count", RosterHead(std::numeric_limits<std::int32_t>::max()) + Entry("1"), {{"1", 1}}, 26},
        RosterCase{"empty_seat_text", RosterHead(1) + Entry(""), {{"", 1}}, 25},
        RosterCase{"seat_text_of_255_bytes_is_kept", RosterHead(1) + Entry(kLong255), {{kLong255, 1}}, 280},
        // Skipped, still counted: the next entry starts 5 bytes after the long text's 0.
        RosterCase{"seat_text_of_256_bytes_is_skipped",
                   RosterHead(2) + Entry(kLong256) + Entry("2"),
                   {{"2", 1}},
                   287},
        RosterCase{"skip_uses_up_the_count", RosterHead(1) + Entry(kLong256) + Entry("2"), {}, 281},
        RosterCase{"skipped_last_entry_without_handle", RosterHead(1) + kLong256 + Hex("00 01"), {}, 278},
        RosterCase{"seat_text_without_zero", RosterHead(2) + Entry("1") + "2", {{"1", 1}}, 27},
        RosterCase{
            "handle_cut_short", RosterHead(2) + Entry("1") + "2" + Hex("00 01 02 03"), {{"1", 1}}, 31}),
    test::ByName());

TEST(RosterRead, KeepsTheFirstEntriesAndStillReadsToTheEnd) {
  // The count of 3 covers "1", the long text and "2", so Entry("3") and "tail" are left
  // unconsumed.
  const std::string message = RosterHead(3) + Entry("1") + Entry(kLong256) + Entry("2") + Entry("3") + "tail";
  // keep caps only the returned list; the long text is skipped in every case, so at most two
  // entries come back even with keep = 3.
  for (std::size_t keep : {0, 1, 2, 3}) {
    SCOPED_TRACE(keep);
    std::size_t consumed = 0;
    const std::vector<RosterEntry> all = {{"1", 1}, {"2", 1}};
    EXPECT_EQ(ReadRosterEntries(message, &consumed, keep),
              std::vector<RosterEntry>(
                  all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(keep, 2))));
    EXPECT_EQ(consumed, message.size() - Entry("3").size() - 4);
  }
}

// Leading blanks, bytes above 0x7F, an empty seat and negative or zero handles all round-trip, and
// the whole message is consumed.
TEST(RosterRead, RoundTripsWhatTheServerBuilds) {
  const std::vector<RosterEntry> entries = {{"1", 100}, {" 3", 2000}, {"\xB6\xFE", -5}, {"", 0}};
  const std::string message = BuildRoster(entries);
  std::size_t consumed = 0;
  EXPECT_EQ(ReadRosterEntries(message, &consumed), entries);
  EXPECT_EQ(consumed, message.size());
  EXPECT_EQ(ReadRosterEntries(message), entries);  // `consumed` is optional
}

}  // namespace
}  // namespace wire
