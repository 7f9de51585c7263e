// Reading a result file: its bytes as GBK, whichever of the two encodings it was written in.
#include "result_file.h"

namespace server {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

std::optional<std::string> ReadResultFile(const std::string& path) {
  std::optional<std::string> bytes = ReadRegularFile(path);
  if (bytes && bytes->starts_with(kUtf8Mark))
    return Utf8ToGbk(std::string_view(*bytes).substr(kUtf8Mark.size()));
  return bytes;
}

}  // namespace server
