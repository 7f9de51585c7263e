// Build and parse of the discovery datagrams: fixed fields in network byte order, exact lengths.
#include "discovery_datagram.h"

#include "blank_trim.h"

namespace discovery {
namespace {

constexpr std::string_view kSignature{"SCOREBRD", 8};
constexpr char kAnnouncementKind = 'A';
constexpr char kQueryKind = 'Q';
constexpr std::size_t kHeaderBytes = 10;             // signature, version, kind
constexpr std::size_t kAnnouncementFixedBytes = 21;  // header, port, identity, hall length

std::string Header(char kind) {
  std::string bytes(kSignature);
  bytes += static_cast<char>(kFormatVersion);
  bytes += kind;
  return bytes;
}

bool HasHeader(std::string_view bytes, char kind) {
  return bytes.size() >= kHeaderBytes && bytes.substr(0, kSignature.size()) == kSignature &&
         static_cast<std::uint8_t>(bytes[8]) == kFormatVersion && bytes[9] == kind;
}

void PutBigEndian(std::string& bytes, std::uint64_t value, int size) {
  for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift & 0xFF);
}

std::uint64_t GetBigEndian(std::string_view bytes, std::size_t offset, int size) {
  std::uint64_t value = 0;
  for (int i = 0; i < size; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[offset + i]);
  return value;
}

bool IsControl(char c) {
  const auto byte = static_cast<std::uint8_t>(c);
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::string BuildAnnouncement(const Announcement& announcement) {
  const std::string hall = HallName(announcement.hall);
  std::string bytes = Header(kAnnouncementKind);
  PutBigEndian(bytes, announcement.tcp_port, 2);
  PutBigEndian(bytes, announcement.identity, 8);
  bytes += static_cast<char>(hall.size());
  bytes += hall;
  return bytes;
}

std::string BuildQuery() {
  return Header(kQueryKind);
}

std::optional<Announcement> ParseAnnouncement(std::string_view bytes) {
  if (bytes.size() < kAnnouncementFixedBytes || !HasHeader(bytes, kAnnouncementKind)) return std::nullopt;
  const std::size_t hall_bytes = static_cast<std::uint8_t>(bytes[20]);
  if (hall_bytes > kMaxHallNameBytes || bytes.size() != kAnnouncementFixedBytes + hall_bytes) return std::nullopt;
  Announcement announcement;
  announcement.tcp_port = static_cast<std::uint16_t>(GetBigEndian(bytes, 10, 2));
  if (announcement.tcp_port == 0) return std::nullopt;
  announcement.identity = GetBigEndian(bytes, 12, 8);
  announcement.hall = std::string(bytes.substr(kAnnouncementFixedBytes));
  // A name that HallName would change is not one a well-behaved server sends.
  if (HallName(announcement.hall) != announcement.hall) return std::nullopt;
  return announcement;
}

bool IsQuery(std::string_view bytes) {
  return bytes.size() == kHeaderBytes && HasHeader(bytes, kQueryKind);
}

std::string HallName(std::string_view gbk) {
  std::string kept;
  for (char c : strings::TrimBlanks(gbk))
    if (!IsControl(c)) kept += c;
  // Dropping control bytes may have brought blanks to an end.
  const std::string_view trimmed = strings::TrimBlanks(kept);
  std::string name;
  for (std::size_t i = 0; i < trimmed.size();) {
    // A byte from 0x81 up leads a two-byte character.
    const std::size_t length = static_cast<std::uint8_t>(trimmed[i]) >= 0x81 ? 2 : 1;
    if (i + length > trimmed.size() || name.size() + length > kMaxHallNameBytes) break;
    name.append(trimmed.substr(i, length));
    i += length;
  }
  // A cut may leave a blank at the end.
  return std::string(strings::TrimBlanks(name));
}

}  // namespace discovery
