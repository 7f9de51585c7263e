// Cutting a connection's byte stream into whole messages.
//
// One message per read event is what the peers send, and such a read is handled exactly as the
// reading rules of wire_format.h say. These splitters add what a stream needs: several whole
// messages that arrive in one read are handed out one after the other, and (server side) an
// incomplete tail waits for the next read, within a bound.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace wire {

// Server side: register, leave and poll messages each end with the first 0 byte after their
// signature. Keeps an incomplete tail between reads.
class ServerMessageSplitter {
 public:
  static constexpr std::size_t kMaxPending = 4096;

  // Appends one read and returns the whole messages now available, in order. Sets overflowed()
  // when the pending tail outgrows kMaxPending: the caller drops the connection.
  std::vector<std::string> Feed(std::string_view bytes);
  bool overflowed() const { return overflowed_; }
  std::size_t pending() const { return pending_.size(); }

 private:
  std::string pending_;
  bool overflowed_ = false;
};

// Client side: one read may hold several messages (a roster ends where its count and entries
// say, a reply where the next signature begins). Nothing carries over to the next read.
std::vector<std::string> SplitClientRead(std::string_view bytes);

}  // namespace wire
