// Reading a fuzzer's bytes as a script of small steps. Running out of bytes is never an error:
// every read then gives zeros or an empty text, so any input is a valid script.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : bytes_(reinterpret_cast<const char*>(data), size) {}

  bool empty() const { return bytes_.empty(); }

  std::uint8_t Byte() {
    if (bytes_.empty()) return 0;
    const auto b = static_cast<std::uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return b;
  }

  std::uint16_t Word() {
    const std::uint16_t low = Byte();
    return static_cast<std::uint16_t>(low | (Byte() << 8));
  }

  std::uint32_t Dword() {
    const std::uint32_t low = Word();
    return low | (static_cast<std::uint32_t>(Word()) << 16);
  }

  // Up to n bytes, fewer when the input runs out.
  std::string_view Bytes(std::size_t n) {
    const std::string_view taken = bytes_.substr(0, std::min(n, bytes_.size()));
    bytes_.remove_prefix(taken.size());
    return taken;
  }

  // A text whose length comes first, as one byte (short texts) or two.
  std::string_view ShortText() { return Bytes(Byte()); }
  std::string_view Text() { return Bytes(Word()); }

  std::string_view Rest() {
    const std::string_view rest = bytes_;
    bytes_ = {};
    return rest;
  }

 private:
  std::string_view bytes_;
};

// A broken rule is a crash, so that the fuzzer keeps the input that broke it. Used in place of
// assert(), which release builds drop.
[[noreturn]] void Fail(const char* what);

#define FUZZ_CHECK(condition)                                                              \
  do {                                                                                     \
    if (!(condition)) ::fuzz::Fail(__FILE__ ":" FUZZ_LINE_TEXT(__LINE__) ": " #condition); \
  } while (false)
#define FUZZ_LINE_TEXT(line) FUZZ_LINE_TEXT_(line)
#define FUZZ_LINE_TEXT_(line) #line

}  // namespace fuzz
