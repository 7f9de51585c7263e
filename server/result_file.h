// Reading a result file from beside the program, in either of the encodings halls write them in.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

enum class ResultFileEncoding {
  kAsStored,     // GBK (or plain ASCII): the bytes as they stand
  kUtf8WithMark, // UTF-8 behind a byte-order mark, converted to GBK
  kUtf8,         // UTF-8 throughout without a mark (what most Linux programs write), converted
};

// A result file as the server uses it.
struct ResultFileText {
  std::string gbk;
  ResultFileEncoding encoding = ResultFileEncoding::kAsStored;
  // The characters (UTF-8) that GBK cannot hold, each once, in the order they first appear. Each
  // became "?" in `gbk`; the operator should hear of it before the screens show it.
  std::vector<std::string> lost_characters = {};
  // The same, line by line (numbered from 1 as the result table numbers them); only the lines
  // that lost any.
  struct LossyLine {
    std::size_t line = 0;
    std::vector<std::string> characters = {};
    friend bool operator==(const LossyLine&, const LossyLine&) = default;
  };
  std::vector<LossyLine> lossy_lines = {};
};

// True when a regular file exists at `path` (a folder or a device is no result file).
bool ResultFileExists(const std::string& path);

// The file's text, as GBK, converted when it is UTF-8 (with a mark, or valid UTF-8 throughout
// and not plain ASCII). nullopt when it cannot be opened or read.
std::optional<ResultFileText> ReadResultFileText(const std::string& path);
// The same, only its GBK bytes.
std::optional<std::string> ReadResultFile(const std::string& path);

// How the server takes the bytes of a result file (see ReadResultFileText).
ResultFileText DecodeResultFile(std::string bytes);

// The bytes of the regular file at `path` as they stand; nullopt when it cannot be opened or read.
// Opening never blocks (a pipe put in the file's place must not stop the server).
std::optional<std::string> ReadRegularFile(const std::string& path);

}  // namespace server
