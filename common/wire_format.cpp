/*
 * Builds and reads the byte messages between the server and its screens. A message's kind is set
 * by its 16-byte signature of two alternating bytes, which HasSignature tests for both readers.
 * Replies are built from the poll they answer, so its seat byte at 16 comes back. A roster is the
 * signature, a little-endian count and seat-text/handle records, parsed by ReadRosterEntries.
 */
#include "wire_format.h"

#include <algorithm>

namespace wire {
namespace {

// Offset 16 serves two layouts: the seat byte in polls and replies, and the start of the 32-bit
// count in a roster.
constexpr std::size_t kSeatByteOffset = 16;
constexpr std::size_t kReplyCodeOffset = 17;
constexpr std::size_t kRosterCountOffset = 16;
constexpr std::size_t kHandleLength = 4;

// Byte i is `even` for i = 0, 2, … and `odd` for i = 1, 3, …, so {14,10} gives 14,10,14,10,….
void AppendSignature(std::string& out, Signature signature) {
  for (std::size_t i = 0; i < kSignatureLength; ++i)
    out += static_cast<char>(i % 2 == 0 ? signature.even : signature.odd);
}

// Little-endian: 258 goes out as 02 01 00 00.
void AppendInt32(std::string& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((bits >> shift) & 0xFF);
}

// The inverse of AppendInt32; the caller must make sure bytes offset..offset+3 exist, as
// ReadRosterEntries does before each call.
std::int32_t ReadInt32(std::string_view bytes, std::size_t offset) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i)
    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  return static_cast<std::int32_t>(bits);
}

// Bytes 0..16 of the poll; a byte the poll lacks is 0. Byte 16 is the seat byte the reply echoes.
std::string ReplyHead(std::string_view poll, std::size_t length) {
  std::string reply(length, '\0');
  // Copying at most 17 bytes keeps the poll's tail out: a 20-byte poll gives a splash reply whose
  // bytes 17..20 start as 0.
  std::copy_n(poll.begin(), std::min({poll.size(), kSeatByteOffset + 1, length}), reply.begin());
  return reply;
}

bool IsReplyCode(std::uint8_t code) {
  return code == static_cast<std::uint8_t>(ReplyCode::Splash) ||
         code == static_cast<std::uint8_t>(ReplyCode::Empty) ||
         code == static_cast<std::uint8_t>(ReplyCode::Result);
}

}  // namespace

bool HasSignature(std::string_view message, Signature signature) {
  if (message.size() < kSignatureLength) return false;
  for (std::size_t i = 0; i < kSignatureLength; ++i) {
    const std::uint8_t expected = i % 2 == 0 ? signature.even : signature.odd;
    if (static_cast<std::uint8_t>(message[i]) != expected) return false;
  }
  return true;
}

std::string BuildSeatMessage(Signature signature, std::string_view seat_text) {
  std::string message;
  message.reserve(kSignatureLength + seat_text.size() + 1);
  AppendSignature(message, signature);
  message += seat_text;
  message += '\0';
  return message;
}

// A poll of fewer than 17 bytes would give a splash or empty reply too short to hold its code;
// such replies are padded with 0 to 18 bytes so that the code always has its place.
std::string BuildSplashReply(std::string_view poll) {
  std::string reply = ReplyHead(poll, std::max(poll.size() + 1, kReplyHeaderLength));
  reply[kReplyCodeOffset] = static_cast<char>(ReplyCode::Splash);
  return reply;
}

std::string BuildEmptyReply(std::string_view poll) {
  std::string reply(poll);
  // Unlike a splash reply, the poll's later bytes survive: a 20-byte poll gives 21 bytes, with 18
  // and 19 from the poll and 20 set to 0.
  reply.resize(std::max(poll.size() + 1, kReplyHeaderLength), '\0');
  reply[kReplyCodeOffset] = static_cast<char>(ReplyCode::Empty);
  return reply;
}

std::string BuildResultReply(std::string_view poll, std::string_view result_text) {
  std::string reply = ReplyHead(poll, kReplyHeaderLength);
  reply[kReplyCodeOffset] = static_cast<char>(ReplyCode::Result);
  // No closing 0 is appended; the text runs to the end of the message.
  reply += result_text;
  return reply;
}

