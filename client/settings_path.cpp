#include "settings_path.h"

namespace client {
namespace {

std::size_t NameStart(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace

std::string ReplaceExtension(std::string_view program_path, std::string_view extension) {
  const std::size_t name_start = NameStart(program_path);
  const std::size_t dot = program_path.find_last_of('.');
  std::string result(program_path);
  if (dot != std::string_view::npos && dot >= name_start) result.resize(dot);
  result += extension;
  return result;
}

std::string FolderOf(std::string_view program_path) {
  return std::string(program_path.substr(0, NameStart(program_path)));
}

}  // namespace client
