// What the operator's control room shows and does, without a toolkit: the preview of every
// screen, each seat's health in words and colour, the unregistered connections, the messages on
// the screens, the last lines of the log, and the identify, message and clear buttons. Texts are
// GBK; each window converts them to show them and redraws only what is marked changed.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "preview_presenter.h"
#include "seat_health.h"
#include "server_session.h"

namespace server {

// A seat's health reads as its colour: live in green, silent in orange, dropped in red.
PreviewColour HealthColour(SeatCondition condition);

struct HealthLine {
  std::string text;
  SeatCondition condition = SeatCondition::kLive;
  friend bool operator==(const HealthLine&, const HealthLine&) = default;
};

struct ControlRoomPage {
  const PreviewPage* preview = nullptr;
  std::vector<HealthLine> health;  // seated screens, then the dropped ones
  std::string unregistered;        // how many connections hold no seat
  std::string notices;             // what the screens are told over their answers, a line each
  std::string refusal;             // why the last message was not shown; empty when it was
  std::string log;                 // the log's last lines, oldest first, a line each
  bool health_changed = false;
  bool notices_changed = false;
  bool refusal_changed = false;
  bool log_changed = false;
};

// The fixed texts of the window's own controls and headings.
struct ControlRoomTexts {
  std::string identify_button;
  std::string clear_dropped_button;
  std::string message_label;
  std::string show_button;
  std::string clear_button;
  std::vector<std::string> message_targets;  // all screens, then seats 1 to 5
  std::string health_heading;
  std::string log_heading;
};
const ControlRoomTexts& ControlRoomTextsShown();

class ControlRoomPresenter {
 public:
  using WallClock = std::function<std::chrono::system_clock::time_point()>;

  // `watch` and `shrinks` as the preview takes them.
  ControlRoomPresenter(
      ServerSession& session, FileWatch& watch, ShrinkTest shrinks,
      WallClock wall = [] { return std::chrono::system_clock::now(); });

  const ControlRoomPage& Refresh();

  void IdentifyClicked() { session_.IdentifyPressed(); }
  // `target` indexes ControlRoomTexts::message_targets; `utf8` is the typed line.
  void ShowClicked(const std::string& utf8, int target);
  void ClearClicked(int target);
  void ClearDroppedClicked() { session_.ClearDroppedSeats(); }

 private:
  std::string HealthText(const SeatHealthEntry& entry, Clock::time_point now,
                         std::chrono::system_clock::time_point wall_now) const;

  ServerSession& session_;
  PreviewPresenter preview_;
  WallClock wall_;
  std::string refusal_;
  std::size_t log_written_ = static_cast<std::size_t>(-1);
  bool fresh_ = true;
  ControlRoomPage page_;
};

// "HH:MM:SS" of `at` in local time.
std::string ClockTime(std::chrono::system_clock::time_point at);

}  // namespace server
