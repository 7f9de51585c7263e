// What the operator's preview shows, without a toolkit: the chosen result file read again when it
// changes, one row of texts and two tiles per registered seat, and which of them changed since the
// last refresh. Texts are GBK; each window converts them once to show them, lays the rows out and
// draws again only the tiles marked changed.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "preview_model.h"
#include "result_file_watch.h"
#include "result_table.h"
#include "screen_state.h"
#include "server_core.h"

namespace server {

// Often enough that a poll's age reads as live, seldom enough to cost the screens nothing.
inline constexpr std::chrono::milliseconds kPreviewRefreshInterval{500};

// A tile is a 1920 x 1080 screen scaled down; a row is a tile high with room between rows. The
// window opens three rows high, as wide as its four columns.
inline constexpr int kPreviewTileWidth = 240;
inline constexpr int kPreviewTileHeight = 135;
inline constexpr int kPreviewRowHeight = kPreviewTileHeight + 14;
inline constexpr int kPreviewOpeningWidth = 2 * kPreviewTileWidth + 360;
inline constexpr int kPreviewOpeningHeight = 3 * kPreviewRowHeight + 90;

struct PreviewColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};
// A tile with no picture: a dark field with its placeholder text; warnings in dark red.
inline constexpr PreviewColour kPlaceholderFill{48, 48, 48};
inline constexpr PreviewColour kPlaceholderText{200, 200, 200};
inline constexpr PreviewColour kWarningColour{0xb0, 0, 0};

struct PreviewTile {
  // The screen to draw, valid until the next refresh; nullptr: the placeholder text shows instead.
  const screen::ScreenState* screen = nullptr;
  std::string placeholder;
  // What the tile shows differs from the last refresh (always so in a new row): draw it again.
  bool changed = false;
};

// One seat. A later column is one more member here, made in PreviewPresenter::ShowSeat.
struct PreviewRow {
  std::string seat;      // the seat, its connection and its last poll, a line each
  PreviewTile on_air;    // what its screen shows now
  PreviewTile next;      // what the results hotkey would make it show
  std::string warnings;  // a sentence a line; empty when its line will show as meant
  bool seat_changed = false;
  bool warnings_changed = false;
};

struct PreviewPage {
  std::vector<PreviewRow> rows;  // in seat order
  bool rows_changed = false;     // rows came or went since the last refresh: lay them out again
};

// The fixed texts: the column headings, left to right, and the note shown while there is no row.
struct PreviewHeadings {
  std::string seat;
  std::string on_air;
  std::string next;
  std::string warnings;
  std::string no_screens;
};
const PreviewHeadings& PreviewHeadingTexts();

class PreviewPresenter {
 public:
  // `chosen_file` names the result file that the loading hotkey would read now; `watch` looks at
  // it. `shrinks` is the toolkit's measure of type, asked once for each text that comes back.
  PreviewPresenter(
      const ServerCore& core, ShownOnScreen on_air, std::function<std::string()> chosen_file,
      FileWatch& watch, ShrinkTest shrinks,
      std::function<Clock::time_point()> now = [] { return Clock::now(); });

  // Reads the file again if it changed and says what every row shows now, valid until the next
  // refresh.
  const PreviewPage& Refresh();

  // "ADDRESS:PORT" of a connection, to name two screens on one seat; without it they are named
  // by their connection.
  void SetAddressOf(std::function<std::string(ConnectionId)> address_of) { address_of_ = std::move(address_of); }

 private:
  // What a row's tiles were last given, so that a tile is drawn only when its screen changes.
  struct DrawnTiles {
    bool fresh = true;
    std::optional<screen::ScreenState> on_air;
    std::optional<screen::ScreenState> next;
  };

  void ShowSeat(const SeatPreview& seat, DrawnTiles& drawn, PreviewRow& row) const;
  bool Shrinks(const screen::LabelState& label, int screen_width);

  const ServerCore& core_;
  ShownOnScreen on_air_;
  std::function<std::string()> chosen_file_;
  FileWatch& watch_;
  ShrinkTest shrinks_;
  std::function<Clock::time_point()> now_;
  std::function<std::string(ConnectionId)> address_of_;

  ResultTable table_;  // the chosen file as loaded, kept until it changes
  std::string file_name_;
  // Whether a label's text shrinks on the screen, by text, place and screen width.
  std::map<std::tuple<std::string, int, screen::LabelBox, int>, bool> known_shrinks_;
  std::vector<DrawnTiles> drawn_;
  PreviewPage page_;
};

}  // namespace server
