// GBK to UTF-8 through iconv.
#include <errno.h>
#include <iconv.h>

#include "server/web/gbk_to_utf8.h"

namespace web {

std::string GbkToUtf8(std::string_view gbk) {
  std::string out;
  iconv_t converter = ::iconv_open("UTF-8", "GBK");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    for (const char c : gbk) out += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : "\xEF\xBF\xBD";
    return out;
  }
  out.reserve(gbk.size() * 3 / 2);
  char* in = const_cast<char*>(gbk.data());
  std::size_t in_left = gbk.size();
  char chunk[1024];
  while (in_left > 0) {
    char* out_ptr = chunk;
    std::size_t out_left = sizeof chunk;
    const std::size_t result = ::iconv(converter, &in, &in_left, &out_ptr, &out_left);
    out.append(chunk, sizeof chunk - out_left);
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // Not a GBK character: one replacement character for its first byte, then go on.
    out += "\xEF\xBF\xBD";
    ++in;
    --in_left;
  }
  ::iconv_close(converter);
  return out;
}

}  // namespace web
