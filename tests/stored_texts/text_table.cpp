/*
 * Parses a deliverable's tab-separated text table into a TextTable. It skips blank lines and lines
 * starting with '#', and takes a two-column "key" line as the key. Every other line must have four
 * columns: role, stated byte count, escaped UTF-8 text and comma-separated places. Each text is
 * unescaped and then converted to GBK with iconv, so a row holds both forms. An unreadable file, a
 * malformed line, an unconvertible text or a repeated role throws std::runtime_error.
 */
#include "text_table.h"

#include <iconv.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace stored_texts {
namespace {

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> parts;
  std::istringstream stream(line);
  std::string part;
  while (std::getline(stream, part, separator)) parts.push_back(part);
  return parts;
}

// The table's escapes: \t, \\ and \x followed by two hex digits.
std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end is kept as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
    } else if (text[i + 1] == 't') {
      out += '\t';
      ++i;
    } else if (text[i + 1] == 'x' && i + 3 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      out += text[++i];
    }
  }
  return out;
}

}  // namespace

std::string Utf8ToGbk(const std::string& utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no UTF-8 to GBK conversion");
  std::string in = utf8;
  // On any failure, including running out of this room, iconv returns -1 and the text is rejected
  // below.
  std::string out(in.size() * 2 + 4, '\0');
  char* in_ptr = in.data();
  char* out_ptr = out.data();
  std::size_t in_left = in.size(), out_left = out.size();
  const std::size_t rc = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1)) throw std::runtime_error("not convertible to GBK: " + utf8);
  // out_left counts the unused tail, so this keeps only the converted bytes.
  out.resize(out.size() - out_left);
  return out;
}

TextTable ReadTextTable(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  TextTable table;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> cols = Split(line, '\t');
    if (cols.size() == 2 && cols[0] == "key") {
      table.key = std::stoi(cols[1]);
      continue;
    }
    if (cols.size() != 4) throw std::runtime_error(path + ": malformed line: " + line);
    TextRow row;
    row.role = cols[0];
    row.bytes = std::stoul(cols[1]);
    row.plain_utf8 = Unescape(cols[2]);
    row.plain_gbk = Utf8ToGbk(row.plain_utf8);
    row.places = Split(cols[3], ',');
    // emplace leaves an existing role untouched and returns false, which makes a repeated role an
    // error rather than a silent overwrite.
    if (!table.rows.emplace(row.role, row).second)
      throw std::runtime_error(path + ": role twice: " + row.role);
  }
  return table;
}

}  // namespace stored_texts
