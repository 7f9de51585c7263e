// The UDP port on Linux: one socket, watched by a QSocketNotifier on the thread's event loop; the
// system picks the interface by each broadcast address, so one socket serves them all.
#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QSocketNotifier>

#include "udp_port.h"
#include "unique_fd.h"

namespace platform {
namespace {

constexpr std::size_t kReceiveBytes = 2048;  // more than any datagram worth reading

sockaddr_in SocketAddress(std::uint32_t address, std::uint16_t port) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = address;
  to.sin_port = htons(port);
  return to;
}

class PosixUdpPort final : public UdpPort {
 public:
  PosixUdpPort(std::unique_ptr<UniqueFd> fd, std::uint16_t port, Receiver receiver)
      : fd_(std::move(fd)), port_(port), receiver_(std::move(receiver)), notifier_(fd_->get(), QSocketNotifier::Read) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { ReceiveOne(); });
  }

  std::uint16_t LocalPort() const override { return port_; }

  void Broadcast(std::string_view bytes, std::uint16_t port) override {
    for (const Ipv4Interface& interface : UpIpv4Interfaces()) SendTo(bytes, interface.broadcast, port);
  }

  void SendTo(std::string_view bytes, std::uint32_t address, std::uint16_t port) override {
    const sockaddr_in to = SocketAddress(address, port);
    ::sendto(fd_->get(), bytes.data(), bytes.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&to),
             sizeof to);
  }

 private:
  // One datagram at a time: the receiver may close this port, and the notifier, which fires for
  // as long as datagrams wait, brings the next.
  void ReceiveOne() {
    char buffer[kReceiveBytes];
    sockaddr_in from{};
    socklen_t from_size = sizeof from;
    const ssize_t size = ::recvfrom(fd_->get(), buffer, sizeof buffer, MSG_DONTWAIT,
                                    reinterpret_cast<sockaddr*>(&from), &from_size);
    if (size < 0) return;
    receiver_({std::string(buffer, static_cast<std::size_t>(size)), from.sin_addr.s_addr, ntohs(from.sin_port)});
  }

  std::unique_ptr<UniqueFd> fd_;
  std::uint16_t port_;
  Receiver receiver_;
  QSocketNotifier notifier_;
};

}  // namespace

std::vector<Ipv4Interface> UpIpv4Interfaces() {
  std::vector<Ipv4Interface> interfaces;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return interfaces;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    if ((entry->ifa_flags & IFF_UP) == 0) continue;
    if ((entry->ifa_flags & (IFF_BROADCAST | IFF_LOOPBACK)) == 0 || entry->ifa_netmask == nullptr) continue;
    const std::uint32_t address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
    const std::uint32_t mask = reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr;
    std::uint32_t broadcast = 0;
    if ((entry->ifa_flags & IFF_BROADCAST) != 0 && entry->ifa_broadaddr != nullptr)
      broadcast = reinterpret_cast<const sockaddr_in*>(entry->ifa_broadaddr)->sin_addr.s_addr;
    // Loopback names no broadcast address, nor does an address set up without one, yet the net's
    // last address is one.
    if (broadcast == 0 || broadcast == address) broadcast = address | ~mask;
    interfaces.push_back({address, broadcast});
  }
  ::freeifaddrs(list);
  return interfaces;
}

std::unique_ptr<UdpPort> OpenUdpPort(std::uint16_t port, UdpPort::Receiver receiver) {
  auto fd = std::make_unique<UniqueFd>(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (fd->get() < 0) return nullptr;
  // Every screen of one computer, and a server beside them, listen on the same port.
  const int on = 1;
  ::setsockopt(fd->get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  ::setsockopt(fd->get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  const sockaddr_in any = SocketAddress(htonl(INADDR_ANY), port);
  if (::bind(fd->get(), reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) return nullptr;
  sockaddr_in bound{};
  socklen_t bound_size = sizeof bound;
  ::getsockname(fd->get(), reinterpret_cast<sockaddr*>(&bound), &bound_size);
  return std::make_unique<PosixUdpPort>(std::move(fd), ntohs(bound.sin_port), std::move(receiver));
}

}  // namespace platform
