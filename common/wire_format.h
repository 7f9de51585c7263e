// The bytes that travel between the server and its screens.
//
// Messages carry no length prefix: the 16-byte signature tells the kind, texts end with a 0 byte,
// and the result text of a result reply runs to the end of the message. Byte strings are
// std::string throughout (GBK bytes, never converted).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wire {

constexpr std::size_t kSignatureLength = 16;
constexpr std::size_t kReplyHeaderLength = 18;   // signature, seat byte, reply code
constexpr std::size_t kRosterHeaderLength = 20;  // signature, 32-bit count
constexpr std::size_t kMaxSeatTextLength = 255;  // a seat record's counted name

struct Signature {
  std::uint8_t even;
  std::uint8_t odd;
};

inline constexpr Signature kRegisterSignature{14, 10};
inline constexpr Signature kLeaveSignature{10, 14};
inline constexpr Signature kPollSignature{15, 10};
inline constexpr Signature kReplySignature{15, 10};  // same bytes as a poll, other direction
inline constexpr Signature kRosterSignature{10, 15};

enum class ReplyCode : std::uint8_t { Splash = 10, Empty = 11, Result = 15 };

// True when bytes 0..15 of `message` are `signature` (false for anything shorter).
bool HasSignature(std::string_view message, Signature signature);

// Register, leave and poll share one layout: signature, seat text, 0.
std::string BuildSeatMessage(Signature signature, std::string_view seat_text);
inline std::string BuildRegister(std::string_view seat) {
  return BuildSeatMessage(kRegisterSignature, seat);
}
inline std::string BuildLeave(std::string_view seat) {
  return BuildSeatMessage(kLeaveSignature, seat);
}
inline std::string BuildPoll(std::string_view seat) {
  return BuildSeatMessage(kPollSignature, seat);
}

// Replies are built from the poll they answer (L = poll.size()). A poll shorter than 17 bytes
// leaves no room for the reply code in L + 1 bytes: its splash and empty replies are padded
// with 0 to 18 bytes.
// Splash: L + 1 bytes, bytes 0..16 from the poll, byte 17 = 10, the rest 0.
std::string BuildSplashReply(std::string_view poll);
// Empty: the poll's L bytes and one 0 byte, then byte 17 = 11.
std::string BuildEmptyReply(std::string_view poll);
// Result: bytes 0..16 from the poll (0 where the poll lacks them), byte 17 = 15, then the text.
std::string BuildResultReply(std::string_view poll, std::string_view result_text);

// One entry of a roster: a seat text and the server's handle of that seat's connection.
struct RosterEntry {
  std::string seat_text;
  std::int32_t handle = 0;
  friend bool operator==(const RosterEntry&, const RosterEntry&) = default;
};

std::string BuildRoster(const std::vector<RosterEntry>& entries);

// The entries of a roster message, by the reading rules: count at 16 (0 or less: none),
// a seat text over 255 bytes is skipped (still counted), reading stops for good at a seat
// text without its 0 byte or a handle that does not fit.
// `consumed`, when given, receives the roster's length as its count and entries give it: the
// offset just past the last counted entry (20 for a count of 0 or less), or the whole message
// when reading stops early (fewer than 20 bytes, a seat text without its 0, a cut-off handle).
// At most `keep` entries are returned; those after them are still read, for `consumed`. A roster
// of a few bytes per entry would otherwise cost a reader many times its own size.
std::vector<RosterEntry> ReadRosterEntries(std::string_view message, std::size_t* consumed = nullptr,
                                           std::size_t keep = static_cast<std::size_t>(-1));

// ---- The server's reading rule -------------------------------------------------------------

enum class ServerMessageKind { Ignored, Register, Leave, Poll };

struct ServerMessage {
  ServerMessageKind kind = ServerMessageKind::Ignored;
  std::string seat_text;  // register and leave: bytes 16..L-2; empty for a poll
};

// One read taken as one message: under 16 bytes, an unknown signature, or a register or leave
// message whose last byte is not 0 is Ignored.
ServerMessage ReadServerMessage(std::string_view message);

// ---- The client's reading rule -------------------------------------------------------------

enum class ClientMessageKind { Ignored, Roster, Reply };

struct ClientMessage {
  ClientMessageKind kind = ClientMessageKind::Ignored;
  ReplyCode code = ReplyCode::Empty;  // replies only
  std::string result_text;            // result replies only: bytes 18.., cut at the first 0
};

ClientMessage ReadClientMessage(std::string_view message);

}  // namespace wire
