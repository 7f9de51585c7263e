#include "error_text.h"

namespace client {

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  if (text.empty()) return text;
  for (const std::string_view closing : {"。", "！", "？", "）", "”", "…"})
    if (text.ends_with(closing)) return text;
  const auto last = static_cast<unsigned char>(text.back());
  // "Why?." was always odd; a Chinese sentence closes with its own full stop.
  if (last >= 0x80)
    text += "。";
  else if (last > static_cast<unsigned char>('.'))
    text += '.';
  return text;
}

}  // namespace client
