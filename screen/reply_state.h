// What a reply from the server makes a score screen show: the splash, a unit name with its score,
// or a score alone.
#pragma once

#include <string_view>

#include "screen_state.h"
#include "wire_format.h"

namespace screen {

// A reply's bytes. Anything but a valid reply (too short, another signature, an unknown reply
// code) changes nothing.
void HandleReply(ScreenState& state, std::string_view message);

// A reply already read: its code and, for a result reply, its result text. Any valid reply shows
// the screen.
void ApplyReply(ScreenState& state, wire::ReplyCode code, std::string_view result_text);

}  // namespace screen
