#include "function_table.h"

#include <cstdio>

namespace publics {
namespace {

// The 0-terminated fields of `bytes`; nullopt when the last one has no terminator.
std::optional<std::vector<std::string>> SplitFields(std::string_view bytes) {
  std::vector<std::string> fields;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    fields.emplace_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
  }
  return fields;
}

std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\r':
        out += "\\r";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '"':
      case '\\':
        out += '\\';
        break;
      default:
        break;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    }
  }
  return out;
}

}  // namespace

std::optional<std::vector<std::string>> ParseFunctionList(std::string_view bytes) {
  auto fields = SplitFields(bytes);
  if (!fields) return std::nullopt;
  for (std::size_t i = 0; i < fields->size(); ++i) {
    if ((*fields)[i].empty()) {
      fields->resize(i);
      return fields;
    }
  }
  return std::nullopt;  // no closing empty name
}

std::optional<FunctionRecord> ParseFunctionRecord(std::string_view name, std::string_view bytes) {
  const auto fields = SplitFields(bytes);
  if (!fields || fields->size() < 4 || !(*fields)[0].empty()) return std::nullopt;
  return FunctionRecord{std::string(name), (*fields)[1], (*fields)[2], (*fields)[3]};
}

std::string DescribeFunction(const FunctionRecord& record) {
  return record.name + " " + record.result_type + " " + record.argument_types + " \"" +
         Escaped(record.description) + "\"";
}

}  // namespace publics
