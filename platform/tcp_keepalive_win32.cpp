// TCP keepalive and the limit on unacknowledged data, through Winsock.
// clang-format off
#include <winsock2.h>
#include <mstcpip.h>  // needs the types of winsock2.h
// clang-format on

#include "tcp_keepalive.h"

namespace platform {

bool EnableKeepAlive(std::intptr_t fd, KeepAliveTimes times) {
  const SOCKET socket = static_cast<SOCKET>(fd);
  // Windows sends 10 probes, a number it does not let a program change.
  tcp_keepalive values{1, static_cast<ULONG>(std::chrono::milliseconds(times.idle).count()),
                       static_cast<ULONG>(std::chrono::milliseconds(times.interval).count())};
  DWORD returned = 0;
  bool ok = WSAIoctl(socket, SIO_KEEPALIVE_VALS, &values, sizeof values, nullptr, 0, &returned, nullptr,
                     nullptr) == 0;
  // TCP_MAXRT (5): seconds of retransmission before the connection is given up.
  const DWORD give_up = static_cast<DWORD>(std::chrono::duration_cast<std::chrono::seconds>(GiveUpAfter(times)).count());
  ok = ok && setsockopt(socket, IPPROTO_TCP, 5, reinterpret_cast<const char*>(&give_up), sizeof give_up) == 0;
  return ok;
}

}  // namespace platform
