// The settings file lives beside the program under the program's own name.
#pragma once

#include <string>
#include <string_view>

namespace client {

// How a program path separates its folders: Windows takes "\" as well as "/", and its own program
// path (the module file name) has "\"; elsewhere "\" is a character of a name.
enum class PathStyle { kSlash, kWindows };
#ifdef _WIN32
inline constexpr PathStyle kProgramPathStyle = PathStyle::kWindows;
#else
inline constexpr PathStyle kProgramPathStyle = PathStyle::kSlash;
#endif

// `program_path` with the extension of its file name (from the last "." of the name on; a "."
// in a folder name does not count) replaced by `extension`, or `extension` appended when the
// name has no ".".
std::string ReplaceExtension(std::string_view program_path, std::string_view extension,
                             PathStyle style = kProgramPathStyle);

// The folder of `program_path` with its trailing separator ("" for a bare name).
std::string FolderOf(std::string_view program_path, PathStyle style = kProgramPathStyle);

}  // namespace client
