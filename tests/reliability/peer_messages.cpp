/*
 * Gathers what a test peer receives and finds expected messages in it. Take appends each read to a
 * single buffer; Expect and ExpectRoster first search what is already buffered, erase what they
 * consume, and read more only until their deadline passes. Hex formats bytes for failure messages.
 */
#include "peer_messages.h"

#include <algorithm>
#include <cstring>

namespace reliability {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < bytes.size() && i < 64; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // Each byte becomes two hex digits and a space, so 0x0F then 0x0A gives "0F 0A ".
    out += {kDigits[b >> 4], kDigits[b & 15], ' '};
  }
  if (bytes.size() > 64) out += "... (" + std::to_string(bytes.size()) + " bytes)";
  return out;
}

bool Inbox::Take(std::chrono::milliseconds timeout) {
  const std::string got = peer_.Receive(timeout, 0ms);
  bytes_ += got;
  return !got.empty();
}

bool Inbox::Expect(const std::string& expected, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const std::size_t at = bytes_.find(expected);
    if (at != std::string::npos) {
      bytes_.erase(0, at + expected.size());
      return true;
    }
    // The remaining time shrinks with each read, so repeated Take calls never run past the
    // deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left <= 0ms) return false;
    Take(left);
  }
}

bool Inbox::ExpectRoster(Seats seats, std::chrono::milliseconds timeout) {
  std::sort(seats.begin(), seats.end());
  const std::string signature = Signature(10, 15);
  const std::string reply = Signature(15, 10);
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // A peer that keeps its seat by polling gets replies too; a reply has no length of its own,
    // so it ends where the next message's signature starts.
    for (;;) {
      if (bytes_.size() >= 16 && bytes_.compare(0, 16, reply) == 0) {
        std::size_t next = std::min(bytes_.find(signature, 16), bytes_.find(reply, 16));
        // With no later signature the reply may still be arriving, so it stays buffered until more
        // bytes come.
        if (next == std::string::npos) break;
        bytes_.erase(0, next);
        continue;
      }
      if (bytes_.size() < 20 || bytes_.compare(0, 16, signature) != 0) break;
      // Whole rosters off the front, one after the other.
      std::int32_t count = 0;
      // The count is copied in host byte order; a negative count skips the loop and gives an empty
      // roster.
      std::memcpy(&count, bytes_.data() + 16, 4);
      std::size_t pos = 20;
      Seats listed;
      bool whole = true;
      for (std::int32_t i = 0; i < count && whole; ++i) {
        const std::size_t end = bytes_.find('\0', pos);
        // An entry is its seat text, a 0 byte and four more bytes; an incomplete one leaves the
        // buffer untouched.
        whole = end != std::string::npos && end + 5 <= bytes_.size();
        if (!whole) break;
        listed.push_back(bytes_.substr(pos, end - pos));
        pos = end + 5;
      }
      if (!whole) break;
      bytes_.erase(0, pos);
      rosters_.push_back(listed);
      // Sorting happens after the push, so rosters_seen keeps each roster in arrival order.
      std::sort(listed.begin(), listed.end());
      if (listed == seats) return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left <= 0ms) return false;
    Take(left);
  }
}

}  // namespace reliability
