#include "message_stream.h"

#include <algorithm>

#include "wire_format.h"

namespace wire {
namespace {

constexpr Signature kServerBound[] = {kRegisterSignature, kLeaveSignature, kPollSignature};
constexpr Signature kClientBound[] = {kReplySignature, kRosterSignature};

// True when `bytes` opens like `signature`: all of it, or as much of it as there is.
bool OpensLike(std::string_view bytes, Signature signature) {
  const std::size_t n = std::min(bytes.size(), kSignatureLength);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t expected = i % 2 == 0 ? signature.even : signature.odd;
    if (static_cast<std::uint8_t>(bytes[i]) != expected) return false;
  }
  return true;
}

template <std::size_t N>
bool OpensLikeAny(std::string_view bytes, const Signature (&kinds)[N]) {
  return std::any_of(std::begin(kinds), std::end(kinds),
                     [bytes](Signature kind) { return OpensLike(bytes, kind); });
}

template <std::size_t N>
bool HasAnySignature(std::string_view bytes, const Signature (&kinds)[N]) {
  return bytes.size() >= kSignatureLength && OpensLikeAny(bytes, kinds);
}

// The first offset from `from` on where a whole client-bound signature begins, else the end.
std::size_t NextClientSignature(std::string_view bytes, std::size_t from) {
  for (std::size_t p = from; p + kSignatureLength <= bytes.size(); ++p)
    if (HasAnySignature(bytes.substr(p), kClientBound)) return p;
  return bytes.size();
}

}  // namespace

std::vector<std::string> ServerMessageSplitter::Feed(std::string_view bytes) {
  std::vector<std::string> messages;
  if (overflowed_) return messages;
  pending_.append(bytes);

  // Messages are cut off the front by moving `head`; the bytes before it go in one erase at the
  // end, so that a read holding many messages costs no more than one pass.
  std::size_t head = 0;
  while (head < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(head);
    if (!OpensLikeAny(rest, kServerBound)) {
      // Garbage: nothing here can become a message. Skip to where a signature could begin.
      do ++head;
      while (head < pending_.size() && !OpensLikeAny(std::string_view(pending_).substr(head), kServerBound));
      scan_from_ = kSignatureLength;
      continue;
    }
    if (rest.size() < kSignatureLength) break;  // the beginning of a signature: wait for the rest

    // A whole signature: the message ends with the first 0 byte after it. A new signature
    // before that 0 means this message lost its end; it is dropped, so that a cut message
    // cannot swallow the one that follows.
    std::size_t p = scan_from_;
    bool ended = false, superseded = false;
    for (; p < rest.size(); ++p) {
      if (rest[p] == '\0') {
        ended = true;
        break;
      }
      const std::string_view from_p = rest.substr(p);
      if (OpensLikeAny(from_p, kServerBound)) {
        superseded = from_p.size() >= kSignatureLength;
        break;  // either a new message, or perhaps one once more bytes come: decide then
      }
    }
    if (ended) {
      messages.emplace_back(rest.substr(0, p + 1));
      head += p + 1;
    } else if (superseded) {
      head += p;
    } else {
      scan_from_ = p;  // everything before p is known to be seat text
      break;
    }
    scan_from_ = kSignatureLength;
  }

  pending_.erase(0, head);
  if (pending_.size() > kMaxPending) {
    overflowed_ = true;
    pending_ = std::string();
  } else if (pending_.capacity() > 4 * kMaxPending) {
    pending_.shrink_to_fit();  // one large read must not pin its buffer for the connection's life
  }
  return messages;
}

std::vector<std::string> SplitClientRead(std::string_view bytes) {
  std::vector<std::string> messages;
  for (std::size_t pos = NextClientSignature(bytes, 0); pos < bytes.size();) {
    const std::string_view rest = bytes.substr(pos);
    std::size_t length = 0;
    if (HasSignature(rest, kRosterSignature))
      ReadRosterEntries(rest, &length, 0);  // a roster is as long as its count and entries make it
    else
      length = NextClientSignature(rest, kSignatureLength);  // a reply runs to the next message
    messages.emplace_back(rest.substr(0, length));
    pos = NextClientSignature(bytes, pos + length);
  }
  return messages;
}

}  // namespace wire
