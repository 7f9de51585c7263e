// What each screen shows now, as far as the server can know: every reply sent on a connection,
// taken from the core's effects and applied to a screen of its own as the screen applies it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "poll_answer.h"
#include "screen_state.h"
#include "server_core.h"

namespace server {

// The screen size assumed for a screen that has not said its own: the wire carries none.
inline constexpr int kAssumedScreenWidth = 1920;
inline constexpr int kAssumedScreenHeight = 1080;

class OnAirLog {
 public:
  // Replies sent are applied; a connection closed from this side is forgotten.
  void Record(const Effects& effects);
  // A connection gone, or a new one under a reused id: it has shown nothing yet.
  void Forget(ConnectionId id) {
    if (screens_.erase(id) > 0) ++changes_;
  }
  void Clear() {
    if (!screens_.empty()) ++changes_;
    screens_.clear();
  }

  // What the connection's screen shows; nullptr before its first reply.
  const screen::ScreenState* Of(ConnectionId id) const;

  // Grows whenever a screen comes to show something else: a reader that saw the same count
  // before has nothing new to show. Most polls are answered as the one before and leave it.
  std::uint64_t Changes() const { return changes_; }

 private:
  struct Shown {
    screen::ScreenState state{kAssumedScreenWidth, kAssumedScreenHeight};
    std::optional<ReplyContent> last_reply;
  };
  std::map<ConnectionId, Shown> screens_;
  std::uint64_t changes_ = 0;
};

}  // namespace server
