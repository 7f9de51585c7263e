// A screen's connection to its server, without any toolkit: connecting and leaving, the
// unattended retries, the hotkey, the status line and the titles, the poll and the address kept in
// the settings file. The window of each system feeds it its events and carries out what it asks
// through ConnectionFrontEnd. Texts are GBK bytes throughout; front ends convert them to show them.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "event_log.h"
#include "platform/hotkeys.h"
#include "profile_file.h"
#include "retry_schedule.h"
#include "roster.h"
#include "picture_file_reading.h"
#include "score_view.h"
#include "server_choice.h"

namespace client {

enum class ConnectionState { kDisconnected, kConnecting, kConnected };

// The poll timer's interval: it runs from the window's creation to the program's end.
inline constexpr std::chrono::milliseconds kPollInterval{900};

// A screen that searches for its server says after this long without an answer that none came.
inline constexpr std::chrono::milliseconds kSearchPatience{5000};

// The address that makes a screen search for its server instead of connecting to one address.
inline constexpr char kSearchAddress[] = "auto";
bool IsSearchAddress(std::string_view typed);

// The fixed captions of the connection window's controls.
struct ConnectionCaptions {
  std::string address;
  std::string seat;
  std::string connect;
  std::string close;
};

// What the connection asks of the window, its socket, its timers and the score window.
class ConnectionFrontEnd {
 public:
  virtual ~ConnectionFrontEnd() = default;

  virtual void SetWindowTitle(const std::string& text) = 0;
  virtual void SetApplicationTitle(const std::string& text) = 0;
  virtual void SetCaptions(const ConnectionCaptions& captions) = 0;
  virtual void SetConnectCaption(const std::string& text) = 0;
  // Fills the seat box and selects its first entry.
  virtual void SetSeatEntries(const std::vector<std::string>& seats) = 0;
  virtual void SelectSeatEntry(int index) = 0;
  virtual int SelectedSeatEntry() const = 0;
  // The address as typed.
  virtual std::string TypedAddress() const = 0;
  virtual void SetAddressText(const std::string& text) = 0;
  virtual void FocusAddress() = 0;
  virtual void ShowStatus(const std::string& text) = 0;

  // Starts connecting. The socket reports back through the lifecycle's socket events; closing an
  // open connection runs the disconnect event before it returns.
  virtual void OpenConnection(const std::string& address, std::uint16_t port) = 0;
  virtual void CloseConnection() = 0;
  virtual void Send(const std::string& bytes) = 0;
  // Asks every server on the local network to announce itself; announcements come back through
  // DatagramReceived.
  virtual void AskForServers() = 0;

  // One shot: RetryTimerFired follows after `wait` unless stopped.
  virtual void StartRetryTimer(std::chrono::milliseconds wait) = 0;
  virtual void StopRetryTimer() = 0;
  // The local time of day, from midnight.
  virtual std::chrono::milliseconds TimeOfDay() const = 0;

  // The connection window itself. A screen nobody attends keeps it out of the hall's sight until a
  // person presses the screen's hotkey.
  virtual void ShowConnectionWindow() = 0;
  virtual void HideConnectionWindow() = 0;

  // The score window, or null once it is gone.
  virtual screen::ScoreView* ScoreScreen() = 0;
  virtual void HideScoreWindow() = 0;
  // No captions until the next reply, and hidden; the backgrounds stay.
  virtual void ClearScoreWindow() = 0;
};

class ConnectionLifecycle {
 public:
  explicit ConnectionLifecycle(ConnectionFrontEnd& front_end,
                               std::uint32_t retry_seed = std::random_device{}());

  // The window is made: its texts, the seats, the port, and the settings file beside
  // `program_path` (file-system encoding), from which the saved address and the start settings
  // are read. `hotkey_atom` is the atom the client hotkey was registered under.
  void Start(const std::string& program_path, platform::HotKeyAtom hotkey_atom);

  // The connect button.
  void ButtonClicked();
  // Connects as an unattended screen: one that cannot make its connection, or loses it, tries
  // again by itself until it is connected. Leaving, by the hotkey or the button, ends that.
  // Such a screen is on the air: its score window covers the desktop from the start, over the
  // splash whenever it has no answer to show, and the connection window stays hidden until the
  // hotkey hands the screen to a person, who from then on handles it as one started by hand.
  void ConnectUnattended();
  void HotKeyPressed(platform::HotKeyAtom atom);
  void PollTimerFired();
  void RetryTimerFired();

