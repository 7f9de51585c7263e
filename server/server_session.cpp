// The server program's decisions, shared by the Linux and the Windows window.
#include "server_session.h"

#include <algorithm>

#include "gbk_utf8.h"
#include "operator_messages.h"
#include "result_file.h"
#include "result_table_excerpt.h"
#include "server_texts.h"
#include "window_settings.h"

namespace server {

using platform::Utf8ToGbk;

ServerSession::ServerSession(ServerView& view, ServerSockets& sockets, ServerHotKeys& hotkeys,
                             std::string program_folder, ClockSource clock)
    : view_(view),
      sockets_(sockets),
      hotkeys_(hotkeys),
      program_folder_(std::move(program_folder)),
      clock_(std::move(clock)),
      core_(Plain(server_texts::kSeatLinePrefix), Plain(server_texts::kSeatLineSeparator)) {
  // The session is itself the core's journal. So every register, refusal, leave, server close and
  // poll that the core decides reaches the log or the poll counts below.
  core_.SetJournal(*this);
}

void ServerSession::Start() {
  const ResumePoint kept = resume_->Load();
  // The kept text choice goes through the core like a click. The kept mode is only held in
  // resume_mode_, to be shown once listening starts.
  Apply(core_.ChoiceChanged(kept.text));
  file_choice_ = kept.file;
  if (kept.mode != DisplayMode::None) resume_mode_ = kept.mode;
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
  std::string addresses;
  for (const std::string& address : sockets_.LocalAddresses()) addresses += (addresses.empty() ? "" : "、") + address;
  Log("程序开始运行：版本 " + version_ + "，端口 " + std::to_string(port_) + "，目录 " + program_folder_ + "，本机地址 " +
      (addresses.empty() ? "无" : addresses) + "，" + messages::ChoiceName(core_.choice()) + "，成绩文件 " +
      Plain(file_choice_ == ResultFileChoice::First ? server_texts::kFirstResultFile : server_texts::kSecondResultFile));
  // A hotkey that another program holds still hands back its atom. The warning goes to the status
  // line and the log, and the session carries on without that key.
  const auto register_hotkey = [this](const char* shortcut, const char* name) {
    const HotKeyRegistration registration = hotkeys_.RegisterHotKey(Plain(shortcut), Plain(name));
    if (!registration.held) {
      hotkey_warnings_.push_back(messages::HotKeyTaken(Plain(shortcut)));
      Log("热键 " + Plain(shortcut) + " 被其他程序占用，未能注册");
    }
    return registration.atom;
  };
  splash_atom_ = register_hotkey(server_texts::kSplashHotKeyShortCut, server_texts::kSplashHotKeyName);
  results_atom_ = register_hotkey(server_texts::kResultsHotKeyShortCut, server_texts::kResultsHotKeyName);
  identify_atom_ = register_hotkey(server_texts::kIdentifyHotKeyShortCut, server_texts::kIdentifyHotKeyName);
  if (!hotkey_warnings_.empty()) ShowStatusLine();
}

void ServerSession::End() {
  // Only atoms that were set are released; zeroing them afterwards makes a second End do nothing.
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
  // A taken port (another copy on another account, a program that holds it) is tried again every
  // two seconds; the operator sees why nothing connects.
  if (!sockets_.Listen(port_, kListenBacklog)) {
    // The taken port is logged once per wait, and later failed tries stay silent.
    // SilenceTimerFired calls this again once next_listen_try_ has passed.
    if (!waiting_for_port_) Log("端口 " + std::to_string(port_) + " 已被其他程序占用，每 2 秒重试");
    waiting_for_port_ = true;
    next_listen_try_ = clock_() + kListenRetryInterval;
    ShowStatusLine();
    return;
  }
  if (waiting_for_port_) Log("端口 " + std::to_string(port_) + " 已空出");
  waiting_for_port_ = false;
  listening_ = true;
  Log("开始监听端口 " + std::to_string(port_));
  ShowStatusLine();
  view_.SetListenCaption(Plain(server_texts::kListenButtonStopCaption));
  view_.ShowListening(true);
  for (SessionObserver* observer : observers_) observer->ListeningChanged(port_);
  // Comes last, once the listener is up and observers are told, so a mode kept from before a
  // restart, or pressed while waiting, reaches screens as they connect.
  Resume();
}

void ServerSession::StopListening() {
  // Set before the core's Stop is applied, which closes every connection.
  drop_reason_ = DropReason::kStopped;
  sockets_.StopListening();
  listening_ = false;
  Apply(core_.Stop());
  Log("不再监听，所有连接已关闭");
  // Saved after Stop has put the core back to no mode, so unless a resume mode is pending the kept
  // mode becomes none. Close does not save here and keeps what was shown.
  SaveResumePoint();
  file_warning_.clear();
  view_.ShowResultTable({});
  ShowStatusLine();
  view_.SetListenCaption(Plain(server_texts::kListenButtonStartCaption));
  view_.ShowListening(false);
  for (SessionObserver* observer : observers_) observer->ListeningChanged(0);
}

bool ServerSession::MayClose() {
  std::vector<ConnectionId> screens;
  // Counts distinct connections that hold seats: records of handles 7, 7 and 9 make two screens.
  // Connections without a seat never ask for confirmation.
  for (const SeatRecord& record : core_.seats().records())
    if (std::find(screens.begin(), screens.end(), record.handle) == screens.end()) screens.push_back(record.handle);
  if (screens.empty()) return true;
  const bool close = view_.Confirm(messages::ConfirmClose(screens.size()));
  if (!close) Log("操作员取消了关闭（" + std::to_string(screens.size()) + " 块屏连着）");
  return close;
}

void ServerSession::Close() {
  waiting_for_port_ = false;
  if (!listening_) {
    Log("程序关闭");
    return;
  }
  drop_reason_ = DropReason::kStopped;
  sockets_.StopListening();
  listening_ = false;
  // What was shown stays kept: the next start shows it again.
  Apply(core_.Stop());
  for (SessionObserver* observer : observers_) observer->ListeningChanged(0);
  Log("程序关闭，不再监听，所有连接已关闭");
}

void ServerSession::HotKeyPressed(platform::HotKeyAtom atom) {
  // Compared one after the other: two names that gave one atom would do both.
  if (atom == splash_atom_) {
    Log("按下热键 " + Plain(server_texts::kSplashHotKeyShortCut));
    ShowHotKey(DisplayModeOf(Plain(server_texts::kSplashHotKeyMode)));
  }
  if (atom == results_atom_) {
    Log("按下热键 " + Plain(server_texts::kResultsHotKeyShortCut));
    ShowHotKey(DisplayModeOf(Plain(server_texts::kResultsHotKeyMode)));
  }
  if (identify_atom_ != 0 && atom == identify_atom_) IdentifyPressed();
  // A key pressed while the port is still taken is what the screens get once it is free.
  if (!listening_ && core_.mode() != DisplayMode::None) resume_mode_ = core_.mode();
  // Every press is saved, whichever atom matched.
  SaveResumePoint();
}

void ServerSession::ShowHotKey(DisplayMode mode) {
  if (mode == DisplayMode::Results) {
    LoadResults();
    return;
  }
  file_warning_.clear();
  // Splash or none: the table is emptied and any file warning is dropped.
  Apply(core_.HotKey(mode, std::nullopt));
  Log(mode == DisplayMode::Splash ? "各屏显示开场画面" : "各屏不再得到回答");
  view_.ShowResultTable({});
  ShowStatusLine();
}

void ServerSession::LoadResults() {
  const std::string path = ChosenResultFilePath();
  const std::string name =
      Plain(file_choice_ == ResultFileChoice::First ? server_texts::kFirstResultFile : server_texts::kSecondResultFile);
  std::optional<std::string> raw;
  // Three outcomes: a missing file, an unreadable one, or a decoded table. raw stays nullopt in
  // the first two.
  if (!ResultFileExists(path)) {
    file_warning_ = messages::ResultFileMissing(name);
    Log("载入成绩文件 " + name + " 失败：文件不存在（" + path + "）");
  } else if (raw = ReadRegularFile(path); !raw) {
    file_warning_ = messages::ResultFileUnreadable(name);
    Log("载入成绩文件 " + name + " 失败：无法读取（" + path + "）");
  } else {
    file_warning_.clear();
    // Taken before raw is moved into the decoder, for the log line.
    const std::size_t size = raw->size();
    const ResultFileText file = DecodeResultFile(std::move(*raw));
    Apply(core_.HotKey(DisplayMode::Results, file));
    Log(messages::ResultFileLoaded(name, core_.result_table().LineCount(), size, file.encoding, core_.choice(),
                                   file.lost_characters));
  }
  // After a failed load the core still enters results mode with an empty table, and the excerpt
  // below shows that empty table.
  if (!raw) Apply(core_.HotKey(DisplayMode::Results, std::nullopt));
  view_.ShowResultTable(ResultTableExcerpt(core_.result_table().text()));
  ShowStatusLine();
}

std::string ServerSession::ChosenResultFilePath() const {
  return server::ChosenResultFilePath(program_folder_, file_choice_ == ResultFileChoice::First);
}

void ServerSession::TextChoiceClicked(ResultTextChoice choice) {
  // A click on the button already chosen changes nothing.
  if (choice == core_.choice()) return;
  // The core pushes a fresh answer to every numbered seat at once instead of waiting for their
  // polls.
  Apply(core_.ChoiceChanged(choice));
  Log("改为" + messages::ChoiceName(choice));
  SaveResumePoint();
}

void ServerSession::FileChoiceClicked(ResultFileChoice file) {
  // Read at the next press of the loading hotkey, not now.
  if (file == file_choice_) return;
  file_choice_ = file;
  Log("改选成绩文件 " +
      Plain(file == ResultFileChoice::First ? server_texts::kFirstResultFile : server_texts::kSecondResultFile));
  SaveResumePoint();
}

void ServerSession::SeatListDoubleClicked() {
  Apply(core_.ResendRoster());
}

void ServerSession::SilenceTimerFired() {
  const Clock::time_point now = clock_();
  // Set before Tick, since each connection that Tick closes passes through the Apply below.
  drop_reason_ = DropReason::kSilent;
  Apply(core_.Tick(now));
  // Taken before expiry so that NoticesChanged can compare the old texts with the new.
  const auto before = NoticeTexts();
  if (notices_.Expire(now)) {
    Log("辨认结束，各显示屏恢复正常内容");
    NoticesChanged(before);
  }
  TryListenAgainWhenDue();
  SummarisePollsWhenDue();
}

void ServerSession::Accepted(ConnectionId id) {
  // An id is reused only after its connection is gone: the new one has shown nothing yet.
  on_air_.Forget(id);
  const Clock::time_point now = clock_();
  // The peer address goes to health_ first, so the log line below can show it.
  health_.Connected(id, now, sockets_.PeerAddress(id));
  Log("新连接来自 " + Who(id));
  Apply(core_.Connected(id, now));
}

void ServerSession::Received(ConnectionId id, std::string_view bytes) {
  const Clock::time_point now = clock_();
  Effects effects = core_.Received(id, bytes, now);
  // The core stamps last_poll with this very `now`, so equality means this read held a poll. A
  // screen that last polled 900 ms earlier and now sent only a register compares unequal.
  const bool polled = core_.LastPoll(id) == now;
  health_.Heard(id, now, polled);
  // polled_ names the connection only while this batch is applied, then is cleared.
  if (polled) polled_ = id;
  Apply(std::move(effects));
  polled_.reset();
}

void ServerSession::PeerClosed(ConnectionId id) {
  // Logged only for a connection the core still knows; one that the core closed itself was logged
  // then.
  if (core_.Knows(id)) Log(Who(id) + " 的连接已由显示屏关闭");
  drop_reason_ = DropReason::kClosedByScreen;
  Apply(core_.Closed(id));
}

void ServerSession::Failed(ConnectionId id) {
  drop_reason_ = DropReason::kFailed;
  Apply(core_.Failed(id));
}

void ServerSession::Apply(Effects effects) {
  // Notices are overlaid and the effects recorded before anything is sent.
  OverlayNotices(effects);
  on_air_.Record(effects);
  bool seats_changed = false;
  for (const Effect& effect : effects) {
    switch (effect.kind) {
      case Effect::Kind::Send:
        // Sends and drops go out in the core's order, so a roster placed before a Close reaches
        // its peer first.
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
  // Several SeatsChanged effects in one batch redraw the list once.
  if (seats_changed) view_.ShowSeatLines(core_.seat_lines());
  for (SessionObserver* observer : observers_) {
    // Observers hear of each connection that was sent to or closed, then of the seat change once,
    // and then that the batch is done.
    for (const Effect& effect : effects)
      if (effect.kind != Effect::Kind::SeatsChanged) observer->ScreenMayHaveChanged(effect.connection);
    if (seats_changed) observer->SeatsChanged();
    observer->ChangesApplied();
  }
  CheckHealth();
}

// The day of the event: resuming after a restart, the status line, the record.

void ServerSession::Resume() {
  if (!resume_mode_) return;
  const DisplayMode mode = *resume_mode_;
  // Cleared before ShowHotKey, so a kept mode is replayed only once.
  resume_mode_.reset();
  Log(std::string("恢复重启前的画面：") + (mode == DisplayMode::Results ? "成绩" : "开场画面"));
  ShowHotKey(mode);
}

void ServerSession::SaveResumePoint() {
  // A pending resume mode wins over the core's mode, which is none while nothing is listening.
  const DisplayMode mode = resume_mode_ ? *resume_mode_ : core_.mode();
  if (resume_->Save(ResumePoint{core_.choice(), file_choice_, mode})) return;
  // Said once: the server goes on, it only forgets its choices at a restart.
  if (resume_write_failed_) return;
  // Logged at the first failure only; later saves are still tried.
  resume_write_failed_ = true;
  Log("无法写入设置文件，重启后不会恢复当前的选择");
}

void ServerSession::SetWebAddress(const std::string& utf8) {
  web_address_ = Utf8ToGbk(utf8);
}

void ServerSession::ShowStatusLine() {
  // Parts in order: hotkey warnings, file warning, port state, own addresses, web address.
  std::vector<std::string> parts = hotkey_warnings_;
  parts.push_back(file_warning_);
  if (waiting_for_port_)
    parts.push_back(messages::PortTaken(port_));
  else if (listening_)
    parts.push_back(messages::ListeningOnPort(Plain(server_texts::kListeningStatus), port_));
  else
    parts.push_back(Plain(server_texts::kStoppedStatus));
  parts.push_back(messages::OwnAddresses(sockets_.LocalAddresses()));
  parts.push_back(web_address_);
  status_ = messages::StatusLine(parts);
  view_.ShowStatus(status_);
}

void ServerSession::TryListenAgainWhenDue() {
  if (waiting_for_port_ && clock_() >= next_listen_try_) StartListening();
}

void ServerSession::SummarisePollsWhenDue() {
  const Clock::time_point now = clock_();
  // The first call only sets the time of the first summary.
  if (!next_poll_summary_) next_poll_summary_ = now + kPollSummaryInterval;
  if (now < *next_poll_summary_) return;
  next_poll_summary_ = now + kPollSummaryInterval;
  // A stretch with no counted polls writes no line, but the next summary is already scheduled.
  if (polls_by_seat_.empty()) return;
  std::string line = "一分钟内回答的查询：";
  bool first = true;
  for (const auto& [seat, count] : polls_by_seat_) {
    // The empty key collects polls from connections without a seat.
    line += (first ? "" : "，") + (seat.empty() ? std::string("未登记的连接") : messages::Printable(seat) + " 号屏") +
            " " + std::to_string(count) + " 次";
    first = false;
  }
  polls_by_seat_.clear();
  Log(line);
}

void ServerSession::Log(const std::string& utf8) {
  log_->Write(utf8);
}

std::string ServerSession::AddressOf(ConnectionId id) const {
  return health_.AddressOf(id);
}

std::string ServerSession::Who(ConnectionId id) const {
  const std::string address = AddressOf(id);
  // Shows "?" when health_ has no address for the id.
  return (address.empty() ? std::string("?") : address) + "（连接 " + std::to_string(id) + "）";
}

void ServerSession::Registered(ConnectionId id, const std::string& seat_text) {
  Log(messages::Printable(seat_text) + " 号屏登记，来自 " + Who(id));
}

void ServerSession::Refused(ConnectionId id, const std::string& seat_text, RegisterAction action) {
  Log(Who(id) + " 登记座号“" + messages::Printable(seat_text) + "”被拒绝：" + messages::RefusalText(action));
}

void ServerSession::Left(ConnectionId id, const std::string& seat_text) {
  Log(messages::Printable(seat_text) + " 号屏离开，" + Who(id));
}

void ServerSession::ClosedByServer(ConnectionId id, CloseReason reason) {
  Log("关闭 " + Who(id) + " 的连接：" + messages::CloseReasonText(reason));
}

void ServerSession::Polled(ConnectionId id) {
  // Polls come every 900 ms from every screen: counted here, written once a minute.
  if (core_.mode() == DisplayMode::None) return;
  const std::optional<std::string> seat = core_.seats().SeatTextOf(id);
  // Keyed by the connection's first seat text, or by the empty text when it has none.
  ++polls_by_seat_[seat ? *seat : std::string()];
}

}  // namespace server
