// The server core fed what its connections send, read after read. The core lives on from one
// input to the next, as it does in the running server, so that a run can build up state no
// single input reaches.
//
// An input is a script: each step is a connect, a read, a close or a failure on one of eight
// connections, a hotkey (a mode and, for the loading hotkey, the bytes of a result file), a name
// choice, a tick of the clock, a double-click on the list, or a stop of the listener.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "server_core.h"
#include "wire_format.h"

namespace {

using server::ConnectionId;
using server::Effect;
using server::Effects;

constexpr std::string_view kPrefix = "\xCF\xD4\xCA\xBE\xC6\xC1:";  // GBK, as the window's own texts
constexpr std::string_view kSeparator = " \xCC\xD7\xBD\xD3\xD7\xD6: ";

struct Run {
  server::ServerCore core{std::string(kPrefix), std::string(kSeparator)};
  std::set<ConnectionId> open;  // what the window would hold
  server::Clock::time_point now{};
};

Run& State() {
  static Run* run = new Run;  // lives for the whole run, like the program's window
  return *run;
}

void CheckSeats(const server::SeatRegistry& seats) {
  FUZZ_CHECK(seats.records().size() == seats.lines().size());
  FUZZ_CHECK(seats.records().size() <= server::SeatRegistry::kMaxSeats);
  std::map<ConnectionId, std::size_t> held;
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

// Whatever the core sends is a whole roster or a whole reply, to a connection the window holds;
// what it closes, the window held, and the core forgets it with all its seats.
void Apply(Run& run, const Effects& effects) {
  for (const Effect& effect : effects) {
    switch (effect.kind) {
      case Effect::Kind::Send: {
        FUZZ_CHECK(run.open.contains(effect.connection));
        const wire::ClientMessage read = wire::ReadClientMessage(effect.bytes);
        FUZZ_CHECK(read.kind != wire::ClientMessageKind::Ignored);
        if (read.kind == wire::ClientMessageKind::Roster) {
          std::size_t consumed = 0;
          FUZZ_CHECK(!wire::ReadRosterEntries(effect.bytes, &consumed).empty());
          FUZZ_CHECK(consumed == effect.bytes.size());
        }
        break;
      }
      case Effect::Kind::Close:
        FUZZ_CHECK(run.open.erase(effect.connection) == 1);
        FUZZ_CHECK(!run.core.Knows(effect.connection));
        FUZZ_CHECK(!run.core.seats().SeatTextOf(effect.connection).has_value());
        break;
      case Effect::Kind::SeatsChanged:
        break;
    }
  }
  FUZZ_CHECK(run.core.seats().records().size() == run.core.seats().lines().size());
  for (const server::SeatRecord& record : run.core.seats().records())
    FUZZ_CHECK(run.core.Knows(record.handle));
  FUZZ_CHECK(run.core.connection_count() == run.open.size());
}

void Read(Run& run, ConnectionId id, std::string_view bytes) {
  const Effects effects = run.core.Received(id, bytes, run.now);
  if (!run.open.contains(id)) FUZZ_CHECK(effects.empty());
  // A poll in splash mode is answered whoever sends it. The reply echoes the poll as the
  // stream cut it, which is longer than these bytes when an earlier read left the opening of a
  // poll signature pending: only its kind is certain.
  if (run.open.contains(id) && run.core.mode() == server::DisplayMode::Splash &&
      bytes == wire::BuildPoll("1")) {
    bool answered = false;
    for (const Effect& effect : effects) {
      if (effect.kind != Effect::Kind::Send || effect.connection != id) continue;
      const wire::ClientMessage reply = wire::ReadClientMessage(effect.bytes);
      answered |= reply.kind == wire::ClientMessageKind::Reply && reply.code == wire::ReplyCode::Splash;
    }
    FUZZ_CHECK(answered);
  }
  Apply(run, effects);
}

void HotKey(Run& run, fuzz::Input& in) {
  const std::uint8_t how = in.Byte();
  static constexpr server::DisplayMode kModes[] = {server::DisplayMode::None, server::DisplayMode::Splash,
                                                   server::DisplayMode::Results};
  std::optional<std::string> file;
  if (how & 8) file = std::string(in.Text());
  Apply(run, run.core.HotKey(kModes[(how & 7) % std::size(kModes)], file));
  const server::ResultTable& table = run.core.result_table();
  for (std::size_t n = 0; n <= table.LineCount() + 1; ++n)
    FUZZ_CHECK(table.Line(n).size() <= server::ResultTable::kMaxLineLength);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Run& run = State();
  fuzz::Input in(data, size);
  while (!in.empty()) {
    const std::uint8_t step = in.Byte();
    const ConnectionId id = 3 + (step & 7);
    switch ((step >> 3) % 16) {
      case 0:
        run.open.erase(id);  // the window lets go of the socket first
        Apply(run, run.core.Closed(id));
        break;
      case 1:
        HotKey(run, in);
        break;
      case 2:
        Apply(run, run.core.Failed(id));  // its Close lets go of the socket
        FUZZ_CHECK(!run.core.Knows(id) && !run.open.contains(id));
        break;
      case 3:
        Apply(run, run.core.ChoiceChanged(static_cast<server::ResultTextChoice>(in.Byte() % 3)));
        break;
      case 4:
        run.now += std::chrono::milliseconds(in.Word());
        Apply(run, run.core.Tick(run.now));
        break;
      case 5:
        Apply(run, run.core.ResendRoster());
        break;
      case 6:
        if (step & 0x80) {
          Apply(run, run.core.Stop());
          FUZZ_CHECK(run.open.empty() && run.core.seats().empty());
          break;
        }
        [[fallthrough]];
      case 7: {
        // A descriptor reused while the window still held the old connection: it is gone.
        run.open.erase(id);
        const Effects effects = run.core.Connected(id, run.now);
        run.open.insert(id);
        Apply(run, effects);
        break;
      }
      default:
        Read(run, id, (step & 0x80) ? in.Text() : in.ShortText());
        break;
    }
  }
  CheckSeats(run.core.seats());  // once an input, so that long scripts stay quick
  return 0;
}
