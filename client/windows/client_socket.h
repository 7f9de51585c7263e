// The connection to the server on Windows: one non-blocking Winsock socket whose events come to
// a window as one message (WSAAsyncSelect), so that every handler runs on the window's thread. It
// is active from its connect event to its disconnect event.
#pragma once

#include <winsock2.h>

#include <cstdint>
#include <functional>
#include <string>

namespace win {

class ClientSocket {
 public:
  struct Handlers {
    std::function<void()> lookup;
    std::function<void()> connecting;
    std::function<void()> connected;
    std::function<void()> disconnected;
    std::function<void(const std::string&)> received;
    // Carries an error code in the Winsock numbering; a handler that sets it to 0 has dealt with it.
    std::function<void(int& error_code)> error;
    // An attempt ended without a connection (refused, unreachable, not an address).
    std::function<void()> attempt_failed;
  };

  // Socket events come to `window` as `message`; the window hands them to OnEvent.
  ClientSocket(HWND window, UINT message, Handlers handlers);
  ~ClientSocket();
  ClientSocket(const ClientSocket&) = delete;
  ClientSocket& operator=(const ClientSocket&) = delete;

  bool Active() const { return active_; }

  // Starts connecting to the dotted IPv4 `address`; it is never looked up as a name. An address
  // that is not one raises the error event at once and starts nothing; an attempt while one is
  // pending or open does nothing.
  void Open(const std::string& address, std::uint16_t port);
  // Closes the connection; what was sent goes out first. When the socket was active the
  // disconnect event runs before this returns.
  void Close();
  // What the connection cannot take at once waits here and goes out when Winsock says it can.
  void Send(const std::string& bytes);

  void OnEvent(WPARAM wparam, LPARAM lparam);

 private:
  void Connected(int error);
  void ReadAll();
  void Ended(int error);
  void SendWaiting();
  void Release();
  void RaiseError(int code);

  HWND window_;
  UINT message_;
  Handlers handlers_;
  SOCKET socket_ = INVALID_SOCKET;
  bool active_ = false;
  std::string waiting_;  // bytes still to send
};

}  // namespace win
