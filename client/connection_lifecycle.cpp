// The connection's state machine over the front end's window, socket and timers.
#include "connection_lifecycle.h"

#include <cctype>
#include <cstdio>

#include "address_check.h"
#include "blank_trim.h"
#include "client_read.h"
#include "discovery_datagram.h"
#include "gbk_utf8.h"
#include "message_stream.h"
#include "settings_path.h"
#include "stored_text.h"
#include "wire_format.h"

namespace client {

using namespace client_texts;

std::string ClockText(std::chrono::milliseconds time_of_day) {
  constexpr long long kDay = 24LL * 60 * 60;
  const long long seconds = (time_of_day.count() / 1000) % kDay;
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

bool IsSearchAddress(std::string_view typed) {
  const std::string_view address = strings::TrimBlanks(typed);
  const std::string_view search(kSearchAddress);
  if (address.size() != search.size()) return false;
  for (std::size_t i = 0; i < address.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(address[i])) != search[i]) return false;
  return true;
}

ConnectionLifecycle::ConnectionLifecycle(ConnectionFrontEnd& front_end, std::uint32_t retry_seed)
    : front_end_(front_end), retry_schedule_(retry_seed) {}

void ConnectionLifecycle::Start(const std::string& program_path, platform::HotKeyAtom hotkey_atom) {
  hotkey_atom_ = hotkey_atom;
  const std::string title = Plain(kCreate_WindowTitle);
  front_end_.SetWindowTitle(title);
  front_end_.SetCaptions({Plain(kCreate_AddressCaption), Plain(kCreate_SeatCaption),
                          Plain(kCreate_ConnectCaption), Plain(kCreate_CloseCaption)});
  front_end_.SetApplicationTitle(title);

  server_port_ = static_cast<std::uint16_t>(std::stoi(Plain(kCreate_Port)));

  seats_.clear();
  for (const char* seat : {kCreate_Seat1, kCreate_Seat2, kCreate_Seat3, kCreate_Seat4, kCreate_Seat5})
    seats_.push_back(Plain(seat));
  front_end_.SetSeatEntries(seats_);

  roster_ = std::make_unique<RosterList>();
  settings_ = std::make_unique<settings::ProfileFile>(
      ReplaceExtension(program_path, Plain(kCreate_SettingsExtension)));

  try {
    front_end_.SetAddressText(
        settings_->ReadString(Plain(kCreate_AddressSection), Plain(kCreate_AddressKey), ""));
    const std::string address = TrimmedAddress();
    if (!address.empty()) server_address_ = address;
    ReadStartSettings();
  } catch (...) {
    // The window starts with whatever was read.
  }
}

// A screen set up to start by itself: its seat, and whether it connects at start. A seat that is
// no entry of the seat box leaves the first one chosen.
void ConnectionLifecycle::ReadStartSettings() {
  const std::string section = Plain(kCreate_StartSection);
  const std::string seat = settings_->ReadString(section, Plain(kCreate_SeatKey), "");
  if (!seat.empty()) SelectSeat(seat);
  connects_at_start_ =
      strings::TrimBlanks(settings_->ReadString(section, Plain(kCreate_ConnectAtStartKey), "")) == "1";
  // A screen that searches for its server is one nobody attends.
  if (IsSearchAddress(TrimmedAddress())) connects_at_start_ = true;
  hall_ = settings_->ReadString(section, Plain(kCreate_HallKey), "");
}

bool ConnectionLifecycle::SelectSeat(const std::string& seat) {
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    if (seats_[i] != seat) continue;
    front_end_.SelectSeatEntry(static_cast<int>(i));
    return true;
  }
  return false;
}

std::string ConnectionLifecycle::TrimmedAddress() const {
  return std::string(strings::TrimBlanks(front_end_.TypedAddress()));
}

void ConnectionLifecycle::ButtonClicked() {
  switch (state_) {
    case ConnectionState::kDisconnected:
      // A click while an unattended screen waits tries at once.
      retry_pending_ = false;
      front_end_.StopRetryTimer();
      Connect();
      return;
    case ConnectionState::kConnecting:
      // A click while an attempt is pending changes nothing: one connection at a time.
      return;
    case ConnectionState::kConnected:
      Leave();
      return;
  }
}

