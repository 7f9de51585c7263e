// TCP keepalive and the limit on unacknowledged data, through the socket options of Linux.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "tcp_keepalive.h"

namespace platform {

bool EnableKeepAlive(std::intptr_t fd, KeepAliveTimes times) {
  const int socket = static_cast<int>(fd);
  const auto set = [socket](int level, int name, int value) {
    return setsockopt(socket, level, name, &value, sizeof value) == 0;
  };
  bool ok = set(SOL_SOCKET, SO_KEEPALIVE, 1);
  ok = ok && set(IPPROTO_TCP, TCP_KEEPIDLE, static_cast<int>(times.idle.count()));
  ok = ok && set(IPPROTO_TCP, TCP_KEEPINTVL, static_cast<int>(times.interval.count()));
  ok = ok && set(IPPROTO_TCP, TCP_KEEPCNT, times.probes);
  ok = ok && set(IPPROTO_TCP, TCP_USER_TIMEOUT, static_cast<int>(GiveUpAfter(times).count()));
  return ok;
}

}  // namespace platform
