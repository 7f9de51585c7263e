// Key synthesis on Windows: the system's own keyboard input, as any program can inject it.
#include <windows.h>
#undef MapVirtualKey  // the interface's own name, not the A/W macro of the system headers

#include "key_sink.h"

namespace platform {
namespace {

class Win32KeySink final : public KeySink {
 public:
  std::uint32_t MapVirtualKey(std::uint32_t code) override { return ::MapVirtualKeyA(code, MAPVK_VK_TO_VSC); }

  void KeyEvent(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) override {
    keybd_event(vk, scan, flags, 0);
  }
};

}  // namespace

std::unique_ptr<KeySink> OpenSystemKeySink() {
  return std::make_unique<Win32KeySink>();
}

}  // namespace platform
