// Presses key combinations ("ctrl+shift+alt+r") on an X display through XTest, as scoring
// software does from a process that stays up: no program start in the figure.
#pragma once

#include <chrono>
#include <optional>
#include <string>

struct _XDisplay;

namespace bench {

class KeyPresser {
 public:
  explicit KeyPresser(const std::string& display);
  ~KeyPresser();
  KeyPresser(const KeyPresser&) = delete;
  KeyPresser& operator=(const KeyPresser&) = delete;

  bool ok() const { return x_ != nullptr; }

  // When the key itself (after its modifiers) went out; nullopt for a name the display lacks.
  std::optional<std::chrono::steady_clock::time_point> Press(const std::string& keys);

 private:
  _XDisplay* x_;
};

}  // namespace bench
