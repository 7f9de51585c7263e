// What the socket layer can tell about one accepted connection, asked only when the control room
// looks, never on a poll's path.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "server_core.h"

namespace server {

class ConnectionFacts {
 public:
  virtual ~ConnectionFacts() = default;
  // "address:port" of the peer; empty when unknown.
  virtual std::string PeerAddress(ConnectionId id) const = 0;
  // The round-trip time the system measures; nullopt where it does not say.
  virtual std::optional<std::chrono::microseconds> RoundTrip(ConnectionId id) const = 0;
  // Bytes accepted for sending that have not left yet.
  virtual std::size_t BytesWaiting(ConnectionId id) const = 0;
};

// Until a socket layer is attached, and in tests that do not look at it.
class NoConnectionFacts final : public ConnectionFacts {
 public:
  std::string PeerAddress(ConnectionId) const override { return {}; }
  std::optional<std::chrono::microseconds> RoundTrip(ConnectionId) const override { return std::nullopt; }
  std::size_t BytesWaiting(ConnectionId) const override { return 0; }
};

}  // namespace server
