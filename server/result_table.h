// The result table: the lines of the loaded result file. Line n, counted from 1, belongs to seat
// number n.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "result_file.h"

namespace server {

class ResultTable {
 public:
  // Reading a line back yields at most this many bytes of it.
  static constexpr std::size_t kMaxLineLength = 4096;

  // Takes the text of a result file as raw bytes. Line breaks are CR LF, a lone CR or a lone LF;
  // a 0 byte ends the usable text.
  void Load(std::string_view file_bytes);
  // A result file as read: its GBK text, and what was lost on the way to GBK.
  void Load(const ResultFileText& file);
  void Clear();

  // The number of lines, leaving out an empty last line.
  std::size_t LineCount() const { return lines_.size(); }
  // Line `n` (from 1), at most kMaxLineLength bytes; empty outside 1..LineCount().
  std::string_view Line(std::size_t n) const;
  // The usable text as loaded, for showing it.
  const std::string& text() const { return text_; }
  // The characters of the loaded file that GBK cannot hold (UTF-8, each once): each shows as "?"
  // on the screens, so the operator is to be warned. Empty for a table loaded from bytes.
  const std::vector<std::string>& lost_characters() const { return lost_characters_; }
  // Those of line `n` (from 1); empty when it lost none.
  const std::vector<std::string>& LostCharactersOf(std::size_t n) const;

 private:
  struct Span {
    std::size_t begin;
    std::size_t length;
  };
  std::string text_;
  std::vector<Span> lines_;
  std::vector<std::string> lost_characters_;
  std::vector<ResultFileText::LossyLine> lossy_lines_;  // by line number
};

}  // namespace server
