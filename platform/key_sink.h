// Where synthesized key events go: the roles of keybd_event and MapVirtualKeyA.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

constexpr std::uint32_t kKeyEventKeyUp = 2;  // KEYEVENTF_KEYUP

class KeySink {
 public:
  virtual ~KeySink() = default;
  // The scan code of virtual key `code` (map type 0), 0 where the key has none.
  virtual std::uint32_t MapVirtualKey(std::uint32_t code) = 0;
  // One key event: `flags` is 0 (down) or kKeyEventKeyUp.
  virtual void KeyEvent(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) = 0;
};

// The system's own key input, or nullptr when no event can be handed to the system (on X11: no
// display reachable). Events reach the system at the latest when the sink is destroyed.
std::unique_ptr<KeySink> OpenSystemKeySink();

}  // namespace platform
