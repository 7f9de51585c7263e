// The connection to the server: a non-blocking TCP client that reports its progress as events,
// all on the GUI thread. It is active from its connect event to its disconnect event.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTcpSocket>

#include <functional>
#include <string>

namespace client {

class ClientSocket : public QObject {
 public:
  explicit ClientSocket(QObject* parent = nullptr);
  ~ClientSocket() override;

  std::function<void()> OnLookup;
  std::function<void()> OnConnecting;
  std::function<void()> OnConnect;
  std::function<void()> OnDisconnect;
  std::function<void()> OnRead;
  // Carries an error code; a handler that sets it to 0 has dealt with the error.
  std::function<void(int& error_code)> OnError;
  // An attempt ended without a connection (refused, unreachable, not an address).
  std::function<void()> OnAttemptFailed;

  void SetAddress(const std::string& address) { address_ = address; }
  const std::string& Address() const { return address_; }
  void SetPort(quint16 port) { port_ = port; }
  quint16 Port() const { return port_; }

  bool Active() const { return active_; }
  // True from Open until the connect or error event.
  bool Connecting() const { return socket_ != nullptr && !active_; }

  // Starts connecting to the numeric IPv4 address. An address that is not one raises the error
  // event at once and starts nothing; so does an attempt while one is pending or open.
  void Open();
  // Closes the connection. Whatever was sent goes out first; when the socket was active the
  // disconnect event runs before this returns.
  void Close();

  // Queues the bytes for the connection (nothing happens while not connected).
  void SendBuf(const std::string& bytes);
  // Everything that has arrived and not been read yet.
  std::string ReceiveAll();

 private:
  void Release(QTcpSocket* socket);
  void RaiseError(int code);

  std::string address_;
  quint16 port_ = 0;
  bool active_ = false;
  QPointer<QTcpSocket> socket_;
};

}  // namespace client