void ConnectionLifecycle::Connect() {
  const int index = front_end_.SelectedSeatEntry();
  if (index < 0 || index > 4 || static_cast<std::size_t>(index) >= seats_.size()) return;
  const std::string address = TrimmedAddress();
  if (address.empty()) {
    ShowStatus(Plain(kConnect_EmptyAddressStatus));
    front_end_.FocusAddress();
    return;
  }
  seat_text_ = seats_[static_cast<std::size_t>(index)];
  if (IsSearchAddress(address)) {
    ConnectFound();
    return;
  }
  // Not an address at all: trying again would never help, so an unattended screen stops here too.
  const std::optional<std::uint32_t> dotted = ParseDottedIPv4(address);
  if (!dotted) {
    StopRetrying();
    Log("服务器地址“" + platform::GbkToUtf8(address) + "”不是数字 IPv4 地址（例如 192.168.1.10），不再尝试连线");
    ShowStatus(Plain(kConnect_BadAddressStatus));
    return;
  }
  server_address_ = address;
  // Announcements of the typed server tell a waiting screen when it has started anew.
  if (!choice_ || choice_->Searching() || !choice_->Chosen() || choice_->Chosen()->address != *dotted)
    choice_ = ServerChoice::Fixed(*dotted);
  choice_->Trying();
  state_ = ConnectionState::kConnecting;
  Log("以座号 " + platform::GbkToUtf8(seat_text_) + " 连线服务器 " + Endpoint());
  front_end_.OpenConnection(server_address_, server_port_);
}

// The server found, in the start last heard; while none is found the screen searches.
void ConnectionLifecycle::ConnectFound() {
  if (!choice_ || !choice_->Searching()) choice_ = ServerChoice::Search(hall_);
  const std::optional<HeardServer>& chosen = choice_->Chosen();
  if (!chosen) {
    StartSearching();
    return;
  }
  searching_ = false;
  choice_->Trying();
  server_address_ = DottedIPv4(chosen->address);
  state_ = ConnectionState::kConnecting;
  front_end_.OpenConnection(server_address_, chosen->tcp_port);
}

// Servers announce themselves every second anyway; asking makes them answer at once.
void ConnectionLifecycle::StartSearching() {
  searching_ = true;
  ShowStatus(Plain(kSearch_Status));
  front_end_.AskForServers();
  front_end_.StartRetryTimer(kSearchPatience);
}

void ConnectionLifecycle::ConnectUnattended() {
  unattended_ = true;
  if (!on_the_air_) {
    on_the_air_ = true;
    Log("无人值守：比分窗口一直显示，没有服务器的回答时显示启动画面");
    front_end_.HideConnectionWindow();
    if (state_ != ConnectionState::kConnected) ShowSplashWithoutCaptions();
  }
  if (state_ == ConnectionState::kDisconnected) Connect();
}

// The hall sees the splash, never the desktop, while the screen has nothing from a server to show.
void ConnectionLifecycle::ShowSplashWithoutCaptions() {
  screen::ScoreView* view = front_end_.ScoreScreen();
  if (view == nullptr) return;
  screen::ScreenState next = view->Shown();
  next.ClearCaptions();
  next.SetBackgroundVisible(screen::Background::kSplash, true);
  next.SetWindowVisible(true);
  view->Show(next);
}

// A person at the screen: the connection window comes up, and whatever the screen does next is
// theirs to decide, as on a screen started by hand.
void ConnectionLifecycle::HandToAPerson() {
  if (!on_the_air_) return;
  on_the_air_ = false;
  front_end_.ShowConnectionWindow();
}

// Leaving is the operator's decision: an unattended screen stops trying too.
void ConnectionLifecycle::Leave() {
  HandToAPerson();
  StopRetrying();
  Log("离开服务器 " + Endpoint());
  front_end_.Send(wire::BuildLeave(seat_text_));
  front_end_.CloseConnection();
}

void ConnectionLifecycle::HotKeyPressed(platform::HotKeyAtom atom) {
  if (atom != hotkey_atom_) return;
  Log("按下比分屏热键：隐藏比分窗口并离开服务器");
  HandToAPerson();
  front_end_.HideScoreWindow();
  if (state_ == ConnectionState::kConnected) {
    Leave();
  } else if (unattended_ || searching_) {
    // An unattended screen that waits, or is trying, stays away as a connected one would.
    const bool trying = state_ == ConnectionState::kConnecting;
    StopRetrying();
    if (trying) front_end_.CloseConnection();
    state_ = ConnectionState::kDisconnected;
    ShowStatus(seat_text_ + Plain(kDisconnected_Status));
  }
}

