// Another program on the same X display: presses keys through XTest and may hold grabs of its
// own. Kept apart from the tests, whose other headers do not mix with Xlib's macros.
#pragma once

#include <string>
#include <vector>

namespace hotkeys_test {

// Keysyms and modifier bits as the X protocol numbers them.
constexpr unsigned long kControlL = 0xffe3, kShiftL = 0xffe1, kAltL = 0xffe9;
constexpr unsigned long kCapsLock = 0xffe5, kNumLock = 0xff7f;
constexpr unsigned kShiftMask = 1, kLockMask = 2, kControlMask = 4, kMod1Mask = 8, kMod2Mask = 16;

class OtherClient {
 public:
  explicit OtherClient(const std::string& display);
  ~OtherClient();
  OtherClient(const OtherClient&) = delete;
  OtherClient& operator=(const OtherClient&) = delete;
  bool ok() const { return x_ != nullptr; }

  // Presses the keys in order and releases them in reverse.
  void Press(const std::vector<unsigned long>& keysyms);
  // The modifier and lock state of the keyboard.
  unsigned ModifierState();
  // True when the grab was granted, false when another client holds the combination.
  bool Grab(unsigned long keysym, unsigned modifiers);

 private:
  void* x_;
};

}  // namespace hotkeys_test
