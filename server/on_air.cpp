// What each screen shows now, from the replies the core sent.
#include "on_air.h"

#include "reply_state.h"

namespace server {

void OnAirLog::Record(const Effects& effects) {
  for (const Effect& effect : effects) {
    if (effect.kind == Effect::Kind::Close) {
      Forget(effect.connection);
      continue;
    }
    // Rosters go out on the same connections; only replies change a screen.
    if (effect.kind != Effect::Kind::Send || !effect.reply) continue;
    Shown& shown = screens_[effect.connection];
    // A reply only sets what the screen shows: the same one again changes nothing.
    if (shown.last_reply == effect.reply) continue;
    screen::ApplyReply(shown.state, effect.reply->code, effect.reply->result_text);
    shown.last_reply = effect.reply;
    ++changes_;
  }
}

const screen::ScreenState* OnAirLog::Of(ConnectionId id) const {
  const auto found = screens_.find(id);
  return found == screens_.end() ? nullptr : &found->second.state;
}

}  // namespace server
