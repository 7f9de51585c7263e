// The server window: the list of connected screens, the result-text and result-file choices,
// the listener, the tray icon and the two global hotkeys that set what the screens show.
#pragma once

#include <QAbstractSocket>
#include <QWidget>

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "hotkeys.h"
#include "message_stream.h"
#include "poll_answer.h"
#include "result_table.h"
#include "seat_registry.h"

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTcpServer;
class QTcpSocket;

namespace server {
class TrayIcon;
}

// The application's handler of every failure that escapes an event handler: it does nothing,
// so the handler ends where it failed and the program goes on.
class TPubErrHandle {
 public:
  void AppException(QObject* sender, const std::exception* error);
};

class TFrmmain : public QWidget {
 public:
  TFrmmain();
  ~TFrmmain() override;

  // Runs a handler's body; whatever it throws goes to the error handler.
  template <class Body>
  void Guarded(Body&& body) {
    try {
      body();
    } catch (const std::exception& error) {
      if (error_handler_ != nullptr) error_handler_->AppException(this, &error);
    } catch (...) {
      if (error_handler_ != nullptr) error_handler_->AppException(this, nullptr);
    }
  }

  void FormCreate();
  void FormShow();
  void btnConnectClick();
  void BitBtn2Click();
  void N1Click();
  void FormClose();
  void FormDestroy();
  void HotKey(platform::HotKeyAtom atom);

  void ServerSClientConnect();
  void ServerSClientRead(server::SocketHandle handle);
  void ServerSClientDisconnect(server::SocketHandle handle);
  void ServerSClientError(server::SocketHandle handle, QAbstractSocket::SocketError error);
  void LonlinesDblClick();

  void RegisterSeat(std::string_view message, server::SocketHandle handle);
  void UnregisterSeat(std::string_view message, server::SocketHandle handle);
  void AnswerPoll(std::string_view poll, server::SocketHandle handle);
  void SendReply(std::string_view reply, server::SocketHandle handle);

  // State, for the window's own tests.
  bool Listening() const;
  const server::SeatRegistry& seats() const { return seats_; }
  const std::string& display_mode() const { return display_mode_; }
  const server::ResultTable& result_table() const { return result_table_; }
  platform::HotKeyAtom clear_atom() const { return clear_atom_; }
  platform::HotKeyAtom load_atom() const { return load_atom_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Connection {
    QTcpSocket* socket = nullptr;
    wire::ServerMessageSplitter splitter;
  };

  void CreateControls();
  server::ResultTextChoice TextChoice() const;
  void EmptyResultTable();
  void ShowSeatLines();
  void SendTo(server::SocketHandle handle, std::string_view bytes);
  // Closes a connection from this side: no disconnect handling follows, but the seats it
  // registered leave the list (its descriptor may soon name another connection).
  void CloseConnection(server::SocketHandle handle);
  void CloseAllConnections();
  void RestoreFromTray();

  // Controls, in the order in which the window creates them.
  QStatusBar* statusb = nullptr;
  QFrame* Panel1 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QLabel* Panel2 = nullptr;
  QListWidget* Lonlines = nullptr;
  QFrame* Panel3 = nullptr;
  QPushButton* btnConnect = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QRadioButton* RadioButton1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;
  QRadioButton* RadioButton3 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QRadioButton* RadioButton4 = nullptr;
  QRadioButton* RadioButton5 = nullptr;
  QTcpServer* ServerS = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* N1 = nullptr;
  std::unique_ptr<server::TrayIcon> Tray;

  server::SeatRegistry seats_;
  platform::HotKeyAtom clear_atom_ = 0;
  platform::HotKeyAtom load_atom_ = 0;
  std::string display_mode_;
  TPubErrHandle* error_handler_ = nullptr;

  quint16 port_ = 0;
  bool shown_once_ = false;
  server::ResultTable result_table_;
  std::map<server::SocketHandle, Connection> connections_;
  std::unique_ptr<platform::HotKeyRegistrar> hotkeys_;
};
