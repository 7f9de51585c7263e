// The server's accepted connections on Linux: each descriptor that the listener hands over becomes
// a Qt socket filed under its descriptor, which is the connection's id. Replies go straight onto
// the connection when nothing waits ahead of them; what a connection cannot take at once waits in
// its socket, up to a bound.
#pragma once

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "server_core.h"

class QTcpSocket;

namespace server {

class TcpConnections {
 public:
  struct Handlers {
    std::function<void(ConnectionId)> accepted;
    std::function<void(ConnectionId, std::string_view)> received;
    std::function<void(ConnectionId)> closed;  // the peer closed it
    std::function<void(ConnectionId)> failed;  // an error ended it
  };

  // `parent` owns the sockets and runs their events.
  TcpConnections(QObject* parent, Handlers handlers);
  ~TcpConnections();
  TcpConnections(const TcpConnections&) = delete;
  TcpConnections& operator=(const TcpConnections&) = delete;

  // Takes over an accepted descriptor; the accepted handler follows unless it cannot be used.
  void Take(int fd);
  // Sends at once what the connection takes and queues the rest, up to `max_waiting` bytes; a
  // message that would go past that is missed, as by a peer whose connection is gone.
  void Send(ConnectionId id, std::string_view bytes, std::int64_t max_waiting);
  // Closes the connection from this side; no event about it follows.
  void Drop(ConnectionId id);
  bool Has(ConnectionId id) const { return sockets_.contains(id); }
  // For the control room: "address:port" of the peer (empty when gone), the round trip where
  // the system measures it, and the bytes waiting here and in the system to reach the peer.
  std::string PeerAddress(ConnectionId id) const;
  std::optional<std::chrono::microseconds> RoundTrip(ConnectionId id) const;
  std::size_t BytesWaiting(ConnectionId id) const;

 private:
  void ReadFrom(ConnectionId id);

  QObject* parent_;
  Handlers handlers_;
  std::map<ConnectionId, QTcpSocket*> sockets_;
};

}  // namespace server