void ConnectionLifecycle::PollTimerFired() {
  if (state_ == ConnectionState::kConnected) front_end_.Send(wire::BuildPoll(seat_text_));
}

void ConnectionLifecycle::RetryTimerFired() {
  if (searching_) {
    // The screen goes on listening: a server started later is still taken.
    ShowStatus(Plain(kSearch_NoServerStatus));
    return;
  }
  retry_pending_ = false;
  Connect();
}

void ConnectionLifecycle::LookingUp() {
  ShowStatus(Plain(kLookingUp_Status));
}

void ConnectionLifecycle::Connecting() {
  ShowStatus(Plain(kConnecting_Status));
}

void ConnectionLifecycle::Connected() {
  state_ = ConnectionState::kConnected;
  front_end_.SetWindowTitle(Plain(kConnected_TitlePrefix) + seat_text_ + Plain(kConnected_TitleSuffix));
  front_end_.Send(wire::BuildRegister(seat_text_));
  Log("已连上服务器 " + Endpoint() + "，并以座号 " + platform::GbkToUtf8(seat_text_) + " 注册");
  last_answer_.clear();
  front_end_.SetConnectCaption(Plain(kConnected_DisconnectCaption));
  // A settings file that cannot be written is reported; the connection goes on regardless.
  WriteAddress(kConnected_AddressSection, kConnected_AddressKey);
  ShowConnectedStatus();
}

// A screen that found its server says which one, and whether others answered too; a settings file
// that could not be written is told once.
void ConnectionLifecycle::ShowConnectedStatus() {
  std::string text = seat_text_ + Plain(kConnected_Status);
  if (choice_ && choice_->Searching() && choice_->Chosen()) {
    const HeardServer& chosen = *choice_->Chosen();
    text = seat_text_ + Plain(kFound_ConnectedPrefix) + server_address_;
    if (!chosen.hall.empty()) text += Plain(kFound_HallPrefix) + chosen.hall + Plain(kFound_HallSuffix);
    if (choice_->OthersAnswered()) text += Plain(kFound_OthersAnswered);
    text += Plain(kFound_FullStop);
  }
  if (settings_failure_new_) text += Plain(kConnected_SettingsUnwritableStatus);
  settings_failure_new_ = false;
  ShowStatus(text);
}

void ConnectionLifecycle::Disconnected() {
  state_ = ConnectionState::kDisconnected;
  Log("与服务器 " + Endpoint() + " 的连线已中断");
  const std::string title = Plain(kDisconnected_WindowTitle);
  front_end_.SetWindowTitle(title);
  front_end_.SetApplicationTitle(title);
  if (roster_) roster_->Clear();
  front_end_.SetConnectCaption(Plain(kDisconnected_ConnectCaption));
  if (on_the_air_)
    ShowSplashWithoutCaptions();
  else
    front_end_.ClearScoreWindow();
  ShowStatus(seat_text_ + Plain(kDisconnected_Status));
  ScheduleRetry();
}

void ConnectionLifecycle::AttemptFailed() {
  state_ = ConnectionState::kDisconnected;
  Log("未能连上服务器 " + Endpoint());
  ScheduleRetry();
}

void ConnectionLifecycle::ScheduleRetry() {
  if (!unattended_) return;
  const std::chrono::milliseconds wait = retry_schedule_.NextWait();
  retry_at_ = ClockText(front_end_.TimeOfDay() + wait);
  retry_pending_ = true;
  Log("将于 " + retry_at_ + " 再次连线服务器");
  front_end_.StartRetryTimer(wait);
  ShowRetryStatus();
}

void ConnectionLifecycle::ShowRetryStatus() {
  ShowStatus(seat_text_ + Plain(kRetry_StatusPrefix) + retry_at_ + Plain(kRetry_StatusSuffix));
}

void ConnectionLifecycle::StopRetrying() {
  unattended_ = false;
  searching_ = false;
  retry_pending_ = false;
  front_end_.StopRetryTimer();
}

void ConnectionLifecycle::Received(std::string_view bytes) {
  // The server answers: the next loss starts the waits again from the shortest.
  if (!bytes.empty()) retry_schedule_.Reset();
  LogAnswers(bytes);
  ClientRead(bytes, roster_.get(), front_end_.ScoreScreen());
}

void ConnectionLifecycle::SocketError(int& error_code) {
  if (error_code == 0) return;
  Log("通信错误 " + std::to_string(error_code) + "（服务器 " + Endpoint() + "）");
  ShowStatus(Plain(kSocketError_Status));
  error_code = 0;
  // The error may come after the next try was planned: the status line keeps saying when.
  if (retry_pending_) ShowRetryStatus();
}

