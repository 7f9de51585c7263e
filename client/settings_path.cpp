/*
 * Derives paths beside a program from its own path: ReplaceExtension swaps the file name's
 * extension and FolderOf keeps the folder. Both split the path at the separator position that
 * NameStart finds.
 */
#include "settings_path.h"

namespace client {
namespace {

std::size_t NameStart(std::string_view path, PathStyle style) {
  const std::size_t separator = path.find_last_of(style == PathStyle::kWindows ? "\\/" : "/");
  // The index just past the last separator, or 0 for a bare name.
  return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

std::string ReplaceExtension(std::string_view program_path, std::string_view extension, PathStyle style) {
  const std::size_t name_start = NameStart(program_path, style);
  const std::size_t dot = program_path.find_last_of('.');
  std::string result(program_path);
  // A dot before name_start belongs to a folder. For example, "a.b/prog" has name_start 4 and dot
  // 1, so it becomes "a.b/prog" plus the extension.
  if (dot != std::string_view::npos && dot >= name_start) result.resize(dot);
  result += extension;
  return result;
}

std::string FolderOf(std::string_view program_path, PathStyle style) {
  return std::string(program_path.substr(0, NameStart(program_path, style)));
}

}  // namespace client
