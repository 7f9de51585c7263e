// The client socket over WSAAsyncSelect.
#include "client/windows/client_socket.h"

#include <utility>

#include "address_check.h"
#include "tcp_keepalive.h"

namespace win {
namespace {

constexpr long kEvents = FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE;

}  // namespace

ClientSocket::ClientSocket(HWND window, UINT message, Handlers handlers)
    : window_(window), message_(message), handlers_(std::move(handlers)) {}

ClientSocket::~ClientSocket() {
  if (socket_ == INVALID_SOCKET) return;
  WSAAsyncSelect(socket_, window_, 0, 0);
  closesocket(socket_);
}

void ClientSocket::Open(const std::string& address, std::uint16_t port) {
  if (socket_ != INVALID_SOCKET) return;  // one attempt or connection at a time
  const auto numeric = client::ParseDottedIPv4(address);
  if (!numeric) {
    RaiseError(WSAEADDRNOTAVAIL);
    if (handlers_.attempt_failed) handlers_.attempt_failed();
    return;
  }
  if (handlers_.lookup) handlers_.lookup();
  if (handlers_.connecting) handlers_.connecting();

  socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (socket_ == INVALID_SOCKET) {
    RaiseError(WSAGetLastError());
    if (handlers_.attempt_failed) handlers_.attempt_failed();
    return;
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = *numeric;
  WSAAsyncSelect(socket_, window_, message_, kEvents);
  if (connect(socket_, reinterpret_cast<const sockaddr*>(&to), sizeof to) == SOCKET_ERROR &&
      WSAGetLastError() != WSAEWOULDBLOCK)
    Connected(WSAGetLastError());
}

void ClientSocket::OnEvent(WPARAM wparam, LPARAM lparam) {
  // Events of a socket closed since are still in the queue: they are no longer ours.
  if (static_cast<SOCKET>(wparam) != socket_ || socket_ == INVALID_SOCKET) return;
  const int error = WSAGETSELECTERROR(lparam);
  switch (WSAGETSELECTEVENT(lparam)) {
    case FD_CONNECT:
      Connected(error);
      break;
    case FD_READ:
      // After the peer closes, a read can fail before the close event comes: that one tells.
      if (active_) ReadAll();
      break;
    case FD_WRITE:
      SendWaiting();
      break;
    case FD_CLOSE:
      Ended(error);
      break;
    default:
      break;
  }
}

void ClientSocket::Connected(int error) {
  if (active_) return;
  if (error != 0) {
    Release();
    RaiseError(error);
    if (handlers_.attempt_failed) handlers_.attempt_failed();
    return;
  }
  // A server gone without a word (power, cable) would otherwise keep this connection open for as
  // long as TCP retransmits: many minutes in which no reply comes and nothing is noticed.
  platform::EnableKeepAlive(static_cast<std::intptr_t>(socket_));
  active_ = true;
  if (handlers_.connected) handlers_.connected();
}

void ClientSocket::ReadAll() {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const int got = recv(socket_, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  if (!bytes.empty() && handlers_.received) handlers_.received(bytes);
}

void ClientSocket::Ended(int error) {
  const bool was_active = active_;
  if (was_active) ReadAll();              // what came before the close is handled first
  if (socket_ == INVALID_SOCKET) return;  // a read handler closed it
  Release();
  // The server closing its end is an ordinary disconnect; a connection broken otherwise says so.
  if (error != 0 && error != WSAECONNRESET) RaiseError(error);
  if (was_active) {
    if (handlers_.disconnected) handlers_.disconnected();
  } else if (handlers_.attempt_failed) {
    handlers_.attempt_failed();
  }
}

void ClientSocket::Close() {
  if (socket_ == INVALID_SOCKET) return;
  const bool was_active = active_;
  SendWaiting();
  shutdown(socket_, SD_SEND);  // what the system still holds goes out before the end
  Release();
  if (was_active && handlers_.disconnected) handlers_.disconnected();
}

void ClientSocket::Release() {
  WSAAsyncSelect(socket_, window_, 0, 0);
  closesocket(socket_);
  socket_ = INVALID_SOCKET;
  active_ = false;
  waiting_.clear();
  // Events of this socket may still wait in the queue. The next socket may get the same handle,
  // and would take them for its own: they go now, while no other socket exists.
  MSG stale;
  while (PeekMessageW(&stale, window_, message_, message_, PM_REMOVE)) {
  }
}

void ClientSocket::Send(const std::string& bytes) {
  if (!active_) return;
  waiting_ += bytes;
  SendWaiting();
}

void ClientSocket::SendWaiting() {
  while (!waiting_.empty() && socket_ != INVALID_SOCKET) {
    const int sent = send(socket_, waiting_.data(), static_cast<int>(waiting_.size()), 0);
    if (sent == SOCKET_ERROR) {
      const int error = WSAGetLastError();
      if (error == WSAEWOULDBLOCK) return;  // FD_WRITE comes when there is room again
      // Any other failure ends the connection. It is ended from the message queue, as the
      // system's own close would be, so that the handler that sent finishes first.
      waiting_.clear();
      PostMessageW(window_, message_, static_cast<WPARAM>(socket_), WSAMAKESELECTREPLY(FD_CLOSE, error));
      return;
    }
    waiting_.erase(0, static_cast<std::size_t>(sent));
  }
}

void ClientSocket::RaiseError(int code) {
  int error_code = code;
  if (handlers_.error) handlers_.error(error_code);
}

}  // namespace win
