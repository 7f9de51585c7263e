#include "listener.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace server {
namespace {

// All local addresses, IPv6 and IPv4 on one socket where the system allows it.
int OpenListeningSocket(std::uint16_t port, int backlog) {
  const int on = 1, off = 0;
  int fd = socket(AF_INET6, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd >= 0) {
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(port);
    address.sin6_addr = in6addr_any;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        listen(fd, backlog) == 0)
      return fd;
    const int error = errno;
    close(fd);
    if (error != EAFNOSUPPORT && error != EADDRNOTAVAIL) return -1;
  }
  fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && listen(fd, backlog) == 0)
    return fd;
  close(fd);
  return -1;
}

}  // namespace

Listener::Listener(std::function<void(int fd)> on_connection) : on_connection_(std::move(on_connection)) {
  rest_.setSingleShot(true);
  QObject::connect(&rest_, &QTimer::timeout, [this] {
    if (notifier_) notifier_->setEnabled(true);
  });
}

Listener::~Listener() {
  Close();
}

bool Listener::Listen(std::uint16_t port, int backlog) {
  if (IsListening()) return true;
  const int fd = OpenListeningSocket(port, backlog);
  if (fd < 0) return false;
  fd_ = fd;
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { AcceptWaiting(); });
  HoldReserve();
  return true;
}

void Listener::Close() {
  rest_.stop();
  notifier_.reset();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  ReleaseReserve();
}

bool Listener::HoldReserve() {
  return reserve_[0] >= 0 || pipe2(reserve_, O_CLOEXEC) == 0;
}

void Listener::ReleaseReserve() {
  for (int& fd : reserve_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

void Listener::Rest() {
  notifier_->setEnabled(false);
  rest_.start(kRestWhenOutOfDescriptors);
}

void Listener::AcceptWaiting() {
  // New connections are taken only while the reserve is held, so that what the program does
  // besides accepting (a result file to read at a hotkey) still finds descriptors.
  if (!HoldReserve()) {
    Rest();
    return;
  }
  while (fd_ >= 0) {
    const int fd = accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd >= 0) {
      told_of_shortage_ = false;
      on_connection_(fd);
      continue;
    }
    if (errno == EINTR || errno == ECONNABORTED) continue;
    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
      // The waiting peer stays in the queue, readable for ever: watching it now would spin.
      ReleaseReserve();
      if (!told_of_shortage_)
        std::fprintf(
            stderr, "scoreboard-server: 文件描述符已用完，新的连接要等到有空出的才能接入\n");
      told_of_shortage_ = true;
      Rest();
    }
    return;  // EAGAIN: nothing more waits; any other error: the next event tries again
  }
}

}  // namespace server
