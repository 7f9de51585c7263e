// The settings file lives beside the program under the program's own name.
#pragma once

#include <string>
#include <string_view>

namespace client {

// `program_path` with the extension of its file name (from the last "." of the name on; a "."
// in a folder name does not count) replaced by `extension`, or `extension` appended when the
// name has no ".".
std::string ReplaceExtension(std::string_view program_path, std::string_view extension);

// The folder of `program_path` with its trailing separator ("" for a bare name).
std::string FolderOf(std::string_view program_path);

}  // namespace client
