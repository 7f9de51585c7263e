// Cutting a connection's bytes into messages. On the server side, the same bytes cut into other
// reads give the same messages (as long as no tail outgrew its bound), and the tail kept
// between reads stays within that bound. On the client side, every piece of a read begins with
// a message signature and the pieces never overlap.
//
// An input gives the sizes of the reads (one byte each, up to a 0), then the stream.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "message_stream.h"
#include "wire_format.h"

namespace {

using Messages = std::vector<std::string>;

Messages FeedInReads(wire::ServerMessageSplitter& splitter, std::string_view stream,
                     const std::vector<std::size_t>& sizes) {
  Messages out;
  std::size_t next = 0;
  while (!stream.empty()) {
    const std::size_t n =
        sizes.empty() ? stream.size() : std::min(sizes[next++ % sizes.size()], stream.size());
    for (std::string& message : splitter.Feed(stream.substr(0, n))) out.push_back(std::move(message));
    FUZZ_CHECK(splitter.pending() <= wire::ServerMessageSplitter::kMaxPending);
    stream.remove_prefix(n);
  }
  return out;
}

void CheckServerSide(std::string_view stream, const std::vector<std::size_t>& sizes) {
  wire::ServerMessageSplitter whole;
  wire::ServerMessageSplitter pieces;
  const Messages at_once = whole.Feed(stream);
  const Messages in_reads = FeedInReads(pieces, stream, sizes);
  for (const std::string& message : at_once) {
    FUZZ_CHECK(wire::ReadServerMessage(message).kind != wire::ServerMessageKind::Ignored);
    FUZZ_CHECK(message.find('\0', wire::kSignatureLength) == message.size() - 1);
  }
  if (!whole.overflowed() && !pieces.overflowed()) {
    FUZZ_CHECK(at_once == in_reads);
    FUZZ_CHECK(whole.pending() == pieces.pending());
  }
}

void CheckClientSide(std::string_view read) {
  const Messages messages = wire::SplitClientRead(read);
  std::size_t from = 0;
  for (const std::string& message : messages) {
    FUZZ_CHECK(wire::HasSignature(message, wire::kRosterSignature) ||
               wire::HasSignature(message, wire::kReplySignature));
    const std::size_t at = read.find(message, from);
    FUZZ_CHECK(at != std::string_view::npos);
    from = at + message.size();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  std::vector<std::size_t> sizes;
  for (std::uint8_t n = in.Byte(); n != 0 && sizes.size() < 64; n = in.Byte()) sizes.push_back(n);
  const std::string_view stream = in.Rest();
  CheckServerSide(stream, sizes);
  CheckClientSide(stream);
  return 0;
}
