// A deliverable's table of plain texts (tools/texts/<name>.tsv), read on its own here so that
// the tests check the generator's output against the table, not against the generator.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace stored_texts {

struct TextRow {
  std::string role;
  std::size_t bytes = 0;   // the stated length in GBK bytes
  std::string plain_gbk;   // the plain value as the programs see it
  std::string plain_utf8;  // as written in the table
  std::vector<std::string> places;
};

struct TextTable {
  int key = 0;
  std::map<std::string, TextRow> rows;  // by role
};

// Throws std::runtime_error when the file cannot be read or a line is malformed.
TextTable ReadTextTable(const std::string& path);

std::string Utf8ToGbk(const std::string& utf8);

}  // namespace stored_texts