void ConnectionLifecycle::DatagramReceived(std::string_view bytes, std::uint32_t sender) {
  if (!choice_) return;
  const std::optional<discovery::Announcement> announcement = discovery::ParseAnnouncement(bytes);
  if (!announcement) return;
  const bool others_answered = choice_->OthersAnswered();
  const Heard heard = choice_->Hear(sender, *announcement, state_ != ConnectionState::kDisconnected);
  if (state_ == ConnectionState::kConnected && choice_->OthersAnswered() != others_answered)
    ShowConnectedStatus();
  if (heard != Heard::kOwnAnew) return;
  if (choice_->Searching())
    std::fprintf(stderr, "scoreboard-client: 找到服务器 %s，端口 %u，场馆“%s”%s\n", DottedIPv4(sender).c_str(),
                 static_cast<unsigned>(announcement->tcp_port), platform::GbkToUtf8(announcement->hall).c_str(),
                 choice_->OthersAnswered() ? "；其他服务器也应答了" : "");
  if (searching_) {
    front_end_.StopRetryTimer();
    ConnectFound();
  } else if (retry_pending_ && state_ == ConnectionState::kDisconnected) {
    retry_pending_ = false;
    front_end_.StopRetryTimer();
    Connect();
  }
}

void ConnectionLifecycle::WriteAddress(const char* stored_section, const char* stored_key) {
  if (!settings_) return;
  try {
    settings_->WriteString(Plain(stored_section), Plain(stored_key), TrimmedAddress());
  } catch (const std::exception& error) {
    // Told once a run, in the log and the status line, never in a box: an unattended screen's
    // box would sit behind the score window where nobody sees it.
    if (settings_failure_told_) return;
    settings_failure_told_ = true;
    settings_failure_new_ = true;
    Log("设置文件无法写入，服务器地址不会保存：" + std::string(error.what()));
  }
}

void ConnectionLifecycle::ShowStatus(const std::string& text) {
  status_ = text;
  front_end_.ShowStatus(StatusLine());
  Log("状态：" + platform::GbkToUtf8(text));
}

void ConnectionLifecycle::TellPictureProblems(const screen::PictureReport& report) {
  for (const std::string& line : report.LogLines()) Log(line);
  standing_notice_ = platform::Utf8ToGbk(report.Notice());
  front_end_.ShowStatus(StatusLine());
}

std::string ConnectionLifecycle::StatusLine() const {
  if (standing_notice_.empty()) return status_;
  if (status_.empty()) return standing_notice_;
  return status_ + "  " + standing_notice_;
}

void ConnectionLifecycle::Log(const std::string& utf8) {
  if (log_) log_->Record(utf8);
}

std::string ConnectionLifecycle::Endpoint() const {
  return platform::GbkToUtf8(server_address_) + ":" + std::to_string(server_port_);
}

// Each reply whose showing differs from the one before: the screen changed. Polls that bring the
// same answer again are not logged one by one.
void ConnectionLifecycle::LogAnswers(std::string_view bytes) {
  if (!log_ || bytes.empty()) return;
  for (const std::string& message : wire::SplitClientRead(bytes)) {
    if (!wire::HasSignature(message, wire::kReplySignature) || message.size() < wire::kReplyHeaderLength) continue;
    std::string answer;
    switch (message[17]) {
      case 10:
        answer = "启动画面";
        break;
      case 11:
        answer = "空白（本座号没有成绩）";
        break;
      case 15:
        answer = "成绩“" + platform::GbkToUtf8(std::string_view(message).substr(wire::kReplyHeaderLength)) + "”";
        break;
      default:
        continue;
    }
    if (answer == last_answer_) continue;
    last_answer_ = answer;
    Log("服务器的回答改变了比分屏：" + answer);
  }
}

void ConnectionLifecycle::Close() {
  on_the_air_ = false;  // the program ends: nothing is shown any more
  StopRetrying();
  roster_.reset();
  // The window closes and the program ends even when the address cannot be written.
  WriteAddress(kClose_AddressSection, kClose_AddressKey);
  settings_.reset();
}

void ConnectionLifecycle::End() {
  on_the_air_ = false;
  StopRetrying();
  if (state_ != ConnectionState::kConnected) return;
  front_end_.Send(wire::BuildLeave(seat_text_));
  front_end_.CloseConnection();
}

}  // namespace client
