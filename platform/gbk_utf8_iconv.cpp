// GBK to UTF-8 through iconv.
#include <cerrno>

#include "gbk_utf8.h"
#include "iconv_converter.h"

namespace platform {

namespace {

// `text` from one encoding to another; a character that does not convert becomes `lost` and the
// conversion goes on after it.
std::string Convert(const char* to, const char* from, std::string_view text, std::string_view lost) {
  const IconvConverter converter(to, from);
  if (!converter.Opened()) return std::string(text);
  std::string out;
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char chunk[1024];
  while (in_left > 0) {
    char* out_ptr = chunk;
    std::size_t out_left = sizeof chunk;
    const std::size_t result = converter.Convert(&in, &in_left, &out_ptr, &out_left);
    out.append(chunk, sizeof chunk - out_left);
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    out += lost;
    ++in;
    --in_left;
    // The rest of a UTF-8 character that did not convert goes with it.
    while (from[0] == 'U' && in_left > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
      ++in;
      --in_left;
    }
  }
  return out;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  return Convert("UTF-8", "GBK", gbk, "\xEF\xBF\xBD");
}

std::string Utf8ToGbk(std::string_view utf8) {
  return Convert("GBK", "UTF-8", utf8, "?");
}

}  // namespace platform
