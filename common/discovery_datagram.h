// The datagrams by which screens find their server on the local network: the server's
// announcement (its TCP port, an identity new at each start, the hall's name) and a screen's
// query. The layout is documented in docs/discovery.md; anything else is not one of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace discovery {

// Both the announcements and the queries go to this UDP port.
inline constexpr std::uint16_t kDiscoveryPort = 6688;
inline constexpr std::uint8_t kFormatVersion = 1;
// The hall's name is cut to this many bytes, at a character's end.
inline constexpr std::size_t kMaxHallNameBytes = 64;
// No datagram of this format is longer; anything longer is ignored unread.
inline constexpr std::size_t kMaxDatagramBytes = 512;

struct Announcement {
  std::uint16_t tcp_port = 0;
  std::uint64_t identity = 0;
  std::string hall;  // GBK, as HallName leaves it; empty: the server names no hall

  bool operator==(const Announcement&) const = default;
};

std::string BuildAnnouncement(const Announcement& announcement);
std::string BuildQuery();

// Nullopt for anything that is not a well-formed announcement of this format version.
std::optional<Announcement> ParseAnnouncement(std::string_view bytes);
bool IsQuery(std::string_view bytes);

// A hall's name as announced and compared: blanks around it dropped, control bytes left out,
// and cut to kMaxHallNameBytes without splitting a GBK character.
std::string HallName(std::string_view gbk);

}  // namespace discovery
