// Which server a screen takes among those it hears announce themselves, and whether an
// announcement comes from a start of its server that the screen has not tried yet: the moment a
// waiting screen tries again at once instead of at its next retry.
//
// A screen with a typed address hears only that address. A screen in search mode takes the first
// server it hears, or, with a hall's name, the first server of that hall; a later server of the
// hall with a start never heard before takes its place while the screen is not connected (the
// hall's server was moved to another computer), while other servers are only counted as having
// answered.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "discovery_datagram.h"

namespace client {

struct HeardServer {
  std::uint32_t address = 0;  // network byte order
  std::uint16_t tcp_port = 0;
  std::uint64_t identity = 0;
  std::string hall;
};

enum class Heard {
  kNotOwn,  // another server, or not the hall's
  kOwn,     // the screen's server, in a start already tried
  kOwnAnew  // the screen's server, in a start other than the one last tried or connected to
};

class ServerChoice {
 public:
  // Search mode; `hall` (GBK) empty: any hall.
  static ServerChoice Search(const std::string& hall);
  // Only the server at `address` (network byte order).
  static ServerChoice Fixed(std::uint32_t address);

  // An announcement from `sender`. While `connected` (or connecting), the start heard from the
  // screen's server is the one it is connected to, and no other server takes its place.
  Heard Hear(std::uint32_t sender, const discovery::Announcement& announcement, bool connected);
  // The screen tries the chosen server now, in the start last heard (none yet: any start heard
  // later is new).
  void Trying();

  const std::optional<HeardServer>& Chosen() const { return chosen_; }
  bool OthersAnswered() const { return others_answered_; }
  bool Searching() const { return !fixed_address_.has_value(); }
  const std::string& WantedHall() const { return wanted_hall_; }

 private:
  ServerChoice() = default;
  bool IsOwn(std::uint32_t sender, bool first_start, bool connected) const;

  std::optional<std::uint32_t> fixed_address_;
  std::string wanted_hall_;
  std::optional<HeardServer> chosen_;
  std::optional<std::uint64_t> tried_identity_;
  std::set<std::uint64_t> starts_heard_;  // of the wanted hall
  bool others_answered_ = false;
};

// "192.168.1.10" of an address in network byte order.
std::string DottedIPv4(std::uint32_t address);

}  // namespace client
