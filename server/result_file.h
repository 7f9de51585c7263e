// Reading a result file from beside the program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

// True when a regular file exists at `path` (a folder or a device is no result file).
bool ResultFileExists(const std::string& path);

// The file's bytes, as GBK: a file that opens with a UTF-8 byte-order mark is converted to GBK
// (characters that GBK lacks become "?"). nullopt when it cannot be opened or read.
std::optional<std::string> ReadResultFile(const std::string& path);

// The bytes of the regular file at `path` as they stand; nullopt when it cannot be opened or read.
// Opening never blocks (a pipe put in the file's place must not stop the server).
std::optional<std::string> ReadRegularFile(const std::string& path);

// UTF-8 to GBK; invalid or unconvertible sequences become "?".
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace server
