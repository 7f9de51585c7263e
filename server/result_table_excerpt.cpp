// Cutting the shown result table to what an operator reads.
#include "result_table_excerpt.h"

namespace server {
namespace {

// The length in bytes of the GBK character at `at`: a lead byte takes the next byte with it.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  return byte >= 0x81 && byte <= 0xFE && at + 1 < text.size() ? 2 : 1;
}

// `line` cut after `characters` characters; `cut` tells whether anything was left out.
std::string_view LineHead(std::string_view line, std::size_t characters, bool& cut) {
  std::size_t at = 0;
  for (std::size_t n = 0; at < line.size() && n < characters; ++n) at += CharacterLength(line, at);
  cut = at < line.size();
  return line.substr(0, at);
}

}  // namespace

std::string ResultTableExcerpt(std::string_view table_text, const ExcerptLimits& limits) {
  std::string shown;
  bool anything_cut = false;
  std::size_t lines = 0;
  std::size_t at = 0;
  while (at < table_text.size()) {
    if (lines == limits.lines || shown.size() >= limits.bytes) {
      anything_cut = true;
      break;
    }
    const std::size_t end = table_text.find_first_of("\r\n", at);
    const std::string_view line = table_text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    bool cut = false;
    if (lines > 0) shown += '\n';
    shown += LineHead(line, limits.line_characters, cut);
    if (cut) {
      shown += kCutLineMark;
      anything_cut = true;
    }
    ++lines;
    if (end == std::string_view::npos) break;
    at = end + (table_text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  if (anything_cut) {
    if (!shown.empty()) shown += '\n';
    shown += kCutNote;
  }
  return shown;
}

}  // namespace server
