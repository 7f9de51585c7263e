// GBK to UTF-8 through iconv.
#include <iconv.h>

#include <cerrno>

#include "gbk_utf8.h"

namespace platform {

std::string GbkToUtf8(std::string_view gbk) {
  iconv_t converter = ::iconv_open("UTF-8", "GBK");
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(gbk);
  std::string out;
  char* in = const_cast<char*>(gbk.data());
  std::size_t in_left = gbk.size();
  char chunk[1024];
  while (in_left > 0) {
    char* out_ptr = chunk;
    std::size_t out_left = sizeof chunk;
    const std::size_t result = ::iconv(converter, &in, &in_left, &out_ptr, &out_left);
    out.append(chunk, sizeof chunk - out_left);
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    out += "\xEF\xBF\xBD";  // one byte that does not read as GBK
    ++in;
    --in_left;
  }
  ::iconv_close(converter);
  return out;
}

}  // namespace platform
