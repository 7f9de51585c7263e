// The server's handling of what its connections send, read after read. The seat list, the
// connections' pending tails, the display mode and the result table live on from one input to
// the next, as they do in the running server, so that a run can build up state no single input
// reaches.
//
// An input is a script: each step is a read on one of eight connections, the close of one, or a
// hotkey (a mode, a text choice and, for the loading hotkey, the bytes of a result file).
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "message_stream.h"
#include "poll_answer.h"
#include "result_table.h"
#include "seat_registry.h"
#include "wire_format.h"

namespace {

using server::SocketHandle;

constexpr std::string_view kPrefix = "\xCF\xD4\xCA\xBE\xC6\xC1:";  // GBK, as the window's own texts
constexpr std::string_view kSeparator = " \xCC\xD7\xBD\xD3\xD7\xD6: ";

struct Server {
  std::map<SocketHandle, wire::ServerMessageSplitter> connections;
  server::SeatRegistry seats;
  server::ResultTable table;
  std::string mode;
  server::ResultTextChoice choice = server::ResultTextChoice::SecondName;
};

Server& State() {
  static Server* server = new Server;  // lives for the whole run, like the program's window
  return *server;
}

void CheckSeats(const server::SeatRegistry& seats) {
  FUZZ_CHECK(seats.records().size() == seats.lines().size());
  FUZZ_CHECK(seats.records().size() <= server::SeatRegistry::kMaxSeats);
  std::map<SocketHandle, std::size_t> held;
  for (const server::SeatRecord& record : seats.records())
    FUZZ_CHECK(++held[record.handle] <= server::SeatRegistry::kMaxSeatsPerConnection);
  std::vector<wire::RosterEntry> expected;
  for (const server::SeatRecord& record : seats.records()) {
    FUZZ_CHECK(record.seat_text.size() <= wire::kMaxSeatTextLength);
    FUZZ_CHECK(server::JudgeSeatText(record.seat_text) == server::SeatVerdict::Accepted);
    FUZZ_CHECK(record.seat_text.find('\0') == std::string::npos);
    expected.push_back({record.seat_text, record.handle});
  }
  // What a screen reads back from the roster is exactly the seat list.
  if (!seats.empty()) {
    const std::string roster = seats.Roster();
    std::size_t consumed = 0;
    FUZZ_CHECK(wire::ReadRosterEntries(roster, &consumed) == expected);
    FUZZ_CHECK(consumed == roster.size());
  }
}

void CheckReply(std::string_view poll, const std::string& reply) {
  FUZZ_CHECK(reply.size() >= wire::kReplyHeaderLength);
  FUZZ_CHECK(wire::HasSignature(reply, wire::kPollSignature));
  FUZZ_CHECK(reply[16] == poll[16]);
  const wire::ClientMessage read = wire::ReadClientMessage(reply);
  FUZZ_CHECK(read.kind == wire::ClientMessageKind::Reply);
  if (read.code != wire::ReplyCode::Result)
    FUZZ_CHECK(reply.size() == std::max(poll.size() + 1, std::size_t{18}));
}

// Closing a connection, from either side: every seat it registered leaves the list.
void Close(Server& s, SocketHandle handle) {
  s.connections.erase(handle);
  s.seats.RemoveConnection(handle, kSeparator);
  for (const server::SeatRecord& record : s.seats.records()) FUZZ_CHECK(record.handle != handle);
}

void Register(Server& s, std::string_view message, SocketHandle handle) {
  if (message.size() <= wire::kSignatureLength || message.back() != '\0') return;
  const std::string_view seat_text = message.substr(wire::kSignatureLength, message.size() - 17);
  switch (server::DecideRegister(seat_text, s.seats, handle)) {
    case server::RegisterAction::Ignore:
      return;
    case server::RegisterAction::Leave:
      s.seats.Remove(seat_text, handle, kPrefix, kSeparator);
      return;
    case server::RegisterAction::LeaveAndClose:
      s.seats.Remove(seat_text, handle, kPrefix, kSeparator);
      Close(s, handle);
      return;
    case server::RegisterAction::Close:
      Close(s, handle);
      return;
    case server::RegisterAction::Append:
      break;
  }
  s.seats.Append(seat_text, handle, kPrefix, kSeparator);
  FUZZ_CHECK(s.seats.SeatTextOf(handle).has_value());
}

void Leave(Server& s, std::string_view message, SocketHandle handle) {
  if (message.size() <= wire::kSignatureLength || message.back() != '\0') return;
  const std::string_view seat_text = message.substr(wire::kSignatureLength, message.size() - 17);
  if (seat_text.size() > wire::kMaxSeatTextLength) return;
  const std::size_t before = s.seats.records().size();
  const bool removed = s.seats.Remove(seat_text, handle, kPrefix, kSeparator);
  FUZZ_CHECK(s.seats.records().size() == before - (removed ? 1 : 0));
}

void Poll(Server& s, std::string_view poll, SocketHandle handle) {
  const std::optional<std::string> reply =
      server::AnswerPoll(poll, s.mode, s.seats.SeatTextOf(handle), s.table, s.choice);
  if (reply) CheckReply(poll, *reply);
  // Splash mode answers every poll; modes other than splash and result answer none.
  if (s.mode == server::kSplashMode) FUZZ_CHECK(reply.has_value());
  if (s.mode != server::kSplashMode && s.mode != server::kResultMode) FUZZ_CHECK(!reply.has_value());
}

void Read(Server& s, SocketHandle handle, std::string_view bytes) {
  wire::ServerMessageSplitter& splitter = s.connections[handle];
  const std::vector<std::string> messages = splitter.Feed(bytes);
  if (splitter.overflowed()) {
    Close(s, handle);
    return;
  }
  FUZZ_CHECK(splitter.pending() <= wire::ServerMessageSplitter::kMaxPending);
  for (const std::string& message : messages) {
    if (!s.connections.contains(handle)) return;  // closed by an earlier message of this read
    // Each message is one whole register, leave or poll: its signature, then bytes up to its 0.
    FUZZ_CHECK(message.size() > wire::kSignatureLength);
    FUZZ_CHECK(message.find('\0', wire::kSignatureLength) == message.size() - 1);
    const wire::ServerMessage read = wire::ReadServerMessage(message);
    FUZZ_CHECK(read.kind != wire::ServerMessageKind::Ignored);
    switch (read.kind) {
      case wire::ServerMessageKind::Register:
        Register(s, message, handle);
        break;
      case wire::ServerMessageKind::Leave:
        Leave(s, message, handle);
        break;
      case wire::ServerMessageKind::Poll:
        Poll(s, message, handle);
        break;
      case wire::ServerMessageKind::Ignored:
        break;
    }
  }
}

void HotKey(Server& s, fuzz::Input& in) {
  const std::uint8_t how = in.Byte();
  static constexpr std::string_view kModes[] = {"", "A", "B", "C", "AB", std::string_view("\0", 1)};
  s.mode = std::string(kModes[(how & 7) % std::size(kModes)]);
  s.choice = static_cast<server::ResultTextChoice>((how >> 4) % 3);
  s.table.Clear();
  if (how & 8) s.table.Load(in.Text());
  for (std::size_t n = 0; n <= s.table.LineCount() + 1; ++n)
    FUZZ_CHECK(s.table.Line(n).size() <= server::ResultTable::kMaxLineLength);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Server& s = State();
  fuzz::Input in(data, size);
  while (!in.empty()) {
    const std::uint8_t step = in.Byte();
    const SocketHandle handle = 3 + (step & 7);
    switch ((step >> 3) % 8) {
      case 0:
        Close(s, handle);
        break;
      case 1:
        HotKey(s, in);
        break;
      default:
        Read(s, handle, (step & 0x80) ? in.Text() : in.ShortText());
        break;
    }
    FUZZ_CHECK(s.seats.records().size() == s.seats.lines().size());
  }
  CheckSeats(s.seats);  // once an input, so that long scripts stay quick
  return 0;
}
