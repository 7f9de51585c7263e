// Build-time generator: reads a deliverable's table of plain texts (tools/texts/*.tsv) and
// writes a header holding only the stored forms, one constant per place of use.
//
//   scramble_texts TABLE OUTPUT_HEADER NAMESPACE [INDEX_HEADER]
//
// Each place gets its own reproducible seed, derived from its name, so that a text used at
// several places is stored in several forms.
//
// INDEX_HEADER, for tests only, lists every constant of OUTPUT_HEADER with its place and role
// (namespace NAMESPACE_index), so that tests can reach every stored form without naming each.
#include <iconv.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "scramble_inverse.h"

namespace {

std::string Utf8ToGbk(const std::string& utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert UTF-8 to GBK");
  std::string in = utf8;
  std::string out(in.size() * 2 + 4, '\0');
  char* in_ptr = in.data();
  std::size_t in_left = in.size();
  char* out_ptr = out.data();
  std::size_t out_left = out.size();
  const std::size_t rc = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1)) throw std::runtime_error("not convertible to GBK: " + utf8);
  out.resize(out.size() - out_left);
  return out;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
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
      out += next;
    }
  }
  return out;
}

std::uint8_t SeedFor(const std::string& ns, const std::string& place) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : ns + "/" + place) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<std::uint8_t>(hash ^ (hash >> 8) ^ (hash >> 16) ^ (hash >> 24));
}

std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> parts;
  std::stringstream stream(line);
  std::string part;
  while (std::getline(stream, part, sep)) parts.push_back(part);
  return parts;
}

// Rewrites only on change, so that the deliverables are not rebuilt for nothing.
void WriteIfChanged(const std::string& path, const std::string& text) {
  std::ifstream old(path);
  std::stringstream old_text;
  old_text << old.rdbuf();
  if (old_text.str() == text) return;
  std::ofstream out(path);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: scramble_texts TABLE OUTPUT_HEADER NAMESPACE [INDEX_HEADER]\n";
    return 2;
  }
  const std::string table_path = argv[1], header_path = argv[2], ns = argv[3];
  const std::string index_path = argc == 5 ? argv[4] : "";
  std::ifstream table(table_path);
  if (!table) throw std::runtime_error("cannot read " + table_path);

  int key = 0;
  std::ostringstream body;
  std::ostringstream index_rows;
  std::map<std::string, int> seen_places;
  std::string line;
  int line_no = 0;
  while (std::getline(table, line)) {
    ++line_no;
    if (line.empty() || line[0] == '#') continue;
    const auto cols = Split(line, '\t');
    const std::string where = table_path + ":" + std::to_string(line_no) + ": ";
    if (cols.size() == 2 && cols[0] == "key") {
      key = std::stoi(cols[1]);
      if (key < 1000 || key > 9999) throw std::runtime_error(where + "the key must have four digits");
      continue;
    }
    if (cols.size() != 4) throw std::runtime_error(where + "expected role, bytes, plain, places");
    if (key == 0) throw std::runtime_error(where + "the key line must come first");
    const std::string plain = Utf8ToGbk(Unescape(cols[2]));
    if (plain.size() != std::stoul(cols[1]))
      throw std::runtime_error(where + cols[0] + " has " + std::to_string(plain.size()) + " bytes, not " +
                               cols[1]);
    body << "// " << cols[0] << "\n";
    std::set<std::uint8_t> role_seeds;
    for (const auto& place : Split(cols[3], ',')) {
      if (seen_places[place]++) throw std::runtime_error(where + "place named twice: " + place);
      // The places of one role must not share a seed, or they would share a stored form.
      std::uint8_t seed = SeedFor(ns, place);
      while (!role_seeds.insert(seed).second) ++seed;
      body << "inline constexpr char k" << place << "[] = \"" << scramble::Scramble(plain, key, seed)
           << "\";\n";
      index_rows << "    {\"" << place << "\", \"" << cols[0] << "\", " << ns << "::k" << place << "},\n";
    }
  }
  if (key == 0) throw std::runtime_error(table_path + ": no key line");

  std::ostringstream header;
  header << "// Generated by scramble_texts from " << table_path.substr(table_path.rfind('/') + 1)
         << ". Do not edit.\n#pragma once\n\nnamespace " << ns
         << " {\n\ninline constexpr int kTextKey = " << key << ";\n\n"
         << body.str() << "\n}  // namespace " << ns << "\n";

  WriteIfChanged(header_path, header.str());

  if (!index_path.empty()) {
    const std::string header_name = header_path.substr(header_path.rfind('/') + 1);
    std::ostringstream index;
    index << "// Generated by scramble_texts: every stored form of " << header_name
          << ", for tests only. Do not edit.\n#pragma once\n\n#include <string_view>\n\n#include \""
          << header_name << "\"\n\nnamespace " << ns << "_index {\n\n"
          << "struct StoredText {\n  std::string_view place;  // the constant is k<place>\n"
          << "  std::string_view role;   // the row of the table\n  std::string_view stored;\n};\n\n"
          << "inline constexpr StoredText kStoredTexts[] = {\n"
          << index_rows.str() << "};\n\n}  // namespace " << ns << "_index\n";
    WriteIfChanged(index_path, index.str());
  }
  return 0;
} catch (const std::exception& error) {
  std::cerr << "scramble_texts: " << error.what() << "\n";
  return 1;
}
