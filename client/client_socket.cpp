#include "client/client_socket.h"

#include <QHostAddress>
#include <QtEndian>

#include "address_check.h"
#include "tcp_keepalive.h"

namespace client {
namespace {

// Error codes in the Winsock numbering, which is what the error event has always carried.
int ErrorCode(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
      return 10061;  // WSAECONNREFUSED
    case QAbstractSocket::RemoteHostClosedError:
      return 10054;  // WSAECONNRESET
    case QAbstractSocket::HostNotFoundError:
      return 11001;  // WSAHOST_NOT_FOUND
    case QAbstractSocket::SocketTimeoutError:
      return 10060;  // WSAETIMEDOUT
    case QAbstractSocket::NetworkError:
      return 10065;  // WSAEHOSTUNREACH
    case QAbstractSocket::SocketAccessError:
      return 10013;  // WSAEACCES
    case QAbstractSocket::SocketResourceError:
      return 10055;  // WSAENOBUFS
    case QAbstractSocket::AddressInUseError:
      return 10048;  // WSAEADDRINUSE
    default:
      return 10004;  // WSAEINTR: any other failure
  }
}

constexpr int kBadAddressCode = 10049;  // WSAEADDRNOTAVAIL
constexpr const char* kWasConnected = "scoreboard_was_connected";

}  // namespace

ClientSocket::ClientSocket(QObject* parent) : QObject(parent) {}

ClientSocket::~ClientSocket() {
  if (socket_) {
    socket_->disconnect(this);
    socket_->abort();
  }
}

void ClientSocket::Open() {
  if (socket_) {
    // One attempt or connection at a time.
    return;
  }
  const auto address = ParseDottedIPv4(address_);
  if (!address) {
    RaiseError(kBadAddressCode);
    if (OnAttemptFailed) OnAttemptFailed();
    return;
  }
  auto* socket = new QTcpSocket(this);
  socket_ = socket;
  connect(socket, &QTcpSocket::connected, this, [this, socket] {
    socket->setProperty(kWasConnected, true);
    // A server gone without a word (power, cable) would otherwise keep this connection open for
    // as long as TCP retransmits: many minutes in which no reply comes and nothing is noticed.
    platform::EnableKeepAlive(socket->socketDescriptor());
    active_ = true;
    if (OnConnect) OnConnect();
  });
  connect(socket, &QTcpSocket::readyRead, this, [this] {
    if (active_ && OnRead) OnRead();
  });
  connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
    // The server closing its end of an open connection is an ordinary disconnect, not an error.
    if (error == QAbstractSocket::RemoteHostClosedError && socket->property(kWasConnected).toBool()) return;
    RaiseError(ErrorCode(error));
  });
  connect(socket, &QTcpSocket::stateChanged, this, [this, socket](QAbstractSocket::SocketState state) {
    if (state != QAbstractSocket::UnconnectedState || socket != socket_) return;
    // Ended by the peer, the network or a failed attempt. The error event may still follow from
    // the same call, so the socket stays wired until it is deleted.
    const bool was_active = active_;
    active_ = false;
    socket_ = nullptr;
    socket->deleteLater();
    if (was_active) {
      if (OnDisconnect) OnDisconnect();
    } else if (OnAttemptFailed) {
      OnAttemptFailed();
    }
  });

  if (OnLookup) OnLookup();
  if (OnConnecting) OnConnecting();
  socket->connectToHost(QHostAddress(qFromBigEndian(*address)), port_);
}

void ClientSocket::Close() {
  QTcpSocket* socket = socket_;
  if (!socket) return;
  socket_ = nullptr;
  const bool was_active = active_;
  active_ = false;
  socket->flush();
  Release(socket);
  if (was_active && OnDisconnect) OnDisconnect();
}

void ClientSocket::Release(QTcpSocket* socket) {
  socket->disconnect(this);  // a connection closed on request raises no more events
  if (socket->state() == QAbstractSocket::UnconnectedState) {
    socket->deleteLater();
    return;
  }
  // Lets what is still queued go out, then closes; the socket frees itself once closed.
  connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  socket->disconnectFromHost();
}

void ClientSocket::RaiseError(int code) {
  int error_code = code;
  if (OnError) OnError(error_code);
}

void ClientSocket::SendBuf(const std::string& bytes) {
  if (!socket_ || !active_) return;
  socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
  socket_->flush();
}

std::string ClientSocket::ReceiveAll() {
  if (!socket_) return {};
  const QByteArray bytes = socket_->readAll();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace client
