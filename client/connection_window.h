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
class TForm2;

// A label that reports double clicks.
class TDblClickLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> OnDblClick;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // `program_path` names the program file, beside which the settings file lives.
  explicit TForm1(const QString& program_path);
  ~TForm1() override;

  // The score window that replies and the hotkey act on. It may go before this window does.
  void SetScoreWindow(TForm2* score_window);
  // The open settings file (null once the window has closed).
  platform::ProfileFile* SettingsFile() const { return settings_.get(); }
  const client::RosterList* Roster() const { return roster_.get(); }
  const std::string& SeatText() const { return seat_text_; }
  platform::HotKeyAtom HotKeyAtom() const { return hotkey_atom_; }

  // Selects the seat entry whose text is `seat`; false when there is none.
  bool SelectSeat(const QString& seat);

  QLabel* Label1;
  QLineEdit* Edit1;
  TDblClickLabel* Label3;
  QComboBox* ComboBox1;
  QPushButton* btnConnect;
  QPushButton* BitBtn2;
  QStatusBar* StatusB;
  client::ClientSocket* ClientS;
  QTimer* Timer1;

  void btnConnectClick();
  void BitBtn2Click();
  void HotKey(platform::HotKeyAtom atom);
  void Label3DblClick();

 signals:
  // The window has closed: the program ends.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate(const QString& program_path);
  void ClientSLookup();
  void ClientSConnecting();
  void ClientSConnect();
  void ClientSDisconnect();
  void ClientSRead();
  void ClientSError(int& error_code);
  void Timer1Timer();
  void FormClose();
  void FormDestroy();

  void ShowStatus(const QString& text);
  std::string TrimmedAddress() const;

  std::string seat_text_;
  std::unique_ptr<client::RosterList> roster_;
  platform::HotKeyAtom hotkey_atom_ = 0;
  std::unique_ptr<platform::HotKeyRegistrar> hotkeys_;
  std::unique_ptr<platform::ProfileFile> settings_;
  QPointer<TForm2> score_window_;
};
