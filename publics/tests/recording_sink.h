// A key sink that records what a system would receive, with a scan-code mapping whose values
// are wider than 8 bits, so that a test sees both which code was mapped and what was cut.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/key_sink.h"

namespace publics_test {

struct RecordedEvent {
  std::uint8_t vk;
  std::uint8_t scan;
  std::uint32_t flags;
  friend bool operator==(const RecordedEvent&, const RecordedEvent&) = default;
  friend std::ostream& operator<<(std::ostream& out, const RecordedEvent& e) {
    return out << "{vk 0x" << std::hex << int(e.vk) << " scan 0x" << int(e.scan)
               << (e.flags ? " up}" : " down}") << std::dec;
  }
};

// The fake mapping: code 0x41 maps to 0x341, so an event carries the scan code 0x41.
constexpr std::uint32_t FakeScanOf(std::uint32_t code) {
  return 0x300 + code;
}

inline RecordedEvent Down(std::uint8_t vk) {
  return {vk, static_cast<std::uint8_t>(FakeScanOf(vk)), 0};
}
inline RecordedEvent Up(std::uint8_t vk) {
  return {vk, static_cast<std::uint8_t>(FakeScanOf(vk)), 2};
}

class RecordingSink : public platform::KeySink {
 public:
  explicit RecordingSink(std::vector<RecordedEvent>& events, std::vector<std::uint32_t>& mapped)
      : events_(events), mapped_(mapped) {}
  std::uint32_t MapVirtualKey(std::uint32_t code) override {
    mapped_.push_back(code);
    return FakeScanOf(code);
  }
  void KeyEvent(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) override {
    events_.push_back({vk, scan, flags});
  }

 private:
  std::vector<RecordedEvent>& events_;
  std::vector<std::uint32_t>& mapped_;
};

}  // namespace publics_test
