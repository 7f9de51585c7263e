// Through glibc's iconv, which knows GBK both ways.
#include "utf8_to_gbk.h"

#include <iconv.h>

#include <stdexcept>

std::string Utf8ToGbk(const std::string& utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert UTF-8 to GBK");
  // Copied so iconv gets non-const pointers it can advance.
  std::string in = utf8;
  // GBK never takes more bytes than the UTF-8 input, so this room lets one iconv call finish.
  std::string out(in.size() * 2 + 4, '\0');
  char* in_ptr = in.data();
  char* out_ptr = out.data();
  std::size_t in_left = in.size(), out_left = out.size();
  const std::size_t rc = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  // Closed before the check, so the descriptor is released on failure too.
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1)) throw std::runtime_error("not convertible to GBK: " + utf8);
  // Trims the unused tail.
  out.resize(out.size() - out_left);
  return out;
}
