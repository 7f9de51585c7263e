// What each screen shows now, as far as the server can know: every reply sent on a connection,
// taken from the core's effects and applied to a screen of its own as the screen applies it.
#pragma once

#include <map>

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
  void Forget(ConnectionId id) { screens_.erase(id); }
  void Clear() { screens_.clear(); }

  // What the connection's screen shows; nullptr before its first reply.
  const screen::ScreenState* Of(ConnectionId id) const;

 private:
  std::map<ConnectionId, screen::ScreenState> screens_;
};

}  // namespace server
