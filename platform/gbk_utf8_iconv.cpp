// GBK to UTF-8 through iconv.
#include "gbk_utf8.h"
#include "iconv_converter.h"

namespace platform {

namespace {

// `text` from one encoding to another; a character that does not convert becomes `lost` and the
// conversion goes on after it.
std::string Convert(const char* to, const char* from, std::string_view text, std::string_view lost) {
  const IconvConverter converter(to, from);
  if (!converter.Opened()) return std::string(text);
  return converter.ConvertAll(text, [&](std::string_view rest, std::string& out) {
    out += lost;
    std::size_t skip = 1;
    // The rest of a UTF-8 character that did not convert goes with it.
    while (from[0] == 'U' && skip < rest.size() && (static_cast<unsigned char>(rest[skip]) & 0xC0) == 0x80)
      ++skip;
    return skip;
  });
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  return Convert("UTF-8", "GBK", gbk, "\xEF\xBF\xBD");
}

std::string Utf8ToGbk(std::string_view utf8) {
  return Convert("GBK", "UTF-8", utf8, "?");
}

}  // namespace platform
