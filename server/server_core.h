// The server's rules without its window: what each connection sends, the seats, the display mode,
// the result table and the name choice, and what goes back out.
//
// The window feeds events in and applies the effects that come back; it owns no rule of its own.
// Connections are named by an id that the window chooses (the socket descriptor, which the roster
// and the seat lines show).
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "message_stream.h"
#include "poll_answer.h"
#include "result_table.h"
#include "seat_registry.h"

namespace server {

using ConnectionId = SocketHandle;
using Clock = std::chrono::steady_clock;

// What the window has to do after an event, in order.
struct Effect {
  enum class Kind {
    Send,          // write `bytes` on `connection`, in one send
    Close,         // close `connection` from this side; no event about it follows
    SeatsChanged,  // show seat_lines() again
  };
  Kind kind = Kind::Send;
  ConnectionId connection = 0;
  std::string bytes;
  // A reply sent: what the screen will read in `bytes`, so that nothing has to read them again.
  std::optional<ReplyContent> reply = std::nullopt;
  // The bytes say all: `reply` only repeats them.
  friend bool operator==(const Effect& a, const Effect& b) {
    return a.kind == b.kind && a.connection == b.connection && a.bytes == b.bytes;
  }
};
using Effects = std::vector<Effect>;

// How long a connection may stay silent before it counts as gone. Screens poll every 900 ms,
// so a screen that holds a seat and says nothing for ten polls is dead or cut off; a connection
// that never took a seat gets longer, since a screen may be set up by hand before it registers.
struct SilenceLimits {
  static constexpr std::chrono::seconds kSeated{10};
  static constexpr std::chrono::seconds kUnseated{60};
  Clock::duration seated = kSeated;
  Clock::duration unseated = kUnseated;
};

// Why the core closed a connection from its side.
enum class CloseReason {
  Silent,        // silent for longer than its limit
  Oversized,     // a message longer than any the screens send
  SeatRefused,   // a seat number outside 1..5
  TooManySeats,  // no room, or registering over and over
  Failed,        // the connection reported an error
};

// Told what the core decided beside its effects, for the day's record. Every call comes before the
// effects of the same event are returned.
class CoreJournal {
 public:
  virtual ~CoreJournal() = default;
  virtual void Registered(ConnectionId, const std::string& /*seat_text*/) {}
  virtual void Refused(ConnectionId, const std::string& /*seat_text*/, RegisterAction) {}
  virtual void Left(ConnectionId, const std::string& /*seat_text*/) {}
  virtual void ClosedByServer(ConnectionId, CloseReason) {}
  virtual void Polled(ConnectionId) {}
};

class ServerCore {
 public:
  // `entry_prefix` and `entry_separator` build the seat lines the window shows.
  ServerCore(std::string entry_prefix, std::string entry_separator, SilenceLimits limits = {});

  // A new connection. An id still in use belongs to a connection that is gone without word
  // (descriptors are reused only then): that one is taken as closed first.
  Effects Connected(ConnectionId id, Clock::time_point now);
  // Bytes that arrived on a connection: whole messages are handled at once, a cut one waits.
  Effects Received(ConnectionId id, std::string_view bytes, Clock::time_point now);
  // The peer closed the connection.
  Effects Closed(ConnectionId id);
  // The connection failed: it is closed from this side.
  Effects Failed(ConnectionId id);
  // Closes connections that have been silent for too long; their seats leave, and the others
  // hear of it.
  Effects Tick(Clock::time_point now);

  // A hotkey: the new display mode, and for the loading hotkey the bytes of the result file
  // (nullopt when there is none). Every seat hears at once what its next poll would get.
  Effects HotKey(DisplayMode mode, const std::optional<std::string>& result_file);
  // The loading hotkey with the file as read, which keeps what its conversion to GBK lost.
  Effects HotKey(DisplayMode mode, const ResultFileText& result_file);
  Effects ChoiceChanged(ResultTextChoice choice);
  // The roster to every seat again, as after a change.
  Effects ResendRoster() const;
  // The listener stopped: every connection closes, the seats, the mode and the table go.
  Effects Stop();

  // Nothing is told until a journal is set; it must outlive the core.
  void SetJournal(CoreJournal& journal) { journal_ = &journal; }

  const std::vector<std::string>& seat_lines() const { return seats_.lines(); }
  const SeatRegistry& seats() const { return seats_; }
  DisplayMode mode() const { return mode_; }
  const ResultTable& result_table() const { return table_; }
  ResultTextChoice choice() const { return choice_; }
  bool Knows(ConnectionId id) const { return connections_.contains(id); }
  // When the connection last polled; nullopt before its first poll or once it is gone.
  std::optional<Clock::time_point> LastPoll(ConnectionId id) const;
  std::size_t connection_count() const { return connections_.size(); }

 private:
  struct Connection {
    wire::ServerMessageSplitter splitter;
    Clock::time_point last_heard;
    std::optional<Clock::time_point> last_poll;
  };

  void Register(ConnectionId id, const std::string& seat_text, Effects& out);
  void Leave(ConnectionId id, const std::string& seat_text, Effects& out);
  void AnswerPoll(ConnectionId id, std::string_view poll, Effects& out) const;
  // Closes from this side; the seats it held leave, and the others hear of it.
  void CloseConnection(ConnectionId id, CloseReason reason, Effects& out);
  // The peer is gone: its seats leave and the roster goes out.
  void Forget(ConnectionId id, Effects& out);
  void BroadcastRoster(Effects& out) const;
  // Every seat gets what a poll with its seat text would get now.
  void PushAnswers(Effects& out) const;

  std::string entry_prefix_;
  std::string entry_separator_;
  SilenceLimits limits_;
  std::map<ConnectionId, Connection> connections_;
  SeatRegistry seats_;
  DisplayMode mode_ = DisplayMode::None;
  ResultTable table_;
  ResultTextChoice choice_ = ResultTextChoice::SecondName;
  CoreJournal no_journal_;
  CoreJournal* journal_ = &no_journal_;
};

}  // namespace server
