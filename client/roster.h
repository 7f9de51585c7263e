// The screens the server has registered, as its last roster message listed them. The client only
// keeps this list; nothing shows it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace client {

// A counted seat name of up to 255 bytes and the server's handle of that seat's connection.
struct SeatRecord {
  std::uint8_t length = 0;
  std::array<char, 255> name{};
  std::int32_t socket = 0;

  std::string seat_text() const { return std::string(name.data(), length); }
};

// Owns its records: a record leaves the list only to be freed.
class RosterList {
 public:
  void Append(std::unique_ptr<SeatRecord> record) { records_.push_back(std::move(record)); }
  // Frees the records first entry first.
  void Clear();
  std::size_t size() const { return records_.size(); }
  const SeatRecord& operator[](std::size_t i) const { return *records_[i]; }

 private:
  std::vector<std::unique_ptr<SeatRecord>> records_;
};

// A server lists a few screens. A roster that claims more is kept only up to this many records:
// its entries take five bytes on the wire but a whole record each here.
constexpr std::size_t kMaxRosterRecords = 256;

// Rebuilds `roster` from one roster message: the entries read before a malformed one stay.
void ParseRoster(RosterList& roster, std::string_view message);

}  // namespace client
