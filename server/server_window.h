// The server window on Linux: the list of connected screens, the name and result-file choices,
// the listener, the tray icon and the two global hotkeys, with Qt widgets. It hands its events to
// the server session and carries out what the session asks.
#pragma once

#include <QAbstractSocket>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "day_log_file.h"
#include "server/announcer.h"
#include "listener.h"
#include "server/platform_hot_keys.h"
#include "server_session.h"
#include "tcp_connections.h"
#include "server/web/web_session_link.h"
#include "server/web/web_side.h"

class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace server {

class ControlRoomWindow;
class TrayIcon;

class ServerWindow : public QWidget,
                     private ServerView,
                     private ServerSockets,
                     private ConnectionFacts {
 public:
  // `version` opens the day's record; `web_port`: where the web side serves the screens to
  // browsers, nullopt leaves it off.
  explicit ServerWindow(const std::string& version = {}, std::optional<std::uint16_t> web_port = std::nullopt);
  ~ServerWindow() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void RestoreFromTray();
  void ShowControlRoom();

  // ServerView
  void SetCaptions(const ServerCaptions& captions) override;
  void SelectChoices(ResultTextChoice text, ResultFileChoice file) override;
  void SetListenCaption(const std::string& text) override;
  void ShowStatus(const std::string& text) override;
  void ShowListening(bool listening) override;
  void ShowSeatLines(const std::vector<std::string>& lines) override;
  void ShowResultTable(const std::string& text) override;
  bool Confirm(const std::string& question) override;
  // ServerSockets
  bool Listen(std::uint16_t port, int backlog) override;
  void StopListening() override;
  void Send(ConnectionId id, std::string_view bytes) override;
  void Drop(ConnectionId id) override;
  std::string PeerAddress(ConnectionId id) const override;
  std::vector<std::string> LocalAddresses() const override;
  // ConnectionFacts (its PeerAddress is the sockets' one above)
  std::optional<std::chrono::microseconds> RoundTrip(ConnectionId id) const override;
  std::size_t BytesWaiting(ConnectionId id) const override;

  QStatusBar* status_bar_ = nullptr;
  QFrame* body_panel_ = nullptr;
  QPlainTextEdit* result_table_view_ = nullptr;
  QLabel* screens_title_ = nullptr;
  QListWidget* screens_list_ = nullptr;
  QFrame* controls_panel_ = nullptr;
  QPushButton* listen_button_ = nullptr;
  QPushButton* close_button_ = nullptr;
  QPushButton* control_room_button_ = nullptr;
  QGroupBox* text_choice_group_ = nullptr;
  QRadioButton* unit_name_radio_ = nullptr;
  QRadioButton* short_name_radio_ = nullptr;
  QRadioButton* score_only_radio_ = nullptr;
  QGroupBox* file_choice_group_ = nullptr;
  QRadioButton* first_file_radio_ = nullptr;
  QRadioButton* second_file_radio_ = nullptr;
  std::unique_ptr<Listener> listener_;
  QMenu* tray_menu_ = nullptr;
  QAction* control_room_action_ = nullptr;
  ControlRoomWindow* control_room_ = nullptr;  // made when first opened
  std::unique_ptr<TrayIcon> tray_;

  PlatformHotKeys hotkeys_;  // the session unregisters them at its end: goes before it
  std::unique_ptr<TcpConnections> connections_;
  QTimer silence_timer_;
  bool shown_once_ = false;
  QString control_room_title_;
  ServerSettingsFile settings_file_;  // the session keeps its choices here: goes first
  daylog::DayLogFile log_file_;  // scoreboard-server.log beside the program
  EventLogWriter session_log_{log_file_};
  ServerSession session_;
  std::unique_ptr<ServerAnnouncer> announcer_;  // follows the session's listener
  std::unique_ptr<web::WebSide> web_;
  std::unique_ptr<web::WebSessionLink> web_link_;  // shows the web side the session's screens
  QTimer announce_timer_;
};

}  // namespace server
