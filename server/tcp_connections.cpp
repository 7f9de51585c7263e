// The server's connections over Qt sockets.
#include "tcp_connections.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <sys/socket.h>
#include <unistd.h>

#include "tcp_keepalive.h"
#include "tcp_line.h"

namespace server {

TcpConnections::TcpConnections(QObject* parent, Handlers handlers)
    : parent_(parent), handlers_(std::move(handlers)) {}

TcpConnections::~TcpConnections() {
  while (!sockets_.empty()) Drop(sockets_.begin()->first);
}

void TcpConnections::Take(int fd) {
  auto* socket = new QTcpSocket(parent_);
  if (!socket->setSocketDescriptor(fd)) {
    ::close(fd);
    delete socket;
    return;
  }
  const auto id = static_cast<ConnectionId>(fd);
  // A descriptor is reused only after its connection is gone; a socket still filed under it
  // belongs to that old connection.
  Drop(id);
  sockets_[id] = socket;
  platform::EnableKeepAlive(fd);
  QObject::connect(socket, &QTcpSocket::readyRead, parent_, [this, id] { ReadFrom(id); });
  QObject::connect(socket, &QTcpSocket::disconnected, parent_, [this, id] {
    Drop(id);
    handlers_.closed(id);
  });
  QObject::connect(socket, &QTcpSocket::errorOccurred, parent_, [this, id](QAbstractSocket::SocketError error) {
    // A peer that closes is reported as an error too; its disconnect handling follows.
    if (error == QAbstractSocket::RemoteHostClosedError) return;
    if (!Has(id)) return;
    Drop(id);
    handlers_.failed(id);
  });
  handlers_.accepted(id);
}

void TcpConnections::ReadFrom(ConnectionId id) {
  const auto found = sockets_.find(id);
  if (found == sockets_.end()) return;
  const QByteArray bytes = found->second->readAll();
  handlers_.received(id, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void TcpConnections::Send(ConnectionId id, std::string_view bytes, std::int64_t max_waiting) {
  const auto found = sockets_.find(id);
  if (found == sockets_.end()) return;
  QTcpSocket* socket = found->second;
  if (socket->bytesToWrite() > max_waiting) return;
  // Straight onto the connection, in one send, when nothing waits ahead of it: left to the
  // socket's write notifier, every reply would wait for another pass of the event loop. What
  // does not go out now (a full or failing connection) is queued, and the socket's own events
  // report any failure later, so no handler runs from inside this one.
  std::size_t sent = 0;
  if (socket->bytesToWrite() == 0) {
    const ssize_t n = ::send(static_cast<int>(socket->socketDescriptor()), bytes.data(), bytes.size(),
                             MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) sent = static_cast<std::size_t>(n);
  }
  if (sent < bytes.size()) socket->write(bytes.data() + sent, static_cast<qint64>(bytes.size() - sent));
}

std::string TcpConnections::PeerAddress(ConnectionId id) const {
  const auto found = sockets_.find(id);
  if (found == sockets_.end()) return {};
  QHostAddress address = found->second->peerAddress();
  // An IPv4 peer of a dual-stack socket reads as ::ffff:a.b.c.d; the operator knows a.b.c.d.
  bool is_v4 = false;
  const quint32 v4 = address.toIPv4Address(&is_v4);
  if (is_v4) address = QHostAddress(v4);
  return address.toString().toStdString() + ":" + std::to_string(found->second->peerPort());
}

void TcpConnections::Drop(ConnectionId id) {
  const auto found = sockets_.find(id);
  if (found == sockets_.end()) return;
  QTcpSocket* socket = found->second;
  sockets_.erase(found);
  socket->disconnect(parent_);
  socket->abort();
  socket->deleteLater();
}

std::optional<std::chrono::microseconds> TcpConnections::RoundTrip(ConnectionId id) const {
  if (!Has(id)) return std::nullopt;
  return platform::ReadTcpLine(id).round_trip;
}

std::size_t TcpConnections::BytesWaiting(ConnectionId id) const {
  const auto found = sockets_.find(id);
  if (found == sockets_.end()) return 0;
  return static_cast<std::size_t>(found->second->bytesToWrite()) +
         platform::ReadTcpLine(id).unacknowledged.value_or(0);
}

}  // namespace server
