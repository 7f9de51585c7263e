/*
 * RawPeer owns one TCP socket descriptor, which can be moved but not copied and is closed with the
 * peer. RawListener listens on a loopback port and hands each accepted connection out as a
 * RawPeer. Both set TCP_NODELAY on connected sockets so that small messages go out at once.
 * Reading rests on Readable, a poll for input with a timeout: Receive gathers a burst,
 * ReceiveExactly stops at a byte count or a deadline, and WaitClosed drains until the other end
 * closes. On a peer with descriptor -1, Receive and ReceiveExactly return nothing and WaitClosed
 * reports it closed.
 */
#include "raw_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace testsupport {
namespace {

bool Readable(int fd, std::chrono::milliseconds timeout) {
  pollfd p{fd, POLLIN, 0};
  // poll also reports a hang-up or an error as ready, so a closed connection counts as readable
  // and the recv that follows returns 0 or -1.
  return poll(&p, 1, static_cast<int>(timeout.count())) > 0;
}

sockaddr_in Address(const std::string& host, std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  inet_pton(AF_INET, host.c_str(), &address.sin_addr);
  return address;
}

}  // namespace

RawPeer::~RawPeer() { Close(); }

RawPeer::RawPeer(RawPeer&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

RawPeer& RawPeer::operator=(RawPeer&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool RawPeer::Connect(std::uint16_t port, std::chrono::milliseconds timeout, const std::string& host) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const sockaddr_in address = Address(host, port);
  // A fresh socket is used for each try, since one whose connect failed cannot be reused. The loop
  // waits out a server that is not listening yet, and do-while makes at least one try even with a
  // zero timeout.
  do {
    Close();
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      const int one = 1;
      setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  Close();
  return false;
}

void RawPeer::Send(const std::string& bytes) {
  if (!TrySend(bytes)) throw std::runtime_error("send failed");
}

bool RawPeer::TrySend(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL makes a write to a closed connection fail here instead of raising SIGPIPE in
    // the test process.
    const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

std::string RawPeer::Receive(std::chrono::milliseconds timeout, std::chrono::milliseconds settle) {
  std::string out;
  // timeout bounds only the wait for the first bytes; after that, reading goes on while more
  // arrive within settle, so a reply sent in pieces is gathered in one call.
  if (fd_ < 0 || !Readable(fd_, timeout)) return out;
  char buffer[65536];
  do {
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  } while (Readable(fd_, settle));
  return out;
}

std::string RawPeer::ReceiveExactly(std::size_t n, std::chrono::milliseconds timeout) {
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  char buffer[65536];
  while (out.size() < n && fd_ >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !Readable(fd_, left)) break;
    // At most the bytes still wanted are read, so anything after the n-th byte stays for the next
    // call: with n = 10 and 4 bytes already in, recv asks for 6.
    const ssize_t got = recv(fd_, buffer, std::min(sizeof buffer, n - out.size()), 0);
    if (got <= 0) break;
    out.append(buffer, static_cast<std::size_t>(got));
  }
  return out;
}

bool RawPeer::WaitClosed(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  char buffer[65536];
  while (fd_ >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !Readable(fd_, left)) return false;
    // Data that arrives before the close is read and thrown away.
    if (recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
  }
  return true;
}

void RawPeer::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

RawListener::RawListener(std::uint16_t port) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  // SO_REUSEADDR lets a listener bind a port that an earlier test's connection still holds in
  // TIME_WAIT.
  setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  const sockaddr_in address = Address("127.0.0.1", port);
  if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 8) != 0)
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
}

RawListener::~RawListener() {
  if (fd_ >= 0) close(fd_);
}

RawPeer RawListener::Accept(std::chrono::milliseconds timeout) {
  RawPeer peer;
  // On timeout or a failed accept, the default-built peer with no connection is returned.
  if (!Readable(fd_, timeout)) return peer;
  const int fd = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return peer;
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return RawPeer(fd);
}

}  // namespace testsupport
