// Everything the server sends arrives here: roster messages rebuild the roster list, replies
// drive the score window.
#pragma once

#include <string_view>

#include "roster.h"
#include "score_view.h"

namespace client {

// One read event's bytes. Several whole messages in one read are handled one after the other;
// a single message is handled exactly as it stands. `roster` and `view` may be null once the
// window that owns them has let them go: their messages are then dropped.
void ClientRead(std::string_view bytes, RosterList* roster, screen::ScoreView* view);

}  // namespace client
