// The server program without any toolkit: listening on and off, closing, the hotkeys and what they
// load, the name and result-file choices, the connections' events and the core's effects, and every
// text the window shows. Each system's window feeds it its events and carries out what it asks
// through three small roles: the sockets, the hotkeys and the window's controls. Texts are GBK
// bytes throughout; front ends convert them to show them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "connection_facts.h"
#include "platform/hotkeys.h"
#include "log_tail.h"
#include "on_air.h"
#include "resume_settings.h"
#include "screen_notices.h"
#include "seat_health.h"
#include "server_core.h"
#include "session_log.h"

namespace server {

// The fixed texts of the server window's controls.
struct ServerCaptions {
  std::string window_title;
  std::string screens_title;
  std::string text_choice_title;
  std::string file_choice_title;
  std::string unit_name_choice;
  std::string short_name_choice;
  std::string score_only_choice;
  std::string first_file_choice;
  std::string second_file_choice;
  std::string listen_button;
  std::string close_button;
  std::string control_room_button;  // also the tray menu's item
  std::string control_room_window_title;
  friend bool operator==(const ServerCaptions&, const ServerCaptions&) = default;
};

// The listening socket and the accepted connections. Sending and dropping a connection that is
// gone does nothing; how much may wait unsent is the socket layer's own rule.
class ServerSockets {
 public:
  virtual ~ServerSockets() = default;
  // False (and nothing changes) when the port cannot be had.
  virtual bool Listen(std::uint16_t port, int backlog) = 0;
  virtual void StopListening() = 0;
  virtual void Send(ConnectionId id, std::string_view bytes) = 0;
  // Closes from this side; no event about that connection follows.
  virtual void Drop(ConnectionId id) = 0;
  // "ADDRESS:PORT" of the peer, for the record; empty when unknown.
  virtual std::string PeerAddress(ConnectionId) const { return {}; }
  // The PC's own addresses, which a technician types on a screen.
  virtual std::vector<std::string> LocalAddresses() const { return {}; }
};

// A hotkey as registered: its atom, and whether its combination could be had.
struct HotKeyRegistration {
  platform::HotKeyAtom atom = 0;
  bool held = true;
};

// The system-wide hotkeys of the window.
class ServerHotKeys {
 public:
  virtual ~ServerHotKeys() = default;
  // The combination `shortcut_text` under the atom of `name`, which comes back.
  virtual HotKeyRegistration RegisterHotKey(const std::string& shortcut_text, const std::string& name) = 0;
  virtual void UnregisterHotKey(platform::HotKeyAtom atom) = 0;
};

// The window's controls and its tray icon.
class ServerView {
 public:
  virtual ~ServerView() = default;
  virtual void SetCaptions(const ServerCaptions& captions) = 0;
  virtual void SelectChoices(ResultTextChoice text, ResultFileChoice file) = 0;
  virtual void SetListenCaption(const std::string& text) = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  // The tray icon turns while the server listens.
  virtual void ShowListening(bool listening) = 0;
  virtual void ShowSeatLines(const std::vector<std::string>& lines) = 0;
  // Lines separated by "\n".
  virtual void ShowResultTable(const std::string& text) = 0;
  // A yes-or-no question before something that cannot be taken back; true: go ahead.
  virtual bool Confirm(const std::string& question) = 0;
};

// Told after the session has carried out a change; a place for the parts that follow every
// screen (announcements, a web view, health) to listen.
class SessionObserver {
 public:
  virtual ~SessionObserver() = default;
  virtual void SeatsChanged() {}
  // The connection was sent something or is gone: what its screen shows may have changed.
  virtual void ScreenMayHaveChanged(ConnectionId) {}
  // The listener was opened on `port`, or closed (port 0).
  virtual void ListeningChanged(std::uint16_t /*port*/) {}
  // Once after every change the session carried out, when all of the above were told.
  virtual void ChangesApplied() {}
};

// How often a taken port is tried again, and how often the record sums up the polls.
inline constexpr std::chrono::seconds kListenRetryInterval{2};
inline constexpr std::chrono::seconds kPollSummaryInterval{60};

class ServerSession : private CoreJournal {
 public:
  using ClockSource = std::function<Clock::time_point()>;

  // `program_folder` (file-system encoding, ending in a separator) holds the result files.
  ServerSession(ServerView& view, ServerSockets& sockets, ServerHotKeys& hotkeys, std::string program_folder,
                ClockSource clock = &Clock::now);

  // The window is made: its texts, the choices, the port and the hotkeys.
  void Start();
  // The window is shown for the first time: the server listens from the start.
  void FirstShown();
  void ListenButtonClicked();
  // The operator asks to close the window: false when screens are connected and the operator,
  // asked, keeps the server running.
  bool MayClose();
  // The window closes: a listening server stops without showing it, as the program ends.
  void Close();
  // The program ends: the hotkeys are let go.
  void End();

  void HotKeyPressed(platform::HotKeyAtom atom);
  void TextChoiceClicked(ResultTextChoice choice);
  void FileChoiceClicked(ResultFileChoice file);
  void SeatListDoubleClicked();
  void SilenceTimerFired();

  // Connection events, by the id the sockets gave the connection.
  void Accepted(ConnectionId id);
  void Received(ConnectionId id, std::string_view bytes);
  void PeerClosed(ConnectionId id);
  void Failed(ConnectionId id);