  // Socket events.
  void LookingUp();
  void Connecting();
  void Connected();
  void Disconnected();
  // An attempt ended without a connection (refused, unreachable, not an address).
  void AttemptFailed();
  void Received(std::string_view bytes);
  // A handler that sets the code to 0 has dealt with the error.
  void SocketError(int& error_code);
  // A datagram on the discovery port, or an answer to AskForServers; `sender` in network byte
  // order. Servers announce themselves: a screen that searches takes one, and one that waits to
  // try its server again tries at once when that server has started anew.
  void DatagramReceived(std::string_view bytes, std::uint32_t sender);

  // The window closes: the address is written and the settings file and roster let go. The
  // connection stays open until End.
  void Close();
  // The program ends: a connection still open is left.
  void End();

  // Selects the seat entry whose text is `seat`; false when there is none.
  bool SelectSeat(const std::string& seat);

  // The picture files that the score window could not use: each is logged once, and the status
  // line shows them after every text of its own for the rest of the run, so that a person who
  // opens the window later still reads it. Never a box: nobody may be there to close it.
  void TellPictureProblems(const screen::PictureReport& report);

  // Where the connection's events go: tries, connections, answers that change the screen, drops,
  // retries, settings-file problems. None until set; the log outlives the lifecycle.
  void SetEventLog(daylog::EventLog* log) { log_ = log; }

  ConnectionState State() const { return state_; }
  const std::string& SeatText() const { return seat_text_; }
  platform::HotKeyAtom HotKeyAtom() const { return hotkey_atom_; }
  const RosterList* Roster() const { return roster_.get(); }
  // The open settings file (null once the window has closed).
  settings::ProfileFile* SettingsFile() const { return settings_.get(); }
  // The server the next connection goes to; the port is fixed but for tests.
  const std::string& ServerAddress() const { return server_address_; }
  std::uint16_t ServerPort() const { return server_port_; }
  void SetServerPort(std::uint16_t port) { server_port_ = port; }
  // The settings file asks for an unattended connection at start.
  bool ConnectsAtStart() const { return connects_at_start_; }
  // True while the screen waits to try its server again.
  bool RetryPending() const { return retry_pending_; }
  // True while the screen listens for a server to take.
  bool Searching() const { return searching_; }
  // True while an unattended screen keeps its score window up and its connection window hidden.
  bool OnTheAir() const { return on_the_air_; }

 private:
  void ReadStartSettings();
  void Connect();
  void ConnectFound();
  void StartSearching();
  void ShowConnectedStatus();
  void Leave();
  void HandToAPerson();
  void ShowSplashWithoutCaptions();
  void ScheduleRetry();
  void ShowRetryStatus();
  void StopRetrying();
  void WriteAddress(const char* stored_section, const char* stored_key);
  std::string TrimmedAddress() const;
  void ShowStatus(const std::string& text);
  std::string StatusLine() const;
  void Log(const std::string& utf8);
  std::string Endpoint() const;
  void LogAnswers(std::string_view bytes);

  ConnectionFrontEnd& front_end_;
  ConnectionState state_ = ConnectionState::kDisconnected;
  std::vector<std::string> seats_;
  std::string seat_text_;
  std::string server_address_;
  std::uint16_t server_port_ = 0;
  bool connects_at_start_ = false;
  bool unattended_ = false;  // tries again after a failed or lost connection
  bool on_the_air_ = false;  // started unattended, and no person has taken the screen over since
  bool retry_pending_ = false;
  RetrySchedule retry_schedule_;
  std::string retry_at_;  // the time of day of the next try, as the status line shows it
  std::string hall_;      // the hall whose server a searching screen takes; empty: any
  std::optional<ServerChoice> choice_;  // none while the typed address is no dotted address
  bool searching_ = false;
  std::unique_ptr<RosterList> roster_;
  platform::HotKeyAtom hotkey_atom_ = 0;
  std::unique_ptr<settings::ProfileFile> settings_;
  daylog::EventLog* log_ = nullptr;
  std::string last_answer_;           // what the last reply showed, as logged
  std::string status_;                // the status line's own text, without the standing notice
  std::string standing_notice_;       // shown after every status text, GBK
  bool settings_failure_told_ = false;  // a settings file that cannot be written is told once a run
  bool settings_failure_new_ = false;   // and in the status line of the connection that met it
};

// "HH:MM:SS" of a time of day; past midnight it starts again from 00:00:00.
std::string ClockText(std::chrono::milliseconds time_of_day);

}  // namespace client
