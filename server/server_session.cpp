// The server program's decisions, shared by the Linux and the Windows window.
#include "server_session.h"

#include "result_table_excerpt.h"
#include "server_texts.h"
#include "window_settings.h"

namespace server {

ServerSession::ServerSession(ServerView& view, ServerSockets& sockets, ServerHotKeys& hotkeys,
                             std::string program_folder, ClockSource clock)
    : view_(view),
      sockets_(sockets),
      hotkeys_(hotkeys),
      program_folder_(std::move(program_folder)),
      clock_(std::move(clock)),
      core_(Plain(server_texts::kSeatLinePrefix), Plain(server_texts::kSeatLineSeparator)) {}

void ServerSession::Start() {
  view_.SelectChoices(core_.choice(), file_choice_);
  view_.SetCaptions(ServerCaptions{
      .window_title = Plain(server_texts::kWindowTitle),
      .screens_title = Plain(server_texts::kScreensListTitle),
      .text_choice_title = Plain(server_texts::kTextChoiceTitle),
      .file_choice_title = Plain(server_texts::kFileChoiceTitle),
      .unit_name_choice = Plain(server_texts::kUnitNameChoice),
      .short_name_choice = Plain(server_texts::kShortNameChoice),
      .score_only_choice = Plain(server_texts::kScoreOnlyChoice),
      .first_file_choice = Plain(server_texts::kFirstFileChoice),
      .second_file_choice = Plain(server_texts::kSecondFileChoice),
      .listen_button = Plain(server_texts::kListenButtonFirstCaption),
      .close_button = Plain(server_texts::kCloseButtonCaption),
      .control_room_button = Plain(server_texts::kControlRoomButtonCaption),
      .control_room_window_title = Plain(server_texts::kControlRoomWindowTitle),
  });
  port_ = ServerPort();
  splash_atom_ =
      hotkeys_.RegisterHotKey(Plain(server_texts::kSplashHotKeyShortCut), Plain(server_texts::kSplashHotKeyName));
  results_atom_ = hotkeys_.RegisterHotKey(Plain(server_texts::kResultsHotKeyShortCut),
                                          Plain(server_texts::kResultsHotKeyName));
  identify_atom_ = hotkeys_.RegisterHotKey(Plain(server_texts::kIdentifyHotKeyShortCut),
                                           Plain(server_texts::kIdentifyHotKeyName));
}

void ServerSession::End() {
  if (splash_atom_ != 0) hotkeys_.UnregisterHotKey(splash_atom_);
  if (results_atom_ != 0) hotkeys_.UnregisterHotKey(results_atom_);
  if (identify_atom_ != 0) hotkeys_.UnregisterHotKey(identify_atom_);
  splash_atom_ = results_atom_ = identify_atom_ = 0;
}

void ServerSession::FirstShown() {
  StartListening();
}

void ServerSession::ListenButtonClicked() {
  if (listening_)
    StopListening();
  else
    StartListening();
}

void ServerSession::StartListening() {
  // A port that is taken leaves everything as it was; a later click tries again.
  if (!sockets_.Listen(port_, kListenBacklog)) return;
  listening_ = true;
  view_.ShowStatus(Plain(server_texts::kListeningStatus));
  view_.SetListenCaption(Plain(server_texts::kListenButtonStopCaption));
  view_.ShowListening(true);
}

void ServerSession::StopListening() {
  drop_reason_ = DropReason::kStopped;
  sockets_.StopListening();
  listening_ = false;
  Apply(core_.Stop());
  view_.ShowResultTable({});
  view_.ShowStatus(Plain(server_texts::kStoppedStatus));
  view_.SetListenCaption(Plain(server_texts::kListenButtonStartCaption));
  view_.ShowListening(false);
}

void ServerSession::Close() {
  if (!listening_) return;
  drop_reason_ = DropReason::kStopped;
  sockets_.StopListening();
  listening_ = false;
  Apply(core_.Stop());
}

void ServerSession::HotKeyPressed(platform::HotKeyAtom atom) {
  // Compared one after the other: two names that gave one atom would do both.
  if (atom == splash_atom_) {
    Apply(core_.HotKey(DisplayModeOf(Plain(server_texts::kSplashHotKeyMode)), std::nullopt));
    view_.ShowResultTable({});
  }
  if (atom == results_atom_) {
    Apply(core_.HotKey(DisplayModeOf(Plain(server_texts::kResultsHotKeyMode)),
                       ReadChosenResultFile(program_folder_, file_choice_ == ResultFileChoice::First)));
    view_.ShowResultTable(ResultTableExcerpt(core_.result_table().text()));
  }
  if (identify_atom_ != 0 && atom == identify_atom_) IdentifyPressed();
}

std::string ServerSession::ChosenResultFilePath() const {
  return server::ChosenResultFilePath(program_folder_, file_choice_ == ResultFileChoice::First);
}

void ServerSession::TextChoiceClicked(ResultTextChoice choice) {
  // A click on the button already chosen changes nothing.
  if (choice == core_.choice()) return;
  Apply(core_.ChoiceChanged(choice));
}

void ServerSession::FileChoiceClicked(ResultFileChoice file) {
  // Read at the next press of the loading hotkey, not now.
  file_choice_ = file;
}

void ServerSession::SeatListDoubleClicked() {
  Apply(core_.ResendRoster());
}

void ServerSession::SilenceTimerFired() {
  const Clock::time_point now = clock_();
  drop_reason_ = DropReason::kSilent;
  Apply(core_.Tick(now));
  const auto before = NoticeTexts();
  if (notices_.Expire(now)) {
    log_->Write("辨认结束，各显示屏恢复正常内容");
    NoticesChanged(before);
  }
}

void ServerSession::Accepted(ConnectionId id) {
  // An id is reused only after its connection is gone: the new one has shown nothing yet.
  on_air_.Forget(id);
  const Clock::time_point now = clock_();
  health_.Connected(id, now, facts_->PeerAddress(id));
  Apply(core_.Connected(id, now));
}

void ServerSession::Received(ConnectionId id, std::string_view bytes) {
  const Clock::time_point now = clock_();
  Effects effects = core_.Received(id, bytes, now);
  const bool polled = core_.LastPoll(id) == now;
  health_.Heard(id, now, polled);
  if (polled) polled_ = id;
  Apply(std::move(effects));
  polled_.reset();
}

void ServerSession::PeerClosed(ConnectionId id) {
  drop_reason_ = DropReason::kClosedByScreen;
  Apply(core_.Closed(id));
}

void ServerSession::Failed(ConnectionId id) {
  drop_reason_ = DropReason::kFailed;
  Apply(core_.Failed(id));
}

void ServerSession::Apply(Effects effects) {
  OverlayNotices(effects);
  on_air_.Record(effects);
  bool seats_changed = false;
  for (const Effect& effect : effects) {
    switch (effect.kind) {
      case Effect::Kind::Send:
        sockets_.Send(effect.connection, effect.bytes);
        break;
      case Effect::Kind::Close:
        sockets_.Drop(effect.connection);
        break;
      case Effect::Kind::SeatsChanged:
        seats_changed = true;
        break;
    }
  }
  if (seats_changed) view_.ShowSeatLines(core_.seat_lines());
  for (SessionObserver* observer : observers_) {
    for (const Effect& effect : effects)
      if (effect.kind != Effect::Kind::SeatsChanged) observer->ScreenMayHaveChanged(effect.connection);
    if (seats_changed) observer->SeatsChanged();
  }
  CheckHealth();
}

}  // namespace server
