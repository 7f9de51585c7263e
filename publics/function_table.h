// The function table that the library carries for hosts that load external function libraries:
// resources of type DLL_HEADER, each a run of 0-terminated 8-bit fields.
//   resource "1":        the exported names, ended by an empty name;
//   resource "<NAME>":   an empty field, the result type letter, the argument type letters (one per
//                        argument: S text, L 32-bit integer, ...), the description.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace publics {

inline constexpr char kFunctionTableType[] = "DLL_HEADER";
inline constexpr char kFunctionListName[] = "1";
inline constexpr unsigned short kFunctionTableLanguage = 2052;  // Chinese (PRC)

struct FunctionRecord {
  std::string name;
  std::string result_type;
  std::string argument_types;
  std::string description;
};

// nullopt when the bytes are not a complete list (a field or the closing empty name is missing).
std::optional<std::vector<std::string>> ParseFunctionList(std::string_view bytes);

// nullopt when the bytes do not hold the four fields, or the first is not empty.
std::optional<FunctionRecord> ParseFunctionRecord(std::string_view name, std::string_view bytes);

// One line for a person: name, result type, argument types and the description with control and
// 8-bit bytes written as escapes ("SendKey L SS \"\\r\\n\\r\\n\"").
std::string DescribeFunction(const FunctionRecord& record);

}  // namespace publics
