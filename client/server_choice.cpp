// The choice among heard servers and the test for a new start of the chosen one.
#include "server_choice.h"

#include <cstdio>

namespace client {
namespace {

// Enough for every start a hall sees in a day; past it, the oldest starts are forgotten.
constexpr std::size_t kMostStartsKept = 256;

}  // namespace

ServerChoice ServerChoice::Search(const std::string& hall) {
  ServerChoice choice;
  choice.wanted_hall_ = discovery::HallName(hall);
  return choice;
}

ServerChoice ServerChoice::Fixed(std::uint32_t address) {
  ServerChoice choice;
  choice.fixed_address_ = address;
  return choice;
}

bool ServerChoice::IsOwn(std::uint32_t sender, bool first_start, bool connected) const {
  if (fixed_address_) return sender == *fixed_address_;
  if (!chosen_ || chosen_->address == sender) return true;
  // Only a hall's screen follows its server to another computer.
  return !wanted_hall_.empty() && first_start && !connected;
}

Heard ServerChoice::Hear(std::uint32_t sender, const discovery::Announcement& announcement, bool connected) {
  if (!fixed_address_ && !wanted_hall_.empty() && announcement.hall != wanted_hall_) return Heard::kNotOwn;
  if (starts_heard_.size() >= kMostStartsKept) starts_heard_.clear();
  const bool first_start = starts_heard_.insert(announcement.identity).second;
  if (!IsOwn(sender, first_start, connected)) {
    others_answered_ = true;
    return Heard::kNotOwn;
  }
  chosen_ = HeardServer{sender, announcement.tcp_port, announcement.identity, announcement.hall};
  if (connected) tried_identity_ = announcement.identity;
  return tried_identity_ == announcement.identity ? Heard::kOwn : Heard::kOwnAnew;
}

void ServerChoice::Trying() {
  if (chosen_)
    tried_identity_ = chosen_->identity;
  else
    tried_identity_.reset();
}

std::string DottedIPv4(std::uint32_t address) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&address);
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2], bytes[3]);
  return text;
}

}  // namespace client
