/*
 * Tests ServerMessageSplitter and SplitClientRead on messages made by wire_format's builders. The
 * server cases feed a list of reads through one splitter, then compare every message handed out
 * and the size of the tail left pending. Other server tests cut a stream at every offset, feed it
 * one byte at a time, pass 20000 messages in a single read, and push against kMaxPending. The
 * client cases split one read each, and the last test reads the pieces back with wire_format's
 * readers.
 */
#include "message_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_helpers.h"
#include "wire_format.h"

namespace wire {
namespace {

using test::Dump;
using test::Hex;

using Messages = std::vector<std::string>;

// Messages compared as hex dumps, so that a failure shows the bytes.
std::vector<std::string> Dumps(const Messages& messages) {
  std::vector<std::string> dumps;
  for (const auto& m : messages) dumps.push_back(Dump(m));
  return dumps;
}

// The register and leave signatures use the same two byte values in opposite order, as do the poll
// and roster signatures. So 0x0E can begin a register signature, and 0x0A a leave or roster one.
const std::string kPollSig = Hex("0F 0A 0F 0A 0F 0A 0F 0A 0F 0A 0F 0A 0F 0A 0F 0A");
const std::string kRegisterSig = Hex("0E 0A 0E 0A 0E 0A 0E 0A 0E 0A 0E 0A 0E 0A 0E 0A");
const std::string kLeaveSig = Hex("0A 0E 0A 0E 0A 0E 0A 0E 0A 0E 0A 0E 0A 0E 0A 0E");
const std::string kRosterSig = Hex("0A 0F 0A 0F 0A 0F 0A 0F 0A 0F 0A 0F 0A 0F 0A 0F");

// Each of these is its signature, the seat "3" and a closing 0: 18 bytes. The split tests below
// rely on that length.
const std::string kRegister = BuildRegister("3");
const std::string kPoll = BuildPoll("3");
const std::string kLeave = BuildLeave("3");

// ---- Server side -------------------------------------------------------------------------

Messages FeedAll(ServerMessageSplitter& splitter, const std::vector<std::string>& reads) {
  // Collects the output of every read into one list, so a case sees the splitter's whole result
  // regardless of how the bytes were cut.
  Messages out;
  for (const auto& read : reads)
    for (auto& message : splitter.Feed(read)) out.push_back(std::move(message));
  return out;
}

struct ServerStreamCase {
  const char* name;
  std::vector<std::string> reads;
  Messages expected;
  std::size_t pending_after;
};

class ServerStream : public testing::TestWithParam<ServerStreamCase> {};

// Every case must also finish without overflowing.
TEST_P(ServerStream, HandsOutWholeMessages) {
  ServerMessageSplitter splitter;
  EXPECT_EQ(Dumps(FeedAll(splitter, GetParam().reads)), Dumps(GetParam().expected));
  EXPECT_EQ(splitter.pending(), GetParam().pending_after);
  EXPECT_FALSE(splitter.overflowed());
}

// In unknown_signature_ending_like_one, only the last 0x0E can still begin a register signature,
// so 1 byte is kept. In garbage_between, 0F begins a poll signature but 0B breaks it. In
// cut_register_then_poll, the poll signature arrives before the register's 0, so the register is
// dropped. In endless_signatures, each signature is dropped when the next one appears. In the last
// case, a trailing 0A first looks like the start of a signature, yet the 0 from the next read
// still ends the register with it.
INSTANTIATE_TEST_SUITE_P(
    Reads, ServerStream,
    testing::Values(
        // One message per read, as the peers send them: the read itself, unchanged.
        ServerStreamCase{"register", {kRegister}, {kRegister}, 0},
        ServerStreamCase{"leave", {kLeave}, {kLeave}, 0}, ServerStreamCase{"poll", {kPoll}, {kPoll}, 0},
        ServerStreamCase{"register_empty_seat", {kRegisterSig + Hex("00")}, {kRegisterSig + Hex("00")}, 0},
        ServerStreamCase{"long_seat_text",
                         {BuildRegister(std::string(300, '7'))},
                         {BuildRegister(std::string(300, '7'))},
                         0},
        // Reads that hold no message give none, and leave behind only what may begin one.
        ServerStreamCase{"fifteen_bytes_of_garbage", {std::string(15, 'x')}, {}, 0},
        ServerStreamCase{"fifteen_bytes_of_a_signature", {kPollSig.substr(0, 15)}, {}, 15},
        ServerStreamCase{"unknown_signature", {std::string(18, '\x0B')}, {}, 0},
        ServerStreamCase{"unknown_signature_ending_like_one", {std::string(18, '\x0E')}, {}, 1},
        ServerStreamCase{"roster_sent_to_server", {BuildRoster({{"1", 0x30303030}})}, {}, 0},
        ServerStreamCase{"empty_read", {""}, {}, 0},
        // Several messages in one read come out one after the other.
        ServerStreamCase{"three_in_one_read", {kRegister + kPoll + kLeave}, {kRegister, kPoll, kLeave}, 0},
        ServerStreamCase{"zero_ends_the_message",
                         {kRegisterSig + "1" + Hex("00") + "2" + Hex("00")},
                         {kRegisterSig + "1" + Hex("00")},
                         0},
        // A message split over reads waits for its end.
        ServerStreamCase{"split_in_the_signature", {kPoll.substr(0, 5), kPoll.substr(5)}, {kPoll}, 0},
        ServerStreamCase{"split_before_the_zero", {kPoll.substr(0, 17), kPoll.substr(17)}, {kPoll}, 0},
        ServerStreamCase{"split_with_a_second_message",
                         {kPoll + kLeave.substr(0, 9), kLeave.substr(9)},
                         {kPoll, kLeave},
                         0},
        ServerStreamCase{"tail_waits", {kPoll + kLeave.substr(0, 17)}, {kPoll}, 17},
        // Garbage around messages is dropped; the messages still come through.
        ServerStreamCase{"garbage_before", {"garbage" + kPoll}, {kPoll}, 0},
        ServerStreamCase{"garbage_between", {kPoll + "xy" + Hex("00 0F 0B") + kLeave}, {kPoll, kLeave}, 0},
        ServerStreamCase{"garbage_after", {kPoll + "zz"}, {kPoll}, 0},
        ServerStreamCase{"signature_prefix_then_poll", {kPollSig.substr(0, 15), kPoll}, {kPoll}, 0},
        ServerStreamCase{"broken_signature_then_poll", {kPollSig.substr(0, 15) + "\x0E" + kPoll}, {kPoll}, 0},
        // A message that lost its 0 does not swallow the next one.
        ServerStreamCase{"cut_register_then_poll", {kRegisterSig + "1", kPoll}, {kPoll}, 0},
        ServerStreamCase{"cut_register_then_poll_in_pieces",
                         {kRegisterSig + "1" + kPollSig.substr(0, 7), kPollSig.substr(7) + "3", Hex("00")},
                         {kPoll},
                         0},
        ServerStreamCase{"endless_signatures", {kPollSig + kPollSig + kPollSig + kPoll}, {kPoll}, 0},
        // A seat text may end in a byte that also opens a signature.
        ServerStreamCase{"seat_text_ends_like_a_signature",
                         {kRegisterSig + "1" + Hex("0A"), Hex("00")},
                         {kRegisterSig + "1" + Hex("0A 00")},
                         0}),
    test::ByName());

// cut runs through stream.size() inclusive, so either read may be empty. The leave's seat bytes
// lie above 127, showing that such bytes pass through.
TEST(ServerStream, ReassemblesAMessageCutAtAnyPoint) {
  const std::string stream = kRegister + kPoll + BuildLeave("\xB6\xFE");
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    ServerMessageSplitter splitter;
    EXPECT_EQ(Dumps(FeedAll(splitter, {stream.substr(0, cut), stream.substr(cut)})),
              Dumps({kRegister, kPoll, BuildLeave("\xB6\xFE")}))
        << "cut at " << cut;
  }
}

// The noise between messages is dropped, and nothing is left pending once the last byte arrives.
TEST(ServerStream, ReassemblesOneByteReads) {
  const std::string stream = kRegister + "noise" + kPoll + kPoll + kLeave;
  std::vector<std::string> reads;
  for (char c : stream) reads.emplace_back(1, c);
  ServerMessageSplitter splitter;
  EXPECT_EQ(Dumps(FeedAll(splitter, reads)), Dumps({kRegister, kPoll, kPoll, kLeave}));
  EXPECT_EQ(splitter.pending(), 0u);
}

// 20000 polls of 18 bytes make 360000 bytes, far above kMaxPending. The bound limits only the
// incomplete tail, not the size of a read of whole messages.
TEST(ServerStream, ManyMessagesInOneLargeRead) {
  std::string read;
  for (int i = 0; i < 20000; ++i) read += kPoll;
  ServerMessageSplitter splitter;
  const Messages messages = splitter.Feed(read);
  ASSERT_EQ(messages.size(), 20000u);
  EXPECT_EQ(messages.back(), kPoll);
  EXPECT_EQ(splitter.pending(), 0u);
}

// ---- Server side: memory bound -----------------------------------------------------------

TEST(ServerStreamBound, AnUnendedMessageOverflowsPastTheBound) {
  ServerMessageSplitter splitter;
  // 16 signature bytes plus kMaxPending - 16 '1's leave exactly kMaxPending (4096) bytes pending.
  // That is allowed.
  const std::string head = kRegisterSig + std::string(ServerMessageSplitter::kMaxPending - 16, '1');
  EXPECT_TRUE(splitter.Feed(kPoll + head).size() == 1);
  EXPECT_EQ(splitter.pending(), ServerMessageSplitter::kMaxPending);
  EXPECT_FALSE(splitter.overflowed());

  // One more byte makes 4097 pending, which sets overflowed() and empties the tail.
  EXPECT_TRUE(splitter.Feed("1").empty());
  EXPECT_TRUE(splitter.overflowed());
  EXPECT_EQ(splitter.pending(), 0u);
  EXPECT_TRUE(splitter.Feed(kPoll).empty());  // the connection is done with
}

TEST(ServerStreamBound, AMessageJustWithinTheBoundComesThrough) {
  ServerMessageSplitter splitter;
  const std::string seat(ServerMessageSplitter::kMaxPending - 16, '2');
  // A seat of 4080 bytes gives 16 + 4080 + 1 = 4097 bytes. Without its 0 the message is 4096
  // bytes, which is within the bound, and the 0 then completes it.
  const std::string message = BuildRegister(seat);  // kMaxPending + 1 bytes with its 0
  EXPECT_TRUE(splitter.Feed(message.substr(0, message.size() - 1)).empty());
  EXPECT_EQ(Dumps(splitter.Feed(message.substr(message.size() - 1))), Dumps({message}));
  EXPECT_FALSE(splitter.overflowed());
}

TEST(ServerStreamBound, GarbageNeverAccumulates) {
  ServerMessageSplitter splitter;
  // Each 1008-byte read opens a poll signature that 0B breaks, and ends with a register
  // signature's start cut by 00. Pending stays under 16 bytes after every read, and a later poll
  // still comes through.
  const std::string garbage = "\x0F\x0A\x0F\x0B" + std::string(1000, 'g') + Hex("0E 0A 0E 00");
  for (int i = 0; i < 1000; ++i) {
    EXPECT_TRUE(splitter.Feed(garbage).empty());
    ASSERT_LT(splitter.pending(), 16u);
  }
  EXPECT_FALSE(splitter.overflowed());
  EXPECT_EQ(Dumps(splitter.Feed(kPoll)), Dumps({kPoll}));
}

TEST(ServerStreamBound, RepeatedSignaturesNeverAccumulate) {
  ServerMessageSplitter splitter;
  for (int i = 0; i < 1000; ++i) {
    // Each whole signature is dropped when the next one arrives before its 0, so at most one
    // signature (16 bytes) remains. That leftover poll signature is itself dropped when kPoll's
    // signature follows.
    EXPECT_TRUE(splitter.Feed(kRegisterSig + kLeaveSig + kPollSig).empty());
    ASSERT_LE(splitter.pending(), 16u);
  }
  EXPECT_FALSE(splitter.overflowed());
  EXPECT_EQ(Dumps(splitter.Feed(kPoll)), Dumps({kPoll}));
}

// ---- Client side -------------------------------------------------------------------------

struct ClientSplitCase {
  const char* name;
  std::string read;
  Messages expected;
};

class ClientSplit : public testing::TestWithParam<ClientSplitCase> {};

TEST_P(ClientSplit, CutsOneReadIntoMessages) {
  EXPECT_EQ(Dumps(SplitClientRead(GetParam().read)), Dumps(GetParam().expected));
}

const std::string kSplash = BuildSplashReply(kPoll);
const std::string kEmpty = BuildEmptyReply(kPoll);
const std::string kResult = BuildResultReply(kPoll, "Team A,95");
// 0x0A0F0A0F repeats the roster signature's byte pair. Only the roster's count and entries keep
// that value from being taken as the start of the next message.
const std::string kRoster1 = BuildRoster({{"3", 0x0A0F0A0F}});
const std::string kRoster2 = BuildRoster({{"1", 7}, {"3", 0x1234}});
const std::string kRoster0 = BuildRoster({});

// short_reply and short_roster show that a read holding a single message is yielded unchanged even
// when the message is incomplete. fifteen_bytes holds no whole signature and yields nothing, and
// so do 40 bytes of 0x0A. An entry whose handle is 256 bytes is still passed over as counted, so
// the splash after it is found.
INSTANTIATE_TEST_SUITE_P(
    Reads, ClientSplit,
    testing::Values(
        // A read holding one message yields it unchanged.
        ClientSplitCase{"splash", kSplash, {kSplash}}, ClientSplitCase{"empty", kEmpty, {kEmpty}},
        ClientSplitCase{"result", kResult, {kResult}}, ClientSplitCase{"roster", kRoster2, {kRoster2}},
        ClientSplitCase{"roster_count_zero", kRoster0, {kRoster0}},
        ClientSplitCase{"short_reply", kPollSig + "3", {kPollSig + "3"}},
        ClientSplitCase{"reply_code_12", kPollSig + "3" + Hex("0C 00"), {kPollSig + "3" + Hex("0C 00")}},
        ClientSplitCase{"short_roster", kRosterSig + Hex("01 00"), {kRosterSig + Hex("01 00")}},
        ClientSplitCase{"empty_read", "", {}}, ClientSplitCase{"fifteen_bytes", kRosterSig.substr(0, 15), {}},
        // Several messages in one read.
        ClientSplitCase{"roster_then_reply", kRoster2 + kSplash, {kRoster2, kSplash}},
        ClientSplitCase{"reply_then_roster", kResult + kRoster2, {kResult, kRoster2}},
        ClientSplitCase{"reply_then_reply", kSplash + kResult + kEmpty, {kSplash, kResult, kEmpty}},
        ClientSplitCase{"roster_then_roster", kRoster1 + kRoster2, {kRoster1, kRoster2}},
        ClientSplitCase{"empty_roster_then_reply", kRoster0 + kResult, {kRoster0, kResult}},
        ClientSplitCase{"handle_that_looks_like_a_signature", kRoster1 + kRoster1, {kRoster1, kRoster1}},
        ClientSplitCase{"skipped_long_entry_then_reply",
                        BuildRoster({{std::string(256, 'L'), 1}, {"2", 2}}) + kSplash,
                        {BuildRoster({{std::string(256, 'L'), 1}, {"2", 2}}), kSplash}},
        // Bytes that belong to no message are dropped.
        ClientSplitCase{"garbage_before", "junk" + kSplash, {kSplash}},
        ClientSplitCase{"bytes_after_the_counted_entries", kRoster1 + "tail", {kRoster1}},
        ClientSplitCase{"garbage_only", std::string(40, '\x0A'), {}}),
    test::ByName());

// Parsing each piece gives back the original content, so splitting neither trims nor mixes bytes
// between messages.
TEST(ClientSplit, EveryPieceReadsAsTheMessageItWas) {
  const std::string read = kRoster2 + kResult + kRoster1 + kSplash;
  const Messages messages = SplitClientRead(read);
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(ReadClientMessage(messages[0]).kind, ClientMessageKind::Roster);
  EXPECT_EQ(ReadRosterEntries(messages[0]), (std::vector<RosterEntry>{{"1", 7}, {"3", 0x1234}}));
  EXPECT_EQ(ReadClientMessage(messages[1]).result_text, "Team A,95");
  EXPECT_EQ(ReadRosterEntries(messages[2]), (std::vector<RosterEntry>{{"3", 0x0A0F0A0F}}));
  EXPECT_EQ(ReadClientMessage(messages[3]).code, ReplyCode::Splash);
}

}  // namespace
}  // namespace wire
