// The server window on Windows: the list of connected screens, the name and result-file choices,
// the listener, the tray icon and the two global hotkeys, with the Win32 controls. It hands its
// events to the server session and carries out what the session asks.
#pragma once

#include <windows.h>
#include <winsock2.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "day_log_file.h"
#include "server/announcer.h"
#include "async_sockets.h"
#include "server/windows/control_room_window.h"
#include "server/windows/tray_icon.h"
#include "server/platform_hot_keys.h"
#include "server_session.h"
#include "server/web/web_session_link.h"
#include "server/web/web_side.h"

namespace win {

class ServerWindow : private server::ServerView,
                     private server::ServerSockets,
                     private server::ConnectionFacts {
 public:
  // `version` opens the day's record; `web_port`: where the web side serves the screens to
  // browsers, nullopt leaves it off.
  explicit ServerWindow(const std::string& version = {}, std::optional<std::uint16_t> web_port = std::nullopt);
  ~ServerWindow();
  ServerWindow(const ServerWindow&) = delete;
  ServerWindow& operator=(const ServerWindow&) = delete;

  // Shows the window, centred on the desktop, and starts listening, as the program does once at
  // its start.
  void Show(int show_command);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);

  // The screen's DPI and the window font's own height, before anything is placed.
  void MeasureFont();
  int Scaled(int pixels) const;
  void CreateControls();
  void OnCommand(int control, int notification);
  void OnTrayEvent(LPARAM mouse_message);
  void Close();
  void RestoreFromTray();
  void ShowControlRoom();

  // ServerView
  void SetCaptions(const server::ServerCaptions& captions) override;
  void SelectChoices(server::ResultTextChoice text, server::ResultFileChoice file) override;
  void SetListenCaption(const std::string& text) override;
  void ShowStatus(const std::string& text) override;
  void ShowListening(bool listening) override;
  void ShowSeatLines(const std::vector<std::string>& lines) override;
  void ShowResultTable(const std::string& text) override;
  bool Confirm(const std::string& question) override;
  // ServerSockets
  bool Listen(std::uint16_t port, int backlog) override;
  void StopListening() override;
  void Send(server::ConnectionId id, std::string_view bytes) override;
  void Drop(server::ConnectionId id) override;
  std::string PeerAddress(server::ConnectionId id) const override;
  std::vector<std::string> LocalAddresses() const override;
  // ConnectionFacts (its PeerAddress is the sockets' one above)
  std::optional<std::chrono::microseconds> RoundTrip(server::ConnectionId id) const override;
  std::size_t BytesWaiting(server::ConnectionId id) const override;

  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  int dpi_ = 96;
  int item_height_ = 12;
  int status_height_ = 19;
  HWND status_bar_ = nullptr;
  HWND result_table_view_ = nullptr;
  HWND screens_title_ = nullptr;
  HWND screens_list_ = nullptr;
  HWND listen_button_ = nullptr;
  HWND close_button_ = nullptr;
  HWND control_room_button_ = nullptr;
  HWND text_choice_group_ = nullptr;
  HWND unit_name_radio_ = nullptr;
  HWND short_name_radio_ = nullptr;
  HWND score_only_radio_ = nullptr;
  HWND file_choice_group_ = nullptr;
  HWND first_file_radio_ = nullptr;
  HWND second_file_radio_ = nullptr;
  HMENU tray_menu_ = nullptr;
  std::unique_ptr<TrayIcon> tray_;
  std::unique_ptr<AsyncSockets> sockets_;

  server::PlatformHotKeys hotkeys_;  // the session unregisters them at its end: goes before it
  std::string control_room_title_;
  server::ServerSettingsFile settings_file_;  // the session keeps its choices here: goes first
  daylog::DayLogFile log_file_;  // scoreboard-server.log beside the program
  server::EventLogWriter session_log_{log_file_};
  server::ServerSession session_;
  std::unique_ptr<server::ServerAnnouncer> announcer_;  // follows the session's listener
  std::unique_ptr<web::WebSide> web_;
  std::unique_ptr<web::WebSessionLink> web_link_;  // shows the web side the session's screens
  std::unique_ptr<ControlRoomWindow> control_room_;  // reads the session: goes first
};

}  // namespace win
