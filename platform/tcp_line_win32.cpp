// The TCP line on Windows: SIO_TCP_INFO (Windows 10 1703 and later) for the round trip and the
// bytes in flight; older systems and Wine answer nothing.
#include "tcp_line.h"

// winsock2.h goes first: mstcpip.h uses its types.
#include <winsock2.h>
//
#include <mstcpip.h>

namespace platform {
namespace {

#ifndef SIO_TCP_INFO
#define SIO_TCP_INFO _WSAIORW(IOC_VENDOR, 39)
#endif

// The version-0 answer, as the system lays it out; written here since the headers offer it only
// to builds that target that version.
struct TcpInfoVersion0 {
  int state;
  ULONG mss;
  ULONG64 connection_time_ms;
  BOOLEAN timestamps_enabled;
  ULONG rtt_us;
  ULONG min_rtt_us;
  ULONG bytes_in_flight;
  ULONG cwnd;
  ULONG snd_wnd;
  ULONG rcv_wnd;
  ULONG rcv_buf;
  ULONG64 bytes_out;
  ULONG64 bytes_in;
  ULONG bytes_reordered;
  ULONG bytes_retrans;
  ULONG fast_retrans;
  ULONG dup_acks_in;
  ULONG timeout_episodes;
  UCHAR syn_retrans;
};

}  // namespace

TcpLine ReadTcpLine(std::intptr_t socket) {
  TcpLine line;
  DWORD version = 0;
  TcpInfoVersion0 info{};
  DWORD returned = 0;
  if (WSAIoctl(static_cast<SOCKET>(socket), SIO_TCP_INFO, &version, sizeof version, &info, sizeof info,
               &returned, nullptr, nullptr) == 0 &&
      returned >= sizeof info) {
    line.round_trip = std::chrono::microseconds(info.rtt_us);
    line.unacknowledged = info.bytes_in_flight;
  }
  return line;
}

}  // namespace platform
