// Reading a result file: its bytes as GBK, whichever of the two encodings it was written in.
#include "result_file.h"

#include <algorithm>

#include "gbk_utf8.h"
#include "utf8_text.h"

namespace server {

using platform::Utf8ToGbk;
using strings::IsUtf8;

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Which lines lost which characters, converting again a line at a time. Lines break as the result
// table breaks them; the text after a 0 byte is no line of it.
std::vector<ResultFileText::LossyLine> LossyLines(std::string_view utf8) {
  utf8 = utf8.substr(0, utf8.find('\0'));
  std::vector<ResultFileText::LossyLine> lossy;
  std::size_t line = 1;
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= utf8.size(); ++i) {
    if (i < utf8.size() && utf8[i] != '\r' && utf8[i] != '\n') continue;
    std::vector<std::string> lost;
    Utf8ToGbk(utf8.substr(begin, i - begin), &lost);
    if (!lost.empty()) lossy.push_back({line, std::move(lost)});
    if (i + 1 < utf8.size() && utf8[i] == '\r' && utf8[i + 1] == '\n') ++i;
    begin = i + 1;
    ++line;
  }
  return lossy;
}

}  // namespace

ResultFileText DecodeResultFile(std::string bytes) {
  ResultFileText file;
  if (bytes.starts_with(kUtf8Mark)) {
    file.encoding = ResultFileEncoding::kUtf8WithMark;
    file.gbk = Utf8ToGbk(std::string_view(bytes).substr(kUtf8Mark.size()), &file.lost_characters);
    // Seldom anything is lost: only then is the text gone through again.
    if (!file.lost_characters.empty())
      file.lossy_lines = LossyLines(std::string_view(bytes).substr(kUtf8Mark.size()));
  } else if (!IsAscii(bytes) && IsUtf8(bytes)) {
    // GBK text with characters in it is hardly ever valid UTF-8 as well: a lead byte of GBK is
    // followed by a byte that UTF-8 would need in another range nearly every time.
    file.encoding = ResultFileEncoding::kUtf8;
    file.gbk = Utf8ToGbk(bytes, &file.lost_characters);
    if (!file.lost_characters.empty()) file.lossy_lines = LossyLines(bytes);
  } else {
    file.gbk = std::move(bytes);
  }
  return file;
}

std::optional<ResultFileText> ReadResultFileText(const std::string& path) {
  std::optional<std::string> bytes = ReadRegularFile(path);
  if (!bytes) return std::nullopt;
  return DecodeResultFile(std::move(*bytes));
}

std::optional<std::string> ReadResultFile(const std::string& path) {
  std::optional<ResultFileText> text = ReadResultFileText(path);
  if (!text) return std::nullopt;
  return std::move(text->gbk);
}

}  // namespace server
