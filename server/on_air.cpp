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
    screen::ScreenState& shown =
        screens_.try_emplace(effect.connection, kAssumedScreenWidth, kAssumedScreenHeight).first->second;
    screen::HandleReply(shown, effect.bytes);
  }
}

const screen::ScreenState* OnAirLog::Of(ConnectionId id) const {
  const auto found = screens_.find(id);
  return found == screens_.end() ? nullptr : &found->second;
}

}  // namespace server
