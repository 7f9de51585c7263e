// Identify and the operator's messages: which screen is told what.
#include "screen_notices.h"

#include <algorithm>
#include <charconv>

#include "blank_trim.h"
#include "gbk_utf8.h"
#include "poll_answer.h"

namespace server {

using platform::Utf8ToGbk;

std::optional<int> SeatNumberForNotices(std::string_view seat_text) {
  const std::string_view seat = strings::TrimBlanks(seat_text);
  if (seat.empty() || !IsAllDigits(seat)) return std::nullopt;
  int number = 0;
  const auto [end, error] = std::from_chars(seat.data(), seat.data() + seat.size(), number);
  if (error != std::errc()) return std::nullopt;
  return number;
}

std::string IdentifyText(int seat_number) {
  static const std::string suffix = Utf8ToGbk("号屏");
  return std::to_string(seat_number) + suffix;
}

std::optional<std::string> MessageWireText(std::string_view utf8) {
  // The converter puts "?" where a character has no GBK form: more of them out than in means
  // something would not arrive as typed.
  const std::string gbk = Utf8ToGbk(utf8);
  if (std::count(gbk.begin(), gbk.end(), '?') != std::count(utf8.begin(), utf8.end(), '?'))
    return std::nullopt;
  static const std::string full_width_comma = Utf8ToGbk("，");
  std::string wire;
  for (std::size_t i = 0; i < gbk.size(); ++i) {
    const auto byte = static_cast<unsigned char>(gbk[i]);
    if (byte >= 0x81 && i + 1 < gbk.size()) {
      wire.append(gbk, i, 2);  // a trail byte may look like ASCII; it stays as it is
      ++i;
    } else if (gbk[i] == ',') {
      wire += full_width_comma;
    } else {
      wire += gbk[i];
    }
  }
  return wire;
}

bool ScreenNotices::Expire(Clock::time_point now) {
  if (!identify_until_ || now < *identify_until_) return false;
  identify_until_.reset();
  return true;
}

void ScreenNotices::Show(std::optional<int> seat, std::string gbk) {
  if (seat)
    to_seats_[*seat] = std::move(gbk);
  else
    to_all_ = std::move(gbk);
}

void ScreenNotices::Clear(std::optional<int> seat) {
  if (seat) {
    to_seats_.erase(*seat);
    return;
  }
  to_all_.reset();
  to_seats_.clear();
}

std::optional<std::string> ScreenNotices::TextFor(std::optional<int> seat_number) const {
  if (identify_until_ && seat_number) return IdentifyText(*seat_number);
  if (seat_number) {
    const auto own = to_seats_.find(*seat_number);
    if (own != to_seats_.end()) return own->second;
  }
  return to_all_;
}

}  // namespace server
