// TCP keepalive through the socket options of Linux.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "tcp_keepalive.h"

namespace platform {

// Each option is set only if the one before it succeeded; the first refusal ends the chain and
// returns false, and any options already set stay in place.
bool EnableKeepAlive(std::intptr_t fd, KeepAliveTimes times) {
  const int socket = static_cast<int>(fd);
  const int on = 1;
  // setsockopt takes whole seconds as int, so the durations are narrowed to that type.
  const int idle = static_cast<int>(times.idle.count());
  const int interval = static_cast<int>(times.interval.count());
  return setsockopt(socket, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0 &&
         setsockopt(socket, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle) == 0 &&
         setsockopt(socket, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval) == 0 &&
         setsockopt(socket, IPPROTO_TCP, TCP_KEEPCNT, &times.probes, sizeof times.probes) == 0;
}

}  // namespace platform
