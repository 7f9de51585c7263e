// An iconv converter owned by one scope: opened from one encoding to another, closed on every
// path out of the scope.
#pragma once

#include <iconv.h>

#include <cstddef>

namespace platform {

class IconvConverter {
 public:
  IconvConverter(const char* to, const char* from) : converter_(::iconv_open(to, from)) {}
  ~IconvConverter() {
    if (Opened()) ::iconv_close(converter_);
  }
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  // False when this system's iconv cannot convert between the two encodings.
  bool Opened() const { return converter_ != reinterpret_cast<iconv_t>(-1); }

  // One call of iconv(3) on an opened converter: moves `in` and `out` past what it converted and
  // returns (std::size_t)-1 with errno set where it stopped early.
  std::size_t Convert(char** in, std::size_t* in_left, char** out, std::size_t* out_left) const {
    return ::iconv(converter_, in, in_left, out, out_left);
  }

 private:
  iconv_t converter_;
};

}  // namespace platform
