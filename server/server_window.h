// The server window: the list of connected screens, the name and result-file choices, the
// listener, the tray icon and the two global hotkeys. It maps sockets to connection ids, feeds
// their events to the server core and carries out what the core returns.
#pragma once

#include <QAbstractSocket>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "hotkeys.h"
#include "listener.h"
#include "on_air.h"
#include "server_core.h"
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
class QTcpSocket;

namespace server {

class PreviewWindow;
class TrayIcon;

class ServerWindow : public QWidget {
 public:
  // `web_port`: where the web side serves the screens to browsers; nullopt leaves it off.
  explicit ServerWindow(std::optional<std::uint16_t> web_port = std::nullopt);
  ~ServerWindow() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void SetTexts();
  void RegisterHotKeys();
  void ToggleListening();
  void StartListening();
  void StopListening();
  void OnHotKey(platform::HotKeyAtom atom);
  void OnTextChoiceChanged();
  void RestoreFromTray();

  void TakeConnection(int fd);
  void ReadFrom(ConnectionId id);
  void OnPeerClosed(ConnectionId id);
  void OnConnectionError(ConnectionId id, QAbstractSocket::SocketError error);
  void CheckSilence();

  void Apply(const Effects& effects);
  void SendTo(ConnectionId id, std::string_view bytes);
  // Drops the socket without any further event from it.
  void DropSocket(ConnectionId id);
  void ShowSeatLines();
  ResultTextChoice TextChoice() const;
  std::optional<std::string> ReadChosenResultFile() const;
  std::string ChosenResultFilePath() const;
  void ShowPreview();

  QStatusBar* status_bar_ = nullptr;
  QFrame* body_panel_ = nullptr;
  QPlainTextEdit* result_table_view_ = nullptr;
  QLabel* screens_title_ = nullptr;
  QListWidget* screens_list_ = nullptr;
  QFrame* controls_panel_ = nullptr;
  QPushButton* listen_button_ = nullptr;
  QPushButton* close_button_ = nullptr;
  QPushButton* preview_button_ = nullptr;
  QGroupBox* text_choice_group_ = nullptr;
  QRadioButton* unit_name_radio_ = nullptr;
  QRadioButton* short_name_radio_ = nullptr;
  QRadioButton* score_only_radio_ = nullptr;
  QGroupBox* file_choice_group_ = nullptr;
  QRadioButton* first_file_radio_ = nullptr;
  QRadioButton* second_file_radio_ = nullptr;
  std::unique_ptr<Listener> listener_;
  QMenu* tray_menu_ = nullptr;
  QAction* preview_action_ = nullptr;
  PreviewWindow* preview_ = nullptr;  // made when first opened
  std::unique_ptr<TrayIcon> tray_;

  ServerCore core_;
  OnAirLog on_air_;  // what every screen was last sent, for the preview and the web side
  std::unique_ptr<web::WebSide> web_;
  std::map<ConnectionId, QTcpSocket*> sockets_;
  QTimer silence_timer_;
  quint16 port_ = 0;
  bool shown_once_ = false;
  std::unique_ptr<platform::HotKeyRegistrar> hotkeys_;
  platform::HotKeyAtom splash_atom_ = 0;
  platform::HotKeyAtom results_atom_ = 0;
};

}  // namespace server
