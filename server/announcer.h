// The server makes itself known to the screens on the local network: an announcement as soon as
// it listens and once a second after, to every interface's broadcast address, and at once to a
// screen that asks. Each start of the program, and each time it listens again after a stop, has
// an identity of its own, by which a waiting screen knows its server has started anew. Without Qt
// or Win32: it follows the session's listener, and each window feeds it its one-second timer.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "server_session.h"
#include "udp_port.h"

namespace server {

inline constexpr std::chrono::seconds kAnnounceInterval{1};

class ServerAnnouncer final : public SessionObserver {
 public:
  // `hall` in GBK; empty: the server names no hall.
  ServerAnnouncer(std::uint64_t identity, std::string hall);

  // Where the announcements go out; null (the port could not be had) keeps the server silent,
  // and screens with a typed address still come.
  void SetPort(std::unique_ptr<platform::UdpPort> port) { port_ = std::move(port); }

  void Listening(std::uint16_t tcp_port);
  void Stopped();
  void ListeningChanged(std::uint16_t tcp_port) override {
    if (tcp_port != 0)
      Listening(tcp_port);
    else
      Stopped();
  }
  void IntervalElapsed();
  // A screen's query is answered where it came from; anything else is ignored.
  void Received(const platform::ReceivedDatagram& datagram);

 private:
  void Announce();

  std::uint64_t identity_;
  std::string hall_;
  std::uint16_t tcp_port_ = 0;  // 0: not listening
  bool listened_ = false;
  std::unique_ptr<platform::UdpPort> port_;
};

// An identity for this start of the program, unlike any other start's but by rare chance.
std::uint64_t NewStartIdentity();

// The hall named in the settings file in `folder` (which ends in a separator); empty: none.
std::string ReadHallName(const std::string& folder);

// The announcer of this start, with the hall named in the settings file in `folder` (which ends
// in a separator), listening on the discovery port.
std::unique_ptr<ServerAnnouncer> OpenAnnouncer(const std::string& folder);

}  // namespace server
