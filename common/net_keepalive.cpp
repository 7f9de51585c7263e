// TCP keepalive and the limit on unacknowledged data, on POSIX systems and on Windows.
#include "net_keepalive.h"

#ifdef _WIN32
// clang-format off
#include <winsock2.h>
#include <mstcpip.h>  // needs the types of winsock2.h
// clang-format on
#else
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace net {
namespace {

constexpr int kGiveUpSeconds = kKeepaliveIdleSeconds + kKeepaliveIntervalSeconds * kKeepaliveProbes;

}  // namespace

#ifdef _WIN32

bool EnableKeepalive(int fd) {
  const SOCKET socket = static_cast<SOCKET>(fd);
  // Windows sends 10 probes, a number it does not let a program change.
  tcp_keepalive values{1, kKeepaliveIdleSeconds * 1000, kKeepaliveIntervalSeconds * 1000};
  DWORD returned = 0;
  bool ok = WSAIoctl(socket, SIO_KEEPALIVE_VALS, &values, sizeof values, nullptr, 0, &returned, nullptr,
                     nullptr) == 0;
  const DWORD give_up = kGiveUpSeconds;  // TCP_MAXRT: seconds of retransmission before giving up
  ok = setsockopt(socket, IPPROTO_TCP, 5, reinterpret_cast<const char*>(&give_up), sizeof give_up) == 0 && ok;
  return ok;
}

#else

bool EnableKeepalive(int fd) {
  const auto set = [fd](int level, int name, int value) {
    return setsockopt(fd, level, name, &value, sizeof value) == 0;
  };
  bool ok = set(SOL_SOCKET, SO_KEEPALIVE, 1);
  ok = set(IPPROTO_TCP, TCP_KEEPIDLE, kKeepaliveIdleSeconds) && ok;
  ok = set(IPPROTO_TCP, TCP_KEEPINTVL, kKeepaliveIntervalSeconds) && ok;
  ok = set(IPPROTO_TCP, TCP_KEEPCNT, kKeepaliveProbes) && ok;
#ifdef TCP_USER_TIMEOUT
  ok = set(IPPROTO_TCP, TCP_USER_TIMEOUT, kGiveUpSeconds * 1000) && ok;
#endif
  return ok;
}

#endif

}  // namespace net
