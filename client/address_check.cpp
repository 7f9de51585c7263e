#include "address_check.h"

#include <arpa/inet.h>

namespace client {

std::optional<std::uint32_t> ParseDottedIPv4(const std::string& text) {
  in_addr address{};
  if (inet_pton(AF_INET, text.c_str(), &address) != 1) return std::nullopt;
  return address.s_addr;
}

}  // namespace client
