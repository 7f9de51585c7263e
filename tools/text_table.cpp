// The table's format: tab-separated lines, '#' comments; in the plain text \t, \\ and \x with two
// hex digits are escapes.
#include "text_table.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "utf8_to_gbk.h"

namespace stored_texts {
namespace {

// std::getline drops a trailing empty field, so a line ending in a tab yields one part fewer and
// an empty string yields none.
std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> parts;
  std::istringstream stream(line);
  std::string part;
  while (std::getline(stream, part, separator)) parts.push_back(part);
  return parts;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash as the last character is kept as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    if (next == 't') {
      out += '\t';
    } else if (next == 'x' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      // Any other escaped character stands for itself, so a doubled backslash gives one backslash.
      out += next;
    }
  }
  return out;
}

}  // namespace

TextTable ReadTextTable(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  TextTable table;
  std::set<std::string> places;
  std::string line;
  // Line numbers count blank and comment lines too, so messages point at the file's real lines.
  for (int line_no = 1; std::getline(file, line); ++line_no) {
    if (line.empty() || line[0] == '#') continue;
    const std::string where = path + ":" + std::to_string(line_no) + ": ";
    const std::vector<std::string> cols = Split(line, '\t');
    if (cols.size() == 2 && cols[0] == "key") {
      // A second key line replaces the table's key.
      table.key = std::stoi(cols[1]);
      if (table.key < 1000 || table.key > 9999)
        throw std::runtime_error(where + "the key must have four digits");
      continue;
    }
    if (cols.size() != 4) throw std::runtime_error(where + "expected role, bytes, plain, places");
    if (table.key == 0) throw std::runtime_error(where + "the key line must come first");
    TextRow row;
    row.role = cols[0];
    row.bytes = std::stoul(cols[1]);
    row.plain_utf8 = Unescape(cols[2]);
    // The length is checked on the GBK bytes, not on the UTF-8 text as written.
    row.plain_gbk = Utf8ToGbk(row.plain_utf8);
    if (row.plain_gbk.size() != row.bytes)
      throw std::runtime_error(where + row.role + " has " + std::to_string(row.plain_gbk.size()) +
                               " bytes, not " + cols[1]);
    row.places = Split(cols[3], ',');
    // Places must be unique across the whole table, not only within a row.
    for (const std::string& place : row.places)
      if (!places.insert(place).second) throw std::runtime_error(where + "place named twice: " + place);
    // Rows are held by role, so the table's own order of rows is not kept.
    if (!table.rows.emplace(row.role, row).second)
      throw std::runtime_error(where + "role twice: " + row.role);
  }
  if (table.key == 0) throw std::runtime_error(path + ": no key line");
  return table;
}

}  // namespace stored_texts
