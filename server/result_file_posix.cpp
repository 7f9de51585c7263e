// Result files on POSIX systems: reading without blocking, and UTF-8 to GBK through iconv.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "iconv_converter.h"
#include "result_file.h"
#include "unique_fd.h"

namespace server {
namespace {

// Bytes of the well-formed UTF-8 sequence at the start of `text`; 1 for a stray byte.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 1;
  if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  if (text.size() < length) return 1;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
  return length;
}

}  // namespace

bool ResultFileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> ReadRegularFile(const std::string& path) {
  // Non-blocking open, and only a regular file is read: a pipe put in the file's place must not
  // stop the server.
  platform::UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;

  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

std::string Utf8ToGbk(std::string_view utf8, std::vector<std::string>* lost) {
  const platform::IconvConverter converter("GBK", "UTF-8");
  if (!converter.Opened()) return std::string(utf8);
  return converter.ConvertAll(utf8, [&](std::string_view rest, std::string& out) {
    // Invalid, incomplete or not in GBK: one "?" for the whole sequence, then go on.
    const std::size_t skip = Utf8SequenceLength(rest);
    const std::string sequence(rest.substr(0, skip));
    if (lost) {
      const std::string character = IsUtf8(sequence) ? sequence : "\xEF\xBF\xBD";
      if (std::find(lost->begin(), lost->end(), character) == lost->end()) lost->push_back(character);
    }
    out.push_back('?');
    return skip;
  });
}

}  // namespace server
