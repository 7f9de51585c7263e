// What the window shows of the result table: as much as an operator reads, never so much that
// showing it holds up the answers to the screens' polls. The table itself stays whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

struct ExcerptLimits {
  static constexpr std::size_t kLineCharacters = 256;
  static constexpr std::size_t kLines = 2000;
  static constexpr std::size_t kBytes = 64 * 1024;
  std::size_t line_characters = kLineCharacters;  // GBK characters, one or two bytes each
  std::size_t lines = kLines;
  std::size_t bytes = kBytes;  // of the whole excerpt, before the note
};

// "…", in GBK, ends a line that was cut.
inline constexpr char kCutLineMark[] = "\xA1\xAD";
// "（内容过长，以下未显示；结果表本身完整）", in GBK: the last line when anything was left out.
inline constexpr char kCutNote[] =
    "\xA3\xA8\xC4\xDA\xC8\xDD\xB9\xFD\xB3\xA4\xA3\xAC\xD2\xD4\xCF\xC2\xCE\xB4\xCF\xD4\xCA\xBE"
    "\xA3\xBB\xBD\xE1\xB9\xFB\xB1\xED\xB1\xBE\xC9\xED\xCD\xEA\xD5\xFB\xA3\xA9";

// The lines of `table_text` (GBK; breaks CR LF, CR or LF) joined by "\n": each cut after its
// first `line_characters` characters, at most `lines` lines and about `bytes` bytes, and the note
// after them when anything was left out. A double-byte character is never split.
std::string ResultTableExcerpt(std::string_view table_text, const ExcerptLimits& limits = {});

}  // namespace server
