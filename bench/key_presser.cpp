/*
 * Holds one Xlib display connection for its whole life, opened when built and closed when
 * destroyed, and turns a "+"-joined key string into XTest press and release events.
 */
#include "key_presser.h"

#include <sstream>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace bench {

KeyPresser::KeyPresser(const std::string& display) : x_(XOpenDisplay(display.c_str())) {}

KeyPresser::~KeyPresser() {
  if (x_) XCloseDisplay(x_);
}

std::optional<std::chrono::steady_clock::time_point> KeyPresser::Press(const std::string& keys) {
  std::vector<KeyCode> codes;
  std::stringstream parts(keys);
  for (std::string part; std::getline(parts, part, '+');) {
    // ctrl, shift and alt become their left keysyms, and any other part is used as a keysym name,
    // such as "r".
    const std::string name = part == "ctrl"    ? "Control_L"
                             : part == "shift" ? "Shift_L"
                             : part == "alt"   ? "Alt_L"
                                               : part;
    const KeySym sym = XStringToKeysym(name.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(x_, sym);
    // An unknown part returns before any event goes out, so no key is left held down.
    if (code == 0) return std::nullopt;
    codes.push_back(code);
  }
  // The modifiers first and waited for, so that the moment taken is the key's own.
  for (std::size_t i = 0; i + 1 < codes.size(); ++i) XTestFakeKeyEvent(x_, codes[i], True, CurrentTime);
  // XSync waits until the server has handled the modifier presses.
  XSync(x_, False);
  const auto pressed = std::chrono::steady_clock::now();
  XTestFakeKeyEvent(x_, codes.back(), True, CurrentTime);
  XFlush(x_);
  // Releases run in reverse order: the key first, then its modifiers.
  for (auto code = codes.rbegin(); code != codes.rend(); ++code) XTestFakeKeyEvent(x_, *code, False, CurrentTime);
  XSync(x_, False);
  return pressed;
}

}  // namespace bench
