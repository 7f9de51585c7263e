// The operator's preview of every screen, without Qt: per registered seat, in seat order, what
// its screen shows now ("on air"), what the results hotkey would make it show ("next"), whether it
// is connected and polling, and what in the result file will not show as meant.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "on_air.h"
#include "result_table.h"
#include "screen_state.h"
#include "server_core.h"

namespace server {

enum class PreviewWarning {
  kNoResultFile,          // the chosen result file is not there
  kFewerThanThreeFields,  // the seat's line has fewer than three fields: the screen gets the splash
  kBeyondLastLine,        // the file has no line for the seat: the screen gets the splash
  kTextShrinks,           // a text is too wide for the screen, which shows it smaller
  kNotGbk,                // the seat's line holds bytes that are no GBK text
  kSeatTakenTwice,        // another connection registered the same seat number
  kLostCharacters,        // the seat's line, written in UTF-8, holds characters GBK lacks: "?" shows
};

struct SeatWarning {
  PreviewWarning kind;
  std::size_t line = 0;  // the seat's line of the result file, from 1; 0 when there is none
  ConnectionId other = 0;  // kSeatTakenTwice: the other connection
  std::vector<std::string> characters = {};  // kLostCharacters: those lost (UTF-8), each once
  friend bool operator==(const SeatWarning&, const SeatWarning&) = default;
};

struct SeatPreview {
  std::string seat_text;  // as registered, GBK
  ConnectionId connection = 0;
  bool connected = false;
  std::optional<Clock::duration> since_last_poll;  // nullopt: no poll yet
  std::optional<screen::ScreenState> on_air;       // nullopt: nothing shown yet
  std::optional<screen::ScreenState> next;         // nullopt: the hotkey would send it nothing
  std::vector<SeatWarning> warnings;
};

// What a connection's screen shows now (OnAirLog::Of); nullptr before its first reply.
using ShownOnScreen = std::function<const screen::ScreenState*(ConnectionId connection)>;

// True when a label's caption has to shrink to show whole on a screen `screen_width` wide: the
// drawing's own measure (screen_renderer.h) in the window, a simple one in tests.
using ShrinkTest = std::function<bool(const screen::LabelState& label, int screen_width)>;

// `result_file` is the chosen result file loaded as the loading hotkey loads it, nullptr when the
// file is not there.
std::vector<SeatPreview> BuildPreview(const ServerCore& core, const ShownOnScreen& on_air,
                                      const ResultTable* result_file, Clock::time_point now,
                                      const ShrinkTest& shrinks);

// True when `bytes` are a GBK text: ASCII, the euro sign 0x80, or a lead byte 0x81..0xFE followed
// by a trail byte 0x40..0x7E or 0x80..0xFE.
bool IsGbkText(std::string_view bytes);

}  // namespace server
