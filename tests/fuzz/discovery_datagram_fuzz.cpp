// Any datagram on the discovery port: an announcement that parses builds back to the same bytes,
// a query is exactly the query, and nothing is both.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "discovery_datagram.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<discovery::Announcement> announcement = discovery::ParseAnnouncement(bytes);
  const bool query = discovery::IsQuery(bytes);
  FUZZ_CHECK(!(announcement && query));
  if (query) FUZZ_CHECK(bytes == discovery::BuildQuery());
  if (announcement) {
    FUZZ_CHECK(bytes.size() <= discovery::kMaxDatagramBytes);
    FUZZ_CHECK(announcement->tcp_port != 0);
    FUZZ_CHECK(discovery::BuildAnnouncement(*announcement) == bytes);
  }
  return 0;
}
