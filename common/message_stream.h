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
// 16-byte signature (seat texts hold no 0). Keeps an incomplete tail between reads.
//
// Resynchronising: bytes that cannot begin a register, leave or poll signature are dropped at
// once (so a read of garbage, or a lone 15-byte read that is not a signature's beginning, leaves
// nothing behind); a whole signature that turns up before the closing 0 of the message in front
// of it means that message lost its end, and it is dropped. Whatever a peer sends, the tail
// never outgrows kMaxPending.
class ServerMessageSplitter {
 public:
  static constexpr std::size_t kMaxPending = 4096;

  // Appends one read and returns the whole messages now available, in order. Sets overflowed()
  // when the pending tail outgrows kMaxPending: the caller drops the connection. Once
  // overflowed, later reads are ignored.
  std::vector<std::string> Feed(std::string_view bytes);
  bool overflowed() const { return overflowed_; }
  std::size_t pending() const { return pending_.size(); }

 private:
  std::string pending_;
  std::size_t scan_from_ = 16;  // offset in pending_ up to which the message's end was looked for
  bool overflowed_ = false;
};

// Client side: one read may hold several messages. A roster ends where its count and entries
// say (bytes after its last counted entry are dropped), a reply where the next reply or roster
// signature begins; bytes before the first signature are dropped. A read holding one message
// yields it unchanged. Nothing carries over to the next read.
std::vector<std::string> SplitClientRead(std::string_view bytes);

}  // namespace wire
