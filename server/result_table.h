// The result table: the lines of the loaded result file. Line n, counted from 1, belongs to seat
// number n.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class ResultTable {
 public:
  // Reading a line back yields at most this many bytes of it.
  static constexpr std::size_t kMaxLineLength = 4096;

  // Takes the text of a result file as raw bytes. Line breaks are CR LF, a lone CR or a lone LF;
  // a 0 byte ends the usable text.
  void Load(std::string_view file_bytes);
  void Clear();

  // The number of lines, leaving out an empty last line.
  std::size_t LineCount() const { return lines_.size(); }
  // Line `n` (from 1), at most kMaxLineLength bytes; empty outside 1..LineCount().
  std::string_view Line(std::size_t n) const;
  // The usable text as loaded, for showing it.
  const std::string& text() const { return text_; }

 private:
  struct Span {
    std::size_t begin;
    std::size_t length;
  };
  std::string text_;
  std::vector<Span> lines_;
};

}  // namespace server
