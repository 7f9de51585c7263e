// The access text that SendKey accepts. It ships built in (stored scrambled) and an operator can
// replace it without rebuilding: a file "publics.key" beside the library whose first line is the
// new access text, as plain bytes. The text is read anew on every call and never kept.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace publics {

inline constexpr char kAccessSettingFileName[] = "publics.key";

// The access text in force for the setting file `file`:
//   - no such file: `built_in()`;
//   - a readable file: its first line (the bytes before the first CR or LF, after a UTF-8 byte
//     order mark if an editor put one there);
//   - nullopt, so that no caller is let in, when the file cannot be read or that line is empty.
//     An operator who set a text of his own must never find the library back on the built-in one.
std::optional<std::string> ReadAccessSetting(const std::filesystem::path& file,
                                             const std::function<std::string()>& built_in);

// The built-in access text, unscrambled.
std::string BuiltInAccessText();

// The access text for this library, from the setting file beside it; nullopt when the library
// cannot tell where it lives.
std::optional<std::string> AccessSetting();

// The folder of the module (shared library or program) that holds this code; empty when unknown.
std::filesystem::path LibraryFolder();

}  // namespace publics
