// The settings file where no profile functions exist: a reader and writer of their rules.
#include "profile_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include "file_replace.h"

namespace settings {
namespace {

namespace fs = std::filesystem;

// One line of the file with the line end it had, so that a write can give back every line it does
// not change exactly as it found it.
struct Line {
  std::string text;
  std::string end;  // "\r\n", "\n", "\r", or "" for a last line without a line end
};

constexpr std::string_view kNewLineEnd = "\r\n";

bool IsGbkLeadByte(unsigned char c) {
  return c >= 0x81 && c <= 0xFE;
}

unsigned char AsciiLower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

// Names are compared character by character: ASCII letters without regard to case, double-byte
// characters exactly, so that a trail byte that happens to be an ASCII letter never makes two
// different Chinese names equal.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (IsGbkLeadByte(ca) && i + 1 < a.size()) {
      if (ca != cb || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (AsciiLower(ca) != AsciiLower(cb)) return false;
  }
  return true;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<Line> SplitLines(const std::string& content) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t stop = content.find_first_of("\r\n", start);
    if (stop == std::string::npos) {
      lines.push_back({content.substr(start), ""});
      break;
    }
    std::size_t end_size =
        (content[stop] == '\r' && stop + 1 < content.size() && content[stop + 1] == '\n') ? 2 : 1;
    lines.push_back({content.substr(start, stop - start), content.substr(stop, end_size)});
    start = stop + end_size;
  }
  return lines;
}

// The section name of a "[name]" line, or nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  const std::size_t close = line.rfind(']');
  return close == std::string_view::npos ? line : line.substr(0, close);
}

// Where a "key=value" line keeps its key and its value.
struct Entry {
  std::string_view key;
  std::size_t value_start;  // offset of the value in the line, past the blanks after '='
  std::string_view value;   // without the blanks around it
};

std::optional<Entry> ParseEntry(std::string_view line) {
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::size_t value_start = equals + 1;
  while (value_start < line.size() && IsBlank(line[value_start])) ++value_start;
  return Entry{Trim(line.substr(0, equals)), value_start, Trim(line.substr(value_start))};
}

// The place of one key in the parsed file: the section's header line (nullopt when the section is
// missing), the key's line (nullopt when the key is missing) and the last non-blank line of the
// section, after which a new key goes.
struct Place {
  std::optional<std::size_t> section;
  std::optional<std::size_t> key;
  std::size_t section_last = 0;
};

// The first section of that name and, in it, the first key of that name: later duplicates are
// never seen, by reads and writes alike.
Place Find(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
  Place place;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (auto name = SectionName(lines[i].text)) {
      if (place.section) break;
      if (SameName(*name, section)) {
        place.section = i;
        place.section_last = i;
      }
      continue;
    }
    if (!place.section) continue;
    if (!Trim(lines[i].text).empty()) place.section_last = i;
    if (!place.key) {
      if (auto entry = ParseEntry(lines[i].text); entry && SameName(entry->key, key)) place.key = i;
    }
  }
  return place;
}

// The quotes that the profile functions drop from a value enclosed in a matching pair.
std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value.remove_prefix(1);
    value.remove_suffix(1);
  }
  return value;
}

// At most `limit` bytes, never ending inside a double-byte character.
std::string_view CutToLimit(std::string_view value, std::size_t limit) {
  if (value.size() <= limit) return value;
  std::size_t kept = 0;
  while (kept < limit) {
    const std::size_t width = IsGbkLeadByte(static_cast<unsigned char>(value[kept])) ? 2 : 1;
    if (kept + width > limit) break;
    kept += width;
  }
  return value.substr(0, kept);
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return content;
}

std::string Join(const std::vector<Line>& lines) {
  std::string out;
  for (const Line& line : lines) out += line.text + line.end;
  return out;
}

// A line end is added to a last line that has none before anything follows it.
void EndLastLine(std::vector<Line>& lines) {
  if (!lines.empty() && lines.back().end.empty()) lines.back().end = kNewLineEnd;
}

void SetValue(std::vector<Line>& lines, std::string_view section, std::string_view key,
              std::string_view value) {
  const Place place = Find(lines, section, key);
  if (place.key) {
    Line& line = lines[*place.key];
    const auto entry = ParseEntry(line.text);
    line.text = line.text.substr(0, entry->value_start) + std::string(value);
    return;
  }
  Line entry{std::string(key) + "=" + std::string(value), std::string(kNewLineEnd)};
  if (place.section) {
    const std::size_t after = place.section_last + 1;
    if (lines[place.section_last].end.empty()) lines[place.section_last].end = kNewLineEnd;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after), entry);
    return;
  }
  EndLastLine(lines);
  if (!lines.empty() && !Trim(lines.back().text).empty()) lines.push_back({"", std::string(kNewLineEnd)});
  lines.push_back({"[" + std::string(section) + "]", std::string(kNewLineEnd)});
  lines.push_back(entry);
}

}  // namespace

ProfileFile::ProfileFile(std::string path) : path_(std::move(path)) {}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view default_value) const {
  const auto content = ReadWholeFile(path_);
  if (!content) return std::string(default_value);
  const std::vector<Line> lines = SplitLines(*content);
  const Place place = Find(lines, section, key);
  if (!place.key) return std::string(default_value);
  const auto entry = ParseEntry(lines[*place.key].text);
  return std::string(CutToLimit(Unquote(entry->value), kMaxValueLength));
}

void ProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::error_code ec;
  const fs::path full = fs::absolute(fs::path(path_), ec);
  const std::string message = "无法写入设置文件 " + (ec ? path_ : full.string());

  std::string content;
  if (fs::exists(full, ec)) {
    auto read = ReadWholeFile(full);
    if (!read) throw ProfileWriteError(message);
    content = std::move(*read);
  }

  // A line break in a value would end the line early and turn the rest into lines of their own.
  value = value.substr(0, value.find_first_of("\r\n"));

  std::vector<Line> lines = SplitLines(content);
  SetValue(lines, section, key, value);
  if (!ReplaceFileContent(full.string(), Join(lines))) throw ProfileWriteError(message);
}

}  // namespace settings
