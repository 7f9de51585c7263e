#include "on_air.h"

#include "reply_state.h"
#include "wire_format.h"

namespace server {

void OnAirLog::Record(const Effects& effects) {
  for (const Effect& effect : effects) {
    if (effect.kind == Effect::Kind::Close) {
      Forget(effect.connection);
      continue;
    }
    if (effect.kind != Effect::Kind::Send) continue;
    // Rosters go out on the same connections; only replies change a screen.
    if (wire::ReadClientMessage(effect.bytes).kind != wire::ClientMessageKind::Reply) continue;
    auto [place, added] = screens_.try_emplace(
        effect.connection, Screen{screen::ScreenState(kAssumedScreenWidth, kAssumedScreenHeight), {}});
    Screen& screen = place->second;
    if (!added && screen.last_reply == effect.bytes) continue;
    screen::HandleReply(screen.shown, effect.bytes);
    screen.last_reply = effect.bytes;
  }
}

const screen::ScreenState* OnAirLog::Of(ConnectionId id) const {
  const auto found = screens_.find(id);
  return found == screens_.end() ? nullptr : &found->second.shown;
}

}  // namespace server
