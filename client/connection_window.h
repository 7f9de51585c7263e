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

#include "client/client_socket.h"
#include "connection_lifecycle.h"
#include "platform/hotkeys.h"
#include "udp_port.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;

namespace client {

class ScoreWindow;

// A label that reports double clicks.
class DoubleClickLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> OnDoubleClick;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class ConnectionWindow : public QWidget, private client::ConnectionFrontEnd {
  Q_OBJECT

 public:
  // `program_path` names the program file, beside which the settings file lives.
  explicit ConnectionWindow(const QString& program_path);
  ~ConnectionWindow() override;

  // The score window that replies and the hotkey act on. It may go before this window does.
  void SetScoreWindow(ScoreWindow* score_window);
  // The open settings file (null once the window has closed).
  settings::ProfileFile* SettingsFile() const { return lifecycle_.SettingsFile(); }
  const client::RosterList* Roster() const { return lifecycle_.Roster(); }
  const std::string& SeatText() const { return lifecycle_.SeatText(); }
  platform::HotKeyAtom HotKeyAtom() const { return lifecycle_.HotKeyAtom(); }
  ConnectionState State() const { return lifecycle_.State(); }

  // What the operator types and picks.
  void EnterAddress(const QString& address);
  QString AddressText() const;
  // Selects the seat entry whose text is `seat`; false when there is none.
  bool SelectSeat(const QString& seat);
  QString StatusText() const;

  // The server the next connection goes to; the port is fixed but for tests.
  const std::string& ServerAddress() const { return lifecycle_.ServerAddress(); }
  quint16 ServerPort() const { return lifecycle_.ServerPort(); }
  void SetServerPort(quint16 port) { lifecycle_.SetServerPort(port); }

  // The connect button: connects while disconnected, leaves while connected.
  void ToggleConnection();
  // Connects as an unattended screen (see client::ConnectionLifecycle).
  void ConnectUnattended();
  // Picture files that could not be used: logged, and kept in the status line.
  void TellPictureProblems(const screen::PictureReport& report) { lifecycle_.TellPictureProblems(report); }
  // The log of the day, which outlives this window.
  void SetEventLog(daylog::EventLog* log) { lifecycle_.SetEventLog(log); }
  // The settings file asks for an unattended connection at start.
  bool ConnectsAtStart() const { return lifecycle_.ConnectsAtStart(); }
  // True while the screen waits to try its server again.
  bool RetryPending() const { return lifecycle_.RetryPending(); }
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
  void LeaveAndUnregister();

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

  QLabel* address_caption_;
  QLineEdit* address_edit_;
  DoubleClickLabel* seat_caption_;
  QComboBox* seat_box_;
  QPushButton* connect_button_;
  QPushButton* close_button_;
  QStatusBar* status_bar_;
  client::ClientSocket* socket_;
  QTimer* poll_timer_;
  QTimer* retry_timer_;
  // Servers announce themselves to the discovery port, and answer a question where it came from.
  std::unique_ptr<platform::UdpPort> announcement_port_;
  std::unique_ptr<platform::UdpPort> question_port_;

  client::ConnectionLifecycle lifecycle_{*this};
  std::unique_ptr<platform::HotKeyRegistrar> hotkeys_;
  QPointer<ScoreWindow> score_window_;
};

}  // namespace client
