// What a reply from the server makes the score window show: the splash, a unit name with its
// score, or a score alone.
#pragma once

#include <string_view>

#include "score_view.h"

namespace screen {

// Anything but a valid reply (too short, another signature, an unknown reply code) changes nothing.
void HandleReply(ScoreView& view, std::string_view message);

}  // namespace screen
