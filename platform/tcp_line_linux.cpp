// The TCP line on Linux: TCP_INFO for the round trip, SIOCOUTQ for what is still queued.
#include "tcp_line.h"

#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cstddef>

namespace platform {

TcpLine ReadTcpLine(std::intptr_t socket) {
  TcpLine line;
  const int fd = static_cast<int>(socket);
  tcp_info info{};
  socklen_t size = sizeof info;
  if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 &&
      size >= offsetof(tcp_info, tcpi_rtt) + sizeof info.tcpi_rtt)
    line.round_trip = std::chrono::microseconds(info.tcpi_rtt);
  int queued = 0;
  if (::ioctl(fd, SIOCOUTQ, &queued) == 0 && queued >= 0)
    line.unacknowledged = static_cast<std::size_t>(queued);
  return line;
}

}  // namespace platform
