// The server is named by its numeric IPv4 address; host names are never looked up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace client {

// The address in network order when `text` is a dotted IPv4 address ("192.168.1.10"), else nullopt.
std::optional<std::uint32_t> ParseDottedIPv4(const std::string& text);

}  // namespace client
