// UDP on the local network for finding the server: a port bound on every address and shared with
// other programs bound to it, that broadcasts to each IPv4 interface that is up (its own
// broadcast address, since 255.255.255.255 leaves by one interface only on some systems) and hands
// every datagram it receives, with its sender, to the thread's event loop (the GUI thread).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Addresses in network byte order.
struct Ipv4Interface {
  std::uint32_t address = 0;
  std::uint32_t broadcast = 0;
};

// The IPv4 interfaces that are up and can broadcast, loopback included (its broadcast address is
// reached by the programs of this computer). Point-to-point links such as most VPN adapters have
// none and are left out.
std::vector<Ipv4Interface> UpIpv4Interfaces();

struct ReceivedDatagram {
  std::string bytes;
  std::uint32_t sender_address = 0;  // network byte order
  std::uint16_t sender_port = 0;
};

class UdpPort {
 public:
  using Receiver = std::function<void(const ReceivedDatagram&)>;

  virtual ~UdpPort() = default;

  // The port bound, also when any free one was asked for.
  virtual std::uint16_t LocalPort() const = 0;
  // To the broadcast address of every interface UpIpv4Interfaces lists, at `port`. Failures are
  // silent: an interface going down must not stop the others.
  virtual void Broadcast(std::string_view bytes, std::uint16_t port) = 0;
  virtual void SendTo(std::string_view bytes, std::uint32_t address, std::uint16_t port) = 0;
};

// Binds `port` (0: any free one) on all addresses; null when it cannot. `receiver` runs for each
// datagram from the event loop of the calling thread, never from within a call of this port.
std::unique_ptr<UdpPort> OpenUdpPort(std::uint16_t port, UdpPort::Receiver receiver);

}  // namespace platform
