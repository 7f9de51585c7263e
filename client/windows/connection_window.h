// The connection window on Windows: the screen operator types the server's address, picks a seat
// and connects; the Win32 controls, the socket, the timers and the hotkey over the connection
// lifecycle that the Linux window shares. It is the program's main window: closing it ends the
// program.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "client/windows/client_socket.h"
#include "connection_lifecycle.h"
#include "platform/hotkeys.h"
#include "udp_port.h"

namespace win {

class ScoreWindow;

class ConnectionWindow final : private client::ConnectionFrontEnd {
 public:
  // `program_path` names the program file (system encoding), beside which the settings file lives.
  ConnectionWindow(HINSTANCE instance, const std::string& program_path);
  ~ConnectionWindow() override;
  ConnectionWindow(const ConnectionWindow&) = delete;
  ConnectionWindow& operator=(const ConnectionWindow&) = delete;

  HWND Handle() const { return window_; }
  // The score window that replies and the hotkey act on; null once it is gone.
  void SetScoreWindow(ScoreWindow* score_window) { score_window_ = score_window; }
  // The open settings file (null once the window has closed).
  settings::ProfileFile* SettingsFile() const { return lifecycle_.SettingsFile(); }
  bool ConnectsAtStart() const { return lifecycle_.ConnectsAtStart(); }

  // Selects the seat entry whose text is `seat` (GBK); false when there is none.
  bool SelectSeat(const std::string& seat) { return lifecycle_.SelectSeat(seat); }
  void EnterAddress(const std::string& gbk);
  // Connects as an unattended screen (see client::ConnectionLifecycle).
  void ConnectUnattended();
  // The log of the day, which outlives this window.
  void SetEventLog(daylog::EventLog* log) { lifecycle_.SetEventLog(log); }
  // Picture files that could not be used: logged, and kept in the status line.
  void TellPictureProblems(const screen::PictureReport& report) { lifecycle_.TellPictureProblems(report); }

  // Shows the window, centred on the desktop.
  void Show(int show_command);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void CreateControls(HINSTANCE instance);
  void OnCommand(int control, int notification);
  void OpenColourDialog();
  void Close();

  // client::ConnectionFrontEnd
  void SetWindowTitle(const std::string& text) override;
  void SetApplicationTitle(const std::string& text) override;
  void SetCaptions(const client::ConnectionCaptions& captions) override;
  void SetConnectCaption(const std::string& text) override;
  void SetSeatEntries(const std::vector<std::string>& seats) override;
  void SelectSeatEntry(int index) override;
  int SelectedSeatEntry() const override;
  std::string TypedAddress() const override;
  void SetAddressText(const std::string& text) override;
  void FocusAddress() override;
  void ShowStatus(const std::string& text) override;
  void OpenConnection(const std::string& address, std::uint16_t port) override;
  void CloseConnection() override;
  void Send(const std::string& bytes) override;
  void AskForServers() override;
  void StartRetryTimer(std::chrono::milliseconds wait) override;
  void StopRetryTimer() override;
  std::chrono::milliseconds TimeOfDay() const override;
  void ShowConnectionWindow() override;
  void HideConnectionWindow() override;
  screen::ScoreView* ScoreScreen() override;
  void HideScoreWindow() override;
  void ClearScoreWindow() override;

  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  HWND address_caption_ = nullptr;
  HWND address_edit_ = nullptr;
  HWND seat_caption_ = nullptr;
  HWND seat_box_ = nullptr;
  HWND connect_button_ = nullptr;
  HWND close_button_ = nullptr;
  HWND status_bar_ = nullptr;
  std::unique_ptr<ClientSocket> socket_;
  std::unique_ptr<platform::HotKeyRegistrar> hotkeys_;
  // Servers announce themselves to the discovery port, and answer a question where it came from.
  std::unique_ptr<platform::UdpPort> announcement_port_;
  std::unique_ptr<platform::UdpPort> question_port_;
  ScoreWindow* score_window_ = nullptr;
  bool closed_ = false;
  client::ConnectionLifecycle lifecycle_{*this};
};

}  // namespace win