  void AddObserver(SessionObserver& observer) { observers_.push_back(&observer); }
  // The day's record: every line is kept for the control room and goes on to `log`.
  void SetLog(SessionLog& log) { log_tail_.ForwardTo(&log); }
  // Where the choices are kept across a restart; read at Start(), so set before it.
  void SetResumeStore(ResumeStore& store) { resume_ = &store; }
  // For the record's first line.
  void SetProgramVersion(std::string version) { version_ = std::move(version); }
  // Where browsers see the screens, or why they cannot (UTF-8), shown in the status line; empty:
  // no web side.
  void SetWebAddress(const std::string& utf8);

  // The control room: identify (button and hotkey), messages to the screens, the health list.
  void SetConnectionFacts(const ConnectionFacts& facts) { facts_ = &facts; }
  void IdentifyPressed();
  // `utf8` as the operator typed it; `seat` nullopt: every screen. Nothing is sent unless shown.
  MessageVerdict ShowMessage(std::string_view utf8, std::optional<int> seat);
  // `seat` nullopt: every message.
  void ClearMessage(std::optional<int> seat);
  void ClearDroppedSeats() { health_.ClearDropped(); }
  const SeatHealth& health() const { return health_; }
  const ScreenNotices& notices() const { return notices_; }
  const LogTail& log_tail() const { return log_tail_; }
  const ConnectionFacts& connection_facts() const { return *facts_; }
  Clock::time_point Now() const { return clock_(); }

  // Read-only, for the preview.
  const ServerCore& core() const { return core_; }
  const OnAirLog& on_air() const { return on_air_; }
  std::string ChosenResultFilePath() const;
  const std::string& program_folder() const { return program_folder_; }
  bool listening() const { return listening_; }
  ResultFileChoice file_choice() const { return file_choice_; }
  // The text of the status line as last shown.
  const std::string& status() const { return status_; }
  // "ADDRESS:PORT" of a connection while the core knows it, empty otherwise.
  std::string AddressOf(ConnectionId id) const;
  std::uint16_t port() const { return port_; }
  // The port is fixed but for tests.
  void SetPort(std::uint16_t port) { port_ = port; }

 private:
  void StartListening();
  void StopListening();
  void Apply(Effects effects);
  // Control room: who is told what in place of the normal answer, by connection (its first seat's
  // text and the score-alone text).
  std::map<ConnectionId, std::pair<std::string, std::string>> NoticeTexts() const;
  // A poll's reply, or a push, to a screen under a notice carries the notice instead.
  void OverlayNotices(Effects& effects) const;
  // Screens whose notice came, changed or went get it, or their normal answer, at once.
  void NoticesChanged(const std::map<ConnectionId, std::pair<std::string, std::string>>& before);
  void CheckHealth();
  void ShowHotKey(DisplayMode mode);
  void LoadResults();
  void Resume();
  void SaveResumePoint();
  void ShowStatusLine();
  void TryListenAgainWhenDue();
  void SummarisePollsWhenDue();
  void Log(const std::string& utf8);
  std::string Who(ConnectionId id) const;

  // CoreJournal: what the core decided, for the record.
  void Registered(ConnectionId id, const std::string& seat_text) override;
  void Refused(ConnectionId id, const std::string& seat_text, RegisterAction action) override;
  void Left(ConnectionId id, const std::string& seat_text) override;
  void ClosedByServer(ConnectionId id, CloseReason reason) override;
  void Polled(ConnectionId id) override;

  ServerView& view_;
  ServerSockets& sockets_;
  ServerHotKeys& hotkeys_;
  std::string program_folder_;
  ClockSource clock_;
  ServerCore core_;
  OnAirLog on_air_;  // what every screen was last sent, for the preview
  std::vector<SessionObserver*> observers_;
  SessionLog* log_ = &log_tail_;
  bool listening_ = false;
  std::uint16_t port_ = 0;
  ResultFileChoice file_choice_ = ResultFileChoice::First;
  platform::HotKeyAtom splash_atom_ = 0;
  platform::HotKeyAtom results_atom_ = 0;

  // The day of the event: resuming, the status line's parts, the record.
  NoResumeStore no_resume_;
  ResumeStore* resume_ = &no_resume_;
  std::optional<DisplayMode> resume_mode_;  // to show again once the server listens
  bool resume_write_failed_ = false;
  bool waiting_for_port_ = false;  // the port was taken: tried again every kListenRetryInterval
  Clock::time_point next_listen_try_{};
  std::vector<std::string> hotkey_warnings_;
  std::string file_warning_;
  std::string status_;
  std::string version_;
  std::string web_address_;
  std::map<std::string, int> polls_by_seat_;  // answered since the last summary, by seat text
  std::optional<Clock::time_point> next_poll_summary_;

  // Control room.
  LogTail log_tail_;
  SeatHealth health_;
  ScreenNotices notices_;
  NoConnectionFacts no_facts_;
  const ConnectionFacts* facts_ = &no_facts_;
  platform::HotKeyAtom identify_atom_ = 0;
  std::optional<ConnectionId> polled_;  // the connection whose poll is being answered
  DropReason drop_reason_ = DropReason::kClosedByServer;  // for seats that go in this event
};

}  // namespace server
