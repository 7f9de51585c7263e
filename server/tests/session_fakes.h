// Stand-ins for what a window gives the server session, for tests that look only at what went out
// on the sockets and into the day's record.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server_session.h"

namespace server {

// Keeps what goes out on the sockets; the window's controls do not matter. Hotkeys get the atoms
// 101, 102, ... in the order they are registered, and every combination can be had. Connection n
// comes from "10.0.0.n:5000".
class SocketsOnlyFrontEnd : public ServerView,
                            public ServerSockets,
                            public ServerHotKeys,
                            public ConnectionFacts {
 public:
  using Sent = std::vector<std::pair<ConnectionId, std::string>>;

  void SetCaptions(const ServerCaptions&) override {}
  void SelectChoices(ResultTextChoice, ResultFileChoice) override {}
  void SetListenCaption(const std::string&) override {}
  void ShowStatus(const std::string&) override {}
  void ShowListening(bool) override {}
  void ShowSeatLines(const std::vector<std::string>&) override {}
  void ShowResultTable(const std::string&) override {}
  bool Confirm(const std::string&) override { return true; }
  bool Listen(std::uint16_t, int) override { return true; }
  void StopListening() override {}
  void Send(ConnectionId id, std::string_view data) override { sent.emplace_back(id, std::string(data)); }
  void Drop(ConnectionId) override {}
  HotKeyRegistration RegisterHotKey(const std::string&, const std::string&) override {
    return {++atoms, true};
  }
  void UnregisterHotKey(platform::HotKeyAtom) override {}
  std::string PeerAddress(ConnectionId id) const override { return "10.0.0." + std::to_string(id) + ":5000"; }
  std::optional<std::chrono::microseconds> RoundTrip(ConnectionId id) const override {
    const auto found = round_trips.find(id);
    if (found == round_trips.end()) return std::nullopt;
    return found->second;
  }
  std::size_t BytesWaiting(ConnectionId id) const override {
    const auto found = bytes_waiting.find(id);
    return found == bytes_waiting.end() ? 0 : found->second;
  }

  // What was sent since the last look.
  Sent TakeSent() { return std::exchange(sent, {}); }

  Sent sent;
  platform::HotKeyAtom atoms = 100;
  // Measured only where set.
  std::map<ConnectionId, std::chrono::microseconds> round_trips;
  std::map<ConnectionId, std::size_t> bytes_waiting;
};

// The day's record as the session writes it.
class RecordedLog : public SessionLog {
 public:
  void Write(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
  std::vector<std::string> lines;
};

}  // namespace server
