// A deliverable's table of plain texts (tools/texts/<name>.tsv): what scramble_texts stores and
// what the stored-text tests check the generated headers against.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace stored_texts {

struct TextRow {
  std::string role;
  std::size_t bytes = 0;   // the stated length in GBK bytes
  std::string plain_gbk;   // the plain value as the programs see it
  std::string plain_utf8;  // as written in the table, escapes undone
  std::vector<std::string> places;
};

struct TextTable {
  int key = 0;
  std::map<std::string, TextRow> rows;  // by role
};

// Throws std::runtime_error, naming the file and line, when the file cannot be read or breaks
// the table's rules: the key line (four digits) first, then rows of role, GBK length, plain text
// and places, where the length matches, and no role or place comes twice.
TextTable ReadTextTable(const std::string& path);

}  // namespace stored_texts