std::string BuildRoster(const std::vector<RosterEntry>& entries) {
  std::string message;
  AppendSignature(message, kRosterSignature);
  AppendInt32(message, static_cast<std::int32_t>(entries.size()));
  for (const RosterEntry& entry : entries) {
    message += entry.seat_text;
    message += '\0';
    AppendInt32(message, entry.handle);
  }
  return message;
}

std::vector<RosterEntry> ReadRosterEntries(std::string_view message, std::size_t* consumed,
                                           std::size_t keep) {
  std::vector<RosterEntry> entries;
  std::size_t end = message.size();  // where the roster ends when reading stops early
  if (message.size() >= kRosterHeaderLength) {
    const std::int32_t count = ReadInt32(message, kRosterCountOffset);
    std::size_t pos = kRosterHeaderLength;
    bool stopped = false;
    // Every entry takes at least 5 bytes, so a huge count runs out of message quickly.
    for (std::int32_t i = 0; i < count; ++i) {
      // After a skipped entry, pos can lie past the end, so the search starts only inside the
      // message.
      const std::size_t zero = pos < message.size() ? message.find('\0', pos) : std::string_view::npos;
      if (zero == std::string_view::npos) {
        stopped = true;
        break;
      }
      if (zero - pos > kMaxSeatTextLength) {
        // The handle is not checked here: if it is cut off, pos passes the end, and either the
        // next entry stops reading or the clamp below ends the roster at the message's end.
        pos = zero + 1 + kHandleLength;  // too long for a seat record: skipped, still counted
        continue;
      }
      if (message.size() - (zero + 1) < kHandleLength) {
        stopped = true;
        break;
      }
      if (entries.size() < keep)
        entries.push_back({std::string(message.substr(pos, zero - pos)), ReadInt32(message, zero + 1)});
      pos = zero + 1 + kHandleLength;
    }
    // Example: count 2 with records "1\0" plus 4 bytes and "2\0" plus 4 bytes takes pos through
    // 20, 26 and 32, so end is 32 even if more bytes follow.
    if (!stopped) end = std::min(pos, message.size());
  }
  if (consumed) *consumed = end;
  return entries;
}

ServerMessage ReadServerMessage(std::string_view message) {
  ServerMessage result;
  if (message.size() < kSignatureLength) return result;
  ServerMessageKind kind;
  if (HasSignature(message, kRegisterSignature))
    kind = ServerMessageKind::Register;
  else if (HasSignature(message, kLeaveSignature))
    kind = ServerMessageKind::Leave;
  else if (HasSignature(message, kPollSignature))
    kind = ServerMessageKind::Poll;
  else
    return result;

  if (kind != ServerMessageKind::Poll) {
    // The seat text is everything between the signature and the closing 0 byte.
    if (message.back() != '\0') return result;
    // A 16-byte message ends in a nonzero signature byte and is ignored above, so the size here is
    // at least 17 and the length cannot wrap.
    result.seat_text = std::string(message.substr(kSignatureLength, message.size() - kSignatureLength - 1));
  }
  result.kind = kind;
  return result;
}

ClientMessage ReadClientMessage(std::string_view message) {
  ClientMessage result;
  // The roster is recognised by its signature alone; its entries are left to ReadRosterEntries.
  if (HasSignature(message, kRosterSignature)) {
    result.kind = ClientMessageKind::Roster;
    return result;
  }
  if (message.size() < kReplyHeaderLength || !HasSignature(message, kReplySignature)) return result;
  const auto code = static_cast<std::uint8_t>(message[kReplyCodeOffset]);
  // Any other byte at 17 makes the message Ignored, so the cast below only yields the three named
  // codes.
  if (!IsReplyCode(code)) return result;
  result.kind = ClientMessageKind::Reply;
  result.code = static_cast<ReplyCode>(code);
  if (result.code == ReplyCode::Result) {
    std::string_view text = message.substr(kReplyHeaderLength);
    // With no 0 in the text, find gives npos and the whole rest is kept.
    result.result_text = std::string(text.substr(0, text.find('\0')));
  }
  return result;
}

}  // namespace wire
