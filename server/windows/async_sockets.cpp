// The server's sockets on Windows, over WSAAsyncSelect.
#include "async_sockets.h"

#include <ws2tcpip.h>

#include "tcp_keepalive.h"
#include "tcp_line.h"

namespace win {

AsyncSockets::AsyncSockets(HWND window, UINT message, Handlers handlers)
    : window_(window), message_(message), handlers_(std::move(handlers)) {}

AsyncSockets::~AsyncSockets() {
  CloseListener();
  while (!connections_.empty()) Drop(connections_.begin()->first);
}

bool AsyncSockets::Listen(std::uint16_t port, int backlog) {
  if (IsListening()) return true;
  const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (socket == INVALID_SOCKET) return false;
  // Without this another program could bind the same port beside ours and take its peers.
  const BOOL exclusive = TRUE;
  setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
             sizeof exclusive);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(socket, backlog) != 0 || WSAAsyncSelect(socket, window_, message_, FD_ACCEPT) != 0) {
    closesocket(socket);
    return false;
  }
  listener_ = socket;
  return true;
}

void AsyncSockets::CloseListener() {
  if (listener_ == INVALID_SOCKET) return;
  closesocket(listener_);
  listener_ = INVALID_SOCKET;
}

void AsyncSockets::OnEvent(WPARAM wparam, LPARAM lparam) {
  const auto socket = static_cast<SOCKET>(wparam);
  const WORD event = WSAGETSELECTEVENT(lparam);
  const WORD error = WSAGETSELECTERROR(lparam);
  if (socket == listener_) {
    if (event == FD_ACCEPT) AcceptWaiting();
    return;
  }
  // Events still queued for a socket that is closed already belong to nobody.
  if (!connections_.contains(socket)) return;
  switch (event) {
    case FD_READ:
      ReadFrom(socket);
      break;
    case FD_WRITE:
      SendWaiting(socket);
      break;
    case FD_CLOSE:
      // What the peer sent before it closed is still to be read.
      if (error == 0) ReadFrom(socket);
      if (!connections_.contains(socket)) return;
      Drop(socket);
      if (error == 0)
        handlers_.closed(socket);
      else
        handlers_.failed(socket);
      break;
    default:
      break;
  }
}

void AsyncSockets::AcceptWaiting() {
  while (listener_ != INVALID_SOCKET) {
    const SOCKET socket = accept(listener_, nullptr, nullptr);
    if (socket == INVALID_SOCKET) return;  // WSAEWOULDBLOCK: nothing more waits
    // A socket number is reused only after its connection is gone.
    if (connections_.contains(socket)) connections_.erase(socket);
    connections_.emplace(socket, std::string());
    platform::EnableKeepAlive(static_cast<std::intptr_t>(socket));
    WSAAsyncSelect(socket, window_, message_, FD_READ | FD_WRITE | FD_CLOSE);
    handlers_.accepted(socket);
  }
}

void AsyncSockets::ReadFrom(SOCKET socket) {
  // One receive per event: Winsock posts another FD_READ while data is left.
  char buffer[65536];
  const int got = recv(socket, buffer, sizeof buffer, 0);
  if (got > 0) {
    handlers_.received(socket, std::string_view(buffer, static_cast<std::size_t>(got)));
    return;
  }
  if (got < 0 && WSAGetLastError() == WSAEWOULDBLOCK) return;
  // The end of the stream, or an error: FD_CLOSE may follow or not, so this is the end here.
  if (!connections_.contains(socket)) return;
  Drop(socket);
  if (got == 0)
    handlers_.closed(socket);
  else
    handlers_.failed(socket);
}

void AsyncSockets::Send(SOCKET socket, std::string_view bytes, std::size_t max_waiting) {
  const auto found = connections_.find(socket);
  if (found == connections_.end()) return;
  std::string& waiting = found->second;
  if (waiting.size() > max_waiting) return;
  // A failing connection reports itself through its own events; nothing runs from inside here.
  waiting.append(bytes);
  SendWaiting(socket);
}

void AsyncSockets::SendWaiting(SOCKET socket) {
  const auto found = connections_.find(socket);
  if (found == connections_.end()) return;
  std::string& waiting = found->second;
  // Until Winsock refuses: only then does it say by FD_WRITE when it takes more.
  while (!waiting.empty()) {
    const int n = ::send(socket, waiting.data(), static_cast<int>(waiting.size()), 0);
    if (n <= 0) return;  // WSAEWOULDBLOCK: the next FD_WRITE goes on
    waiting.erase(0, static_cast<std::size_t>(n));
  }
}

std::string AsyncSockets::PeerAddress(SOCKET socket) const {
  if (!connections_.contains(socket)) return {};
  sockaddr_in peer{};
  int size = sizeof peer;
  if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &size) != 0 || peer.sin_family != AF_INET) return {};
  char text[INET_ADDRSTRLEN] = {};
  if (inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text) == nullptr) return {};
  return std::string(text) + ":" + std::to_string(ntohs(peer.sin_port));
}

void AsyncSockets::Drop(SOCKET socket) {
  if (connections_.erase(socket) == 0) return;
  // No event for it reaches the window after this.
  WSAAsyncSelect(socket, window_, 0, 0);
  // An abortive close, as the original's deactivating did: no waiting for unsent data.
  const linger abort{1, 0};
  setsockopt(socket, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort), sizeof abort);
  closesocket(socket);
}

std::optional<std::chrono::microseconds> AsyncSockets::RoundTrip(SOCKET socket) const {
  if (!Has(socket)) return std::nullopt;
  return platform::ReadTcpLine(static_cast<std::intptr_t>(socket)).round_trip;
}

std::size_t AsyncSockets::BytesWaiting(SOCKET socket) const {
  const auto found = connections_.find(socket);
  if (found == connections_.end()) return 0;
  const platform::TcpLine line = platform::ReadTcpLine(static_cast<std::intptr_t>(socket));
  return found->second.size() + line.unacknowledged.value_or(0);
}

}  // namespace win
