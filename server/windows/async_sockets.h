// The server's sockets on Windows: one listening socket and the accepted connections, all
// non-blocking, their events delivered to a window as one message (WSAAsyncSelect), so that every
// handler runs on the window's thread between its other events. What a connection cannot take
// at once waits here and goes out when Winsock says it can.
#pragma once

#include <winsock2.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace win {

class AsyncSockets {
 public:
  struct Handlers {
    std::function<void(SOCKET)> accepted;
    std::function<void(SOCKET, std::string_view)> received;
    std::function<void(SOCKET)> closed;  // the peer closed it
    std::function<void(SOCKET)> failed;  // an error ended it
  };

  // Socket events come to `window` as `message`; the window hands them to OnEvent.
  AsyncSockets(HWND window, UINT message, Handlers handlers);
  ~AsyncSockets();
  AsyncSockets(const AsyncSockets&) = delete;
  AsyncSockets& operator=(const AsyncSockets&) = delete;

  // False (and nothing changes) when the port cannot be had.
  bool Listen(std::uint16_t port, int backlog);
  void CloseListener();
  bool IsListening() const { return listener_ != INVALID_SOCKET; }

  void OnEvent(WPARAM wparam, LPARAM lparam);

  // Sends at once what the connection takes and keeps the rest, up to `max_waiting` bytes; a
  // message that would go past that is missed, as by a peer whose connection is gone.
  void Send(SOCKET socket, std::string_view bytes, std::size_t max_waiting);
  // Closes the connection from this side; no event about it follows.
  void Drop(SOCKET socket);
  // "ADDRESS:PORT" of the peer; empty when the socket is unknown.
  std::string PeerAddress(SOCKET socket) const;
  bool Has(SOCKET socket) const { return connections_.contains(socket); }

  // For the control room: the round trip where the system measures it, and the bytes waiting
  // here and in the system to reach the peer.
  std::optional<std::chrono::microseconds> RoundTrip(SOCKET socket) const;
  std::size_t BytesWaiting(SOCKET socket) const;

 private:
  void AcceptWaiting();
  void ReadFrom(SOCKET socket);
  void SendWaiting(SOCKET socket);

  HWND window_;
  UINT message_;
  Handlers handlers_;
  SOCKET listener_ = INVALID_SOCKET;
  std::map<SOCKET, std::string> connections_;  // each with its bytes still to send
};

}  // namespace win
