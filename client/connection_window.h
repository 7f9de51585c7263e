// The connection window: the screen operator types the server's address, picks a seat and
// connects. While connected it polls the server every 900 ms; the replies drive the score
// window. It is the program's main window: closing it ends the program.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "client_socket.h"
#include "hotkeys.h"
#include "profile_file.h"
#include "roster.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class ScoreWindow;

// A label that reports double clicks.
class DoubleClickLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> OnDoubleClick;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

enum class ConnectionState { kDisconnected, kConnecting, kConnected };

class ConnectionWindow : public QWidget {
  Q_OBJECT

 public:
  // `program_path` names the program file, beside which the settings file lives.
  explicit ConnectionWindow(const QString& program_path);
  ~ConnectionWindow() override;

  // The score window that replies and the hotkey act on. It may go before this window does.
  void SetScoreWindow(ScoreWindow* score_window);
  // The open settings file (null once the window has closed).
  settings::ProfileFile* SettingsFile() const { return settings_.get(); }
  const client::RosterList* Roster() const { return roster_.get(); }
  const std::string& SeatText() const { return seat_text_; }
  platform::HotKeyAtom HotKeyAtom() const { return hotkey_atom_; }
  ConnectionState State() const { return state_; }

  // What the operator types and picks.
  void EnterAddress(const QString& address);
  QString AddressText() const;
  // Selects the seat entry whose text is `seat`; false when there is none.
  bool SelectSeat(const QString& seat);
  QString StatusText() const;

  // The server the next connection goes to; the port is fixed but for tests.
  const std::string& ServerAddress() const { return socket_->Address(); }
  quint16 ServerPort() const { return socket_->Port(); }
  void SetServerPort(quint16 port) { socket_->SetPort(port); }

  // The connect button: connects while disconnected, leaves while connected.
  void ToggleConnection();
  // The client hotkey, by the atom it was registered with.
  void HotKeyPressed(platform::HotKeyAtom atom);
  void OpenColourDialog();

 signals:
  // The window has closed: the program ends.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void SetUp(const QString& program_path);
  void Connect();
  void Leave();
  void OnLookingUp();
  void OnConnecting();
  void OnConnected();
  void OnDisconnected();
  void OnAttemptFailed();
  void OnReceived();
  void OnSocketError(int& error_code);
  void SendPoll();
  void SaveAddressAndRelease();
  void LeaveAndUnregister();

  void ShowStatus(const QString& text);
  std::string TrimmedAddress() const;

  QLabel* address_caption_;
  QLineEdit* address_edit_;
  DoubleClickLabel* seat_caption_;
  QComboBox* seat_box_;
  QPushButton* connect_button_;
  QPushButton* close_button_;
  QStatusBar* status_bar_;
  client::ClientSocket* socket_;
  QTimer* poll_timer_;

  ConnectionState state_ = ConnectionState::kDisconnected;
  std::string seat_text_;
  std::unique_ptr<client::RosterList> roster_;
  platform::HotKeyAtom hotkey_atom_ = 0;
  std::unique_ptr<platform::HotKeyRegistrar> hotkeys_;
  std::unique_ptr<settings::ProfileFile> settings_;
  QPointer<ScoreWindow> score_window_;
};
