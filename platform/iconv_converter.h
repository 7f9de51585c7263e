// An iconv converter owned by one scope: opened from one encoding to another, closed on every
// path out of the scope.
#pragma once

#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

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

  // The whole of `text` converted by an opened converter. Where it stops at bytes that do not
  // convert, `stuck(rest, out)` appends what stands for them to `out` and returns how many bytes
  // of `rest` (at least one) they are; the conversion goes on after them.
  template <typename Stuck>
  std::string ConvertAll(std::string_view text, Stuck stuck) const {
    std::string out;
    out.reserve(text.size());
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char chunk[4096];
    while (in_left > 0) {
      char* out_ptr = chunk;
      std::size_t out_left = sizeof chunk;
      const std::size_t result = Convert(&in, &in_left, &out_ptr, &out_left);
      out.append(chunk, sizeof chunk - out_left);
      if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      const std::size_t skip = stuck(std::string_view(in, in_left), out);
      in += skip;
      in_left -= skip;
    }
    return out;
  }

 private:
  iconv_t converter_;
};

}  // namespace platform
