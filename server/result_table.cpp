/*
 * Splits the loaded bytes into line spans over one owned copy of the text, so Line hands out views
 * without copying. The ResultFileText overload also keeps the lists of lost characters, which
 * LostCharactersOf finds by binary search over lossy_lines_. Each Load clears first, so a reload
 * never mixes two files.
 */
#include "result_table.h"

#include <algorithm>

namespace server {

void ResultTable::Load(std::string_view file_bytes) {
  Clear();
  // Everything from the first 0 byte on is dropped; with no 0 byte, find gives npos and the whole
  // text is kept.
  text_.assign(file_bytes.substr(0, file_bytes.find('\0')));
  std::size_t begin = 0;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] != '\r' && text_[i] != '\n') continue;
    lines_.push_back({begin, i - begin});
    // CR LF is one break: "a\r\nb" gives the spans {0,1} and {3,1}, with no empty line between
    // them.
    if (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ++i;
    begin = i + 1;
  }
  // The piece after the last break is a line of its own unless it is empty.
  if (begin < text_.size()) lines_.push_back({begin, text_.size() - begin});
}

void ResultTable::Load(const ResultFileText& file) {
  Load(file.gbk);
  // Set after Load(file.gbk), because that call clears these lists.
  lost_characters_ = file.lost_characters;
  lossy_lines_ = file.lossy_lines;
}

void ResultTable::Clear() {
  text_.clear();
  lines_.clear();
  lost_characters_.clear();
  lossy_lines_.clear();
}

const std::vector<std::string>& ResultTable::LostCharactersOf(std::size_t n) const {
  static const std::vector<std::string> none;
  const auto found = std::lower_bound(lossy_lines_.begin(), lossy_lines_.end(), n,
                                      [](const ResultFileText::LossyLine& lossy, std::size_t line) { return lossy.line < line; });
  return found != lossy_lines_.end() && found->line == n ? found->characters : none;
}

std::string_view ResultTable::Line(std::size_t n) const {
  if (n < 1 || n > lines_.size()) return {};
  const Span& span = lines_[n - 1];
  return std::string_view(text_).substr(span.begin, std::min(span.length, kMaxLineLength));
}

}  // namespace server
