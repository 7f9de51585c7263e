/*
 * Turns connection, timer and operator events into ordered lists of effects for the window, and
 * never touches a socket itself. Each connection keeps a splitter that cuts its bytes into
 * messages. Those messages become registers, leaves or polls against one seat registry. A seat
 * change is followed by a SeatsChanged effect and, while seats remain, a roster Send to each seat
 * record. When a connection closes, it is erased and its seats are removed before any roster goes
 * out, so no Send follows its Close.
 */
#include "server_core.h"

#include <algorithm>
#include <utility>

#include "blank_trim.h"
#include "wire_format.h"

namespace server {
namespace {

Effect Send(ConnectionId id, std::string bytes) {
  return Effect{Effect::Kind::Send, id, std::move(bytes)};
}
Effect Close(ConnectionId id) {
  return Effect{Effect::Kind::Close, id, {}};
}
// Concerns the seat list rather than one connection, so the connection is left at 0.
Effect SeatsChanged() {
  return Effect{Effect::Kind::SeatsChanged, 0, {}};
}

}  // namespace

ServerCore::ServerCore(std::string entry_prefix, std::string entry_separator, SilenceLimits limits)
    : entry_prefix_(std::move(entry_prefix)), entry_separator_(std::move(entry_separator)), limits_(limits) {}

Effects ServerCore::Connected(ConnectionId id, Clock::time_point now) {
  Effects out;
  // An id still known here belongs to a connection that went without a Closed event. Forget drops
  // its seats and sends the roster before operator[] below makes a fresh entry with an empty
  // splitter and no last poll.
  if (Knows(id)) Forget(id, out);
  connections_[id].last_heard = now;
  return out;
}

Effects ServerCore::Received(ConnectionId id, std::string_view bytes, Clock::time_point now) {
  Effects out;
  const auto found = connections_.find(id);
  // Bytes for an id that the core has already closed or forgotten are dropped without effects.
  if (found == connections_.end()) return out;
  found->second.last_heard = now;
  wire::ServerMessageSplitter& splitter = found->second.splitter;
  const std::vector<std::string> messages = splitter.Feed(bytes);
  // An overflowing splitter closes the connection at once, so even the whole messages cut from
  // this read are not handled.
  if (splitter.overflowed()) {
    CloseConnection(id, CloseReason::Oversized, out);
    return out;
  }
  for (const std::string& message : messages) {
    // A register that ends in LeaveAndClose or Close erases this entry. The check stops the loop
    // before `found` is used again after its entry is gone.
    if (!Knows(id)) break;  // closed by an earlier message of this read
    const wire::ServerMessage read = wire::ReadServerMessage(message);
    switch (read.kind) {
      case wire::ServerMessageKind::Register:
        Register(id, read.seat_text, out);
        break;
      case wire::ServerMessageKind::Leave:
        Leave(id, read.seat_text, out);
        break;
      case wire::ServerMessageKind::Poll:
        // Stamped with the same `now` as last_heard, so a caller can compare LastPoll with its own
        // time to tell whether this read held a poll.
        found->second.last_poll = now;
        journal_->Polled(id);
        AnswerPoll(id, message, out);
        break;
      case wire::ServerMessageKind::Ignored:
        break;
    }
  }
  return out;
}

std::optional<Clock::time_point> ServerCore::LastPoll(ConnectionId id) const {
  const auto found = connections_.find(id);
  if (found == connections_.end()) return std::nullopt;
  return found->second.last_poll;
}

Effects ServerCore::Closed(ConnectionId id) {
  Effects out;
  if (Knows(id)) Forget(id, out);
  return out;
}

Effects ServerCore::Failed(ConnectionId id) {
  Effects out;
  if (Knows(id)) CloseConnection(id, CloseReason::Failed, out);
  return out;
}

Effects ServerCore::Tick(Clock::time_point now) {
  // Ids are gathered first because CloseConnection erases from connections_, which must not happen
  // while the loop walks it.
  std::vector<ConnectionId> silent;
  for (const auto& [id, connection] : connections_) {
    // A connection counts as seated when any record holds its handle. With the default limits, one
    // heard at t and ticked at t+10 s is closed if seated, since the test is >=; an unseated one
    // lasts until t+60 s.
    const Clock::duration limit = seats_.SeatTextOf(id) ? limits_.seated : limits_.unseated;
    if (now - connection.last_heard >= limit) silent.push_back(id);
  }
  Effects out;
  for (ConnectionId id : silent) CloseConnection(id, CloseReason::Silent, out);
  return out;
}

Effects ServerCore::HotKey(DisplayMode mode, const std::optional<std::string>& result_file) {
  mode_ = mode;
  // Without a file the table stays empty, and each seat gets what its poll would get from an empty
  // table in the new mode.
  table_.Clear();
  if (result_file) table_.Load(*result_file);
  Effects out;
  PushAnswers(out);
  return out;
}

Effects ServerCore::HotKey(DisplayMode mode, const ResultFileText& result_file) {
  mode_ = mode;
  table_.Load(result_file);
  Effects out;
  PushAnswers(out);
  return out;
}

Effects ServerCore::ChoiceChanged(ResultTextChoice choice) {
  choice_ = choice;
  Effects out;
  PushAnswers(out);
  return out;
}

Effects ServerCore::ResendRoster() const {
  Effects out;
  BroadcastRoster(out);
  return out;
}

Effects ServerCore::Stop() {
  Effects out;
  // Every connection gets a Close and none gets a roster: the seats are cleared without a
  // broadcast, since no one is left to hear it.
  for (const auto& [id, connection] : connections_) out.push_back(Close(id));
  connections_.clear();
  if (!seats_.empty()) {
    seats_.Clear();
    out.push_back(SeatsChanged());
  }
  mode_ = DisplayMode::None;
  table_.Clear();
  return out;
}

void ServerCore::Register(ConnectionId id, const std::string& seat_text, Effects& out) {
  const RegisterAction action = DecideRegister(seat_text, seats_, id);
  // Every outcome other than Append is told to the journal before it takes effect.
  if (action != RegisterAction::Append) journal_->Refused(id, seat_text, action);
  switch (action) {
    case RegisterAction::Ignore:
      return;
    case RegisterAction::Leave:
      Leave(id, seat_text, out);
      return;
    case RegisterAction::LeaveAndClose:
      Leave(id, seat_text, out);
      CloseConnection(id, CloseReason::SeatRefused, out);
      return;
    case RegisterAction::Close:
      CloseConnection(id, CloseReason::TooManySeats, out);  // with every seat it holds
      return;
    case RegisterAction::Append:
      break;
  }
  // The record goes in first, so the roster just after already lists the new seat and reaches its
  // own connection too.
  seats_.Append(seat_text, id, entry_prefix_, entry_separator_);
  journal_->Registered(id, seat_text);
  out.push_back(SeatsChanged());
  BroadcastRoster(out);
}

void ServerCore::Leave(ConnectionId id, const std::string& seat_text, Effects& out) {
  if (seat_text.size() > wire::kMaxSeatTextLength) return;  // no record can hold it
  if (seats_.Remove(seat_text, id, entry_prefix_, entry_separator_)) {
    journal_->Left(id, seat_text);
    out.push_back(SeatsChanged());
  }
  // The roster goes out even when no record matched, as long as any seat remains.
  BroadcastRoster(out);
}

void ServerCore::AnswerPoll(ConnectionId id, std::string_view poll, Effects& out) const {
  // Decided from the connection's first seat; a connection without a seat passes nullopt. When
  // DecideAnswer gives nullopt, the poll goes unanswered.
  std::optional<PollAnswer> answer = DecideAnswer(poll, mode_, seats_.SeatTextOf(id), table_, choice_);
  if (!answer) return;
  Effect sent = Send(id, std::move(answer->bytes));
  sent.reply = std::move(answer->content);
  out.push_back(std::move(sent));
}

void ServerCore::CloseConnection(ConnectionId id, CloseReason reason, Effects& out) {
  journal_->ClosedByServer(id, reason);
  connections_.erase(id);
  out.push_back(Close(id));
  // The closed connection's records are gone before BroadcastRoster runs, so its Close is the last
  // effect that names it.
  if (seats_.RemoveConnection(id, entry_separator_) > 0) {
    out.push_back(SeatsChanged());
    BroadcastRoster(out);
  }
}

void ServerCore::Forget(ConnectionId id, Effects& out) {
  connections_.erase(id);
  if (seats_.RemoveConnection(id, entry_separator_) > 0) out.push_back(SeatsChanged());
  // Unlike CloseConnection, the roster goes out even when the peer held no seat.
  BroadcastRoster(out);
}

void ServerCore::BroadcastRoster(Effects& out) const {
  if (seats_.empty()) return;
  const std::string roster = seats_.Roster();
  for (const SeatRecord& record : seats_.records()) out.push_back(Send(record.handle, roster));
}

void ServerCore::PushAnswers(Effects& out) const {
  std::vector<ConnectionId> done;
  for (const SeatRecord& record : seats_.records()) {
    // A connection with several seats gets one answer; its later records are skipped.
    if (std::find(done.begin(), done.end(), record.handle) != done.end()) continue;
    done.push_back(record.handle);
    // Polls are answered from the connection's first seat, and so is this: the first record
    // met for a connection is its first seat.
    const std::string& seat_text = record.seat_text;
    const std::string_view trimmed = strings::TrimBlanks(seat_text);
    // Only seats whose trimmed text is all digits get an answer. " 3 " gets one, built from the
    // untrimmed text, while "3a" or a blank text is skipped.
    if (trimmed.empty() || !IsAllDigits(trimmed)) continue;
    AnswerPoll(record.handle, wire::BuildPoll(seat_text), out);
  }
}

}  // namespace server
