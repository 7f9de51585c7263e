// What both server windows take from the stored texts and from the folder beside the program:
// the port, the limits of the listener and the connections, and the chosen result file.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace server {

// A peer that sends and never reads must not make the server hold its replies without bound:
// past this much unsent data it misses messages, as a peer whose connection is gone does.
inline constexpr std::int64_t kMaxUnsentBytes = 256 * 1024;

// Peers that may wait to be accepted, as the original listener allowed.
inline constexpr int kListenBacklog = 5;

// How often silent connections are looked for; a seat is dropped at most this late.
inline constexpr std::chrono::seconds kSilenceCheckInterval{1};

// A stored text of the server, unscrambled.
std::string Plain(const char* stored);

// The listening port from its stored decimal text; throws std::invalid_argument when the text is
// no port.
std::uint16_t ServerPort();

// The path of the first or second result file in `folder` (which ends in a separator).
std::string ChosenResultFilePath(const std::string& folder, bool first_file);

// The bytes of the first or second result file in `folder` (which ends in a separator), as GBK;
// nullopt when there is no such file.
std::optional<std::string> ReadChosenResultFile(const std::string& folder, bool first_file);

}  // namespace server
