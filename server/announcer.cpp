// The announcements of a listening server, and the hall's name from the settings file.
#include "announcer.h"

#include <random>

#include "discovery_datagram.h"
#include "profile_file.h"
#include "server_texts.h"
#include "window_settings.h"

namespace server {

ServerAnnouncer::ServerAnnouncer(std::uint64_t identity, std::string hall)
    : identity_(identity), hall_(discovery::HallName(hall)) {}

void ServerAnnouncer::Listening(std::uint16_t tcp_port) {
  // The screens dropped by the stop come back at once.
  if (listened_) ++identity_;
  listened_ = true;
  tcp_port_ = tcp_port;
  Announce();
}

void ServerAnnouncer::Stopped() {
  tcp_port_ = 0;
}

void ServerAnnouncer::IntervalElapsed() {
  if (tcp_port_ != 0) Announce();
}

void ServerAnnouncer::Received(const platform::ReceivedDatagram& datagram) {
  if (tcp_port_ == 0 || !port_ || !discovery::IsQuery(datagram.bytes)) return;
  port_->SendTo(discovery::BuildAnnouncement({tcp_port_, identity_, hall_}), datagram.sender_address,
                datagram.sender_port);
}

void ServerAnnouncer::Announce() {
  if (port_) port_->Broadcast(discovery::BuildAnnouncement({tcp_port_, identity_, hall_}), discovery::kDiscoveryPort);
}

std::uint64_t NewStartIdentity() {
  std::random_device device;
  const auto now = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  // Where the system's randomness is weak, the clock still tells two starts apart.
  return (static_cast<std::uint64_t>(device()) << 32 ^ device()) ^ now;
}

std::string ReadHallName(const std::string& folder) {
  try {
    const settings::ProfileFile settings(folder + Plain(server_texts::kSettingsFile));
    return discovery::HallName(
        settings.ReadString(Plain(server_texts::kHallSection), Plain(server_texts::kHallKey), ""));
  } catch (...) {
    return {};  // a settings file that cannot be read names no hall
  }
}

std::unique_ptr<ServerAnnouncer> OpenAnnouncer(const std::string& folder) {
  auto announcer = std::make_unique<ServerAnnouncer>(NewStartIdentity(), ReadHallName(folder));
  ServerAnnouncer* receiver = announcer.get();
  announcer->SetPort(platform::OpenUdpPort(
      discovery::kDiscoveryPort, [receiver](const platform::ReceivedDatagram& datagram) { receiver->Received(datagram); }));
  return announcer;
}

}  // namespace server
