// The server window on Linux over the server session: controls, listener, sockets, tray icon and
// hotkeys.
#include "server/server_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>

#include "gbk_text.h"
#include "common/handler_guard.h"
#include "console_text.h"
#include "local_addresses.h"
#include "program_path.h"
#include "pictures.h"
#include "server/control_room_window.h"
#include "server/tray_icon.h"
#include "window_settings.h"
#include "platform/qt/widget_font.h"

namespace server {
namespace {

// The row that the control-room button adds below the other controls.
constexpr int kControlRoomRow = 26;

// Session texts are GBK bytes, so every text a control shows passes through this conversion first.
QString Shown(const std::string& gbk) {
  return platform::FromGbk(gbk);
}

// The session needs the folder as file-system bytes ending in a separator; "/" is appended to the
// application directory to meet that.
std::string ProgramFolder() {
  return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/";
}

// Failures inside a handler are absorbed: the handler ends where it failed, nothing is shown,
// and the program goes on.
template <class Body>
void Guarded(Body&& body) {
  // The failure callback ignores what it gets, so a handler that throws just stops there, as the
  // comment above says.
  platform::RunGuarded(std::forward<Body>(body), [](const std::exception*) {});
}

// A sunken one-pixel frame; the lower group of controls sits on one.
QFrame* LoweredPanel(QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setLineWidth(1);
  return panel;
}

}  // namespace

// The window is both the session's view and its sockets. The hotkey callback forwards each pressed
// atom to the session inside Guarded.
ServerWindow::ServerWindow(const std::string& version, std::optional<std::uint16_t> web_port)
    : hotkeys_([this](platform::HotKeyAtom atom) { Guarded([this, atom] { session_.HotKeyPressed(atom); }); }),
      settings_file_(ProgramFolder()),
      // The record goes beside the program, by its wide path on Windows; a log that cannot be
      // written is told once on the console and the server goes on.
      log_file_(platform::ProgramPath().parent_path() / "scoreboard-server.log",
                [](const std::string& notice) {
                  platform::WriteToConsole(platform::ConsoleStream::kError, "scoreboard-server: " + notice + "\n");
                }),
      session_(*this, *this, hotkeys_, ProgramFolder()) {
  // The controls must exist before any session call below, since Start() sets captions and choices
  // on them through this window.
  CreateControls();
  session_.SetLog(session_log_);
  // The session reads its resume store in Start(), so this and the log have to be set before that
  // call.
  session_.SetResumeStore(settings_file_);
  session_.SetProgramVersion(version);
  session_.SetConnectionFacts(*this);
  // Without a web port there is no web side, and the session shows no web address in its status
  // line.
  if (web_port) {
    web_ = std::make_unique<web::WebSide>(*web_port, platform::ProgramPath().parent_path());
    web_link_ = std::make_unique<web::WebSessionLink>(*web_, session_);
    session_.AddObserver(*web_link_);
    session_.SetWebAddress(web_->StatusText());
  }
  // Start() sets the texts, the choices, the port and the hotkeys; listening itself waits for
  // FirstShown().
  Guarded([this] { session_.Start(); });
  // Each timeout calls SilenceTimerFired(), at the fixed kSilenceCheckInterval, from construction
  // until the window is destroyed.
  silence_timer_.setInterval(kSilenceCheckInterval);
  QObject::connect(&silence_timer_, &QTimer::timeout, this,
                   [this] { Guarded([this] { session_.SilenceTimerFired(); }); });
  silence_timer_.start();
  // The announcer follows session changes as an observer, and its own timer calls
  // IntervalElapsed() every kAnnounceInterval.
  announcer_ = OpenAnnouncer(session_.program_folder());
  session_.AddObserver(*announcer_);
  announce_timer_.setInterval(kAnnounceInterval);
  QObject::connect(&announce_timer_, &QTimer::timeout, this,
                   [this] { Guarded([this] { announcer_->IntervalElapsed(); }); });
  announce_timer_.start();
}

// End() lets go of the hotkeys; it is guarded so that nothing thrown here leaves the destructor.
ServerWindow::~ServerWindow() {
  Guarded([this] { session_.End(); });
}

// The layout is fixed in pixels. kControlRoomRow adds 26 to every height below the controls, so
// the window is 182 by 481.
void ServerWindow::CreateControls() {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(182, 455 + kControlRoomRow);
  setFont(platform::WidgetFont());

  status_bar_ = new QStatusBar(this);
  status_bar_->setSizeGripEnabled(false);
  // At y 436 + 26 = 462 and 19 high, the status bar ends exactly at the window's bottom edge, 481.
  status_bar_->setGeometry(0, 436 + kControlRoomRow, 182, 19);

  body_panel_ = new QFrame(this);
  body_panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  body_panel_->setLineWidth(1);
  body_panel_->setGeometry(0, 0, 182, 436 + kControlRoomRow);

  // Created first, so the list covers it: the result table is kept here and never seen.
  result_table_view_ = new QPlainTextEdit(body_panel_);
  result_table_view_->setGeometry(28, 40, 145, 233);
  // Disabled, it takes no input; ShowResultTable() still fills it.
  result_table_view_->setEnabled(false);
  result_table_view_->setLineWrapMode(QPlainTextEdit::NoWrap);
  result_table_view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  result_table_view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  screens_title_ = new QLabel(body_panel_);
  screens_title_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  screens_title_->setAlignment(Qt::AlignCenter);
  screens_title_->setGeometry(1, 1, 180, 22);
  QPalette blue = screens_title_->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  screens_title_->setPalette(blue);

  screens_list_ = new QListWidget(body_panel_);
  screens_list_->setGeometry(1, 23, 180, 305);
  // Rows as tight as the font allows, never tighter: the font that stands in for SimSun on a PC
  // without it reaches further above and below its 12 pixels, and a fixed 12 cut the digits.
  screens_list_->setStyleSheet(QStringLiteral("QListWidget::item { height: %1px; padding: 0px; }")
                                   .arg(std::max(12, QFontMetrics(platform::WidgetFont()).height())));
  // Double-clicks land on the list's viewport, not the list widget, so the filter is installed
  // there; eventFilter() picks them out.
  screens_list_->viewport()->installEventFilter(this);

  controls_panel_ = LoweredPanel(body_panel_);
  // 107 + 26 = 133 high, from y 328 down to 461, just above the status bar.
  controls_panel_->setGeometry(1, 328, 180, 107 + kControlRoomRow);

  listen_button_ = new QPushButton(controls_panel_);
  listen_button_->setGeometry(10, 78, 64, 25);
  listen_button_->setIcon(ListenButtonPicture());
  QObject::connect(listen_button_, &QPushButton::clicked, this,
                   [this] { Guarded([this] { session_.ListenButtonClicked(); }); });

  close_button_ = new QPushButton(controls_panel_);
  close_button_->setGeometry(108, 78, 64, 25);
  close_button_->setIcon(CloseButtonPicture());
  QObject::connect(close_button_, &QPushButton::clicked, this, [this] { close(); });

  control_room_button_ = new QPushButton(controls_panel_);
  control_room_button_->setObjectName("control_room_button");
  // From x 10 to 172, the button spans the width of both buttons above it, one row lower.
  control_room_button_->setGeometry(10, 78 + kControlRoomRow, 162, 25);
  QObject::connect(control_room_button_, &QPushButton::clicked, this,
                   [this] { Guarded([this] { ShowControlRoom(); }); });

  text_choice_group_ = new QGroupBox(controls_panel_);
  text_choice_group_->setGeometry(1, 1, 178, 36);
  text_choice_group_->setContentsMargins(0, 0, 0, 0);
  unit_name_radio_ = new QRadioButton(text_choice_group_);
  unit_name_radio_->setGeometry(3, 14, 48, 17);
  short_name_radio_ = new QRadioButton(text_choice_group_);
  short_name_radio_->setGeometry(57, 14, 48, 17);
  score_only_radio_ = new QRadioButton(text_choice_group_);
  score_only_radio_->setGeometry(111, 14, 113, 17);
  // toggled fires for the button turned off as well as the one turned on; only the "on" edge
  // reaches the session, so one click gives one call. setChecked() in SelectChoices() fires it
  // too, so the session also hears its own selections.
  const auto on_text_choice = [this](QRadioButton* radio, ResultTextChoice choice) {
    QObject::connect(radio, &QRadioButton::toggled, this, [this, choice](bool on) {
      if (on) Guarded([this, choice] { session_.TextChoiceClicked(choice); });
    });
  };
  on_text_choice(unit_name_radio_, ResultTextChoice::UnitName);
  // The short-name radio stands for ResultTextChoice::SecondName.
  on_text_choice(short_name_radio_, ResultTextChoice::SecondName);
  on_text_choice(score_only_radio_, ResultTextChoice::ScoreOnly);

  file_choice_group_ = new QGroupBox(controls_panel_);
  file_choice_group_->setGeometry(1, 37, 178, 36);
  first_file_radio_ = new QRadioButton(file_choice_group_);
  first_file_radio_->setGeometry(18, 14, 49, 17);
  second_file_radio_ = new QRadioButton(file_choice_group_);
  second_file_radio_->setGeometry(111, 14, 49, 17);
  const auto on_file_choice = [this](QRadioButton* radio, ResultFileChoice file) {
    QObject::connect(radio, &QRadioButton::toggled, this, [this, file](bool on) {
      if (on) Guarded([this, file] { session_.FileChoiceClicked(file); });
    });
  };
  on_file_choice(first_file_radio_, ResultFileChoice::First);
  on_file_choice(second_file_radio_, ResultFileChoice::Second);

  // Each socket event reaches the session inside Guarded. The Received lambda captures by
  // reference, which is fine because Guarded runs it at once, while `bytes` is still valid.
  connections_ = std::make_unique<TcpConnections>(
      this, TcpConnections::Handlers{
                [this](ConnectionId id) { Guarded([this, id] { session_.Accepted(id); }); },
                [this](ConnectionId id, std::string_view bytes) { Guarded([&] { session_.Received(id, bytes); }); },
                [this](ConnectionId id) { Guarded([this, id] { session_.PeerClosed(id); }); },
                [this](ConnectionId id) { Guarded([this, id] { session_.Failed(id); }); },
            });
  // The listener gives each accepted descriptor to the connections, which then raise Accepted for
  // it.
  listener_ = std::make_unique<Listener>([this](int fd) { Guarded([this, fd] { connections_->Take(fd); }); });

  tray_menu_ = new QMenu(this);
  control_room_action_ = tray_menu_->addAction(QString());
  QObject::connect(control_room_action_, &QAction::triggered, this,
                   [this] { Guarded([this] { ShowControlRoom(); }); });
  QAction* exit_action = tray_menu_->addAction(ExitPicture(), QStringLiteral("退出服务端"));
  // Exit goes through close(), so closeEvent() still asks MayClose() first.
  QObject::connect(exit_action, &QAction::triggered, this, [this] { close(); });

  // The tray's restore action brings the window back from hiding.
  tray_ = std::make_unique<TrayIcon>(TrayIcons(), tray_menu_, [this] { RestoreFromTray(); });
}

void ServerWindow::SetCaptions(const ServerCaptions& captions) {
  setWindowTitle(Shown(captions.window_title));
  // The application name follows the window title, set from the session's caption.
  QCoreApplication::setApplicationName(windowTitle());
  screens_title_->setText(Shown(captions.screens_title));
  text_choice_group_->setTitle(Shown(captions.text_choice_title));
  file_choice_group_->setTitle(Shown(captions.file_choice_title));
  unit_name_radio_->setText(Shown(captions.unit_name_choice));
  short_name_radio_->setText(Shown(captions.short_name_choice));
  score_only_radio_->setText(Shown(captions.score_only_choice));
  first_file_radio_->setText(Shown(captions.first_file_choice));
  second_file_radio_->setText(Shown(captions.second_file_choice));
  listen_button_->setText(Shown(captions.listen_button));
  close_button_->setText(Shown(captions.close_button));
  control_room_button_->setText(Shown(captions.control_room_button));
  // The tray menu's item takes the same text as the control-room button.
  control_room_action_->setText(control_room_button_->text());
  // Kept for the control-room window, which is only made on first use.
  control_room_title_ = Shown(captions.control_room_window_title);
}

void ServerWindow::SelectChoices(ResultTextChoice text, ResultFileChoice file) {
  switch (text) {
    case ResultTextChoice::UnitName:
      unit_name_radio_->setChecked(true);
      break;
    case ResultTextChoice::SecondName:
      short_name_radio_->setChecked(true);
      break;
    case ResultTextChoice::ScoreOnly:
      score_only_radio_->setChecked(true);
      break;
  }
  (file == ResultFileChoice::First ? first_file_radio_ : second_file_radio_)->setChecked(true);
}

void ServerWindow::SetListenCaption(const std::string& text) {
  listen_button_->setText(Shown(text));
}

void ServerWindow::ShowStatus(const std::string& text) {
  // With no timeout given, the message stays until the next ShowStatus().
  status_bar_->showMessage(Shown(text));
  // The line is longer than the narrow window: all of it on pointing at it.
  status_bar_->setToolTip(Shown(text));
}

bool ServerWindow::Confirm(const std::string& question) {
  // Only the "关闭" button returns true; "取消" is the default, so pressing Enter keeps the server
  // running.
  QMessageBox box(QMessageBox::Warning, windowTitle(), Shown(question), QMessageBox::NoButton, this);
  QPushButton* yes = box.addButton(QStringLiteral("关闭"), QMessageBox::AcceptRole);
  box.setDefaultButton(box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole));
  box.exec();
  return box.clickedButton() == yes;
}

void ServerWindow::ShowListening(bool listening) {
  // The icon animates only while listening; when it stops, it is set to index 1.
  tray_->SetAnimate(listening);
  if (!listening) tray_->SetIconIndex(1);
}

void ServerWindow::ShowSeatLines(const std::vector<std::string>& lines) {
  screens_list_->clear();
  for (const std::string& line : lines) screens_list_->addItem(Shown(line));
}

void ServerWindow::ShowResultTable(const std::string& text) {
  result_table_view_->setPlainText(Shown(text));
}

bool ServerWindow::Listen(std::uint16_t port, int backlog) {
  return listener_->Listen(port, backlog);
}

void ServerWindow::StopListening() {
  listener_->Close();
}

void ServerWindow::Send(ConnectionId id, std::string_view bytes) {
  // kMaxUnsentBytes is the socket layer's cap on what may wait unsent for one connection.
  connections_->Send(id, bytes, kMaxUnsentBytes);
}

void ServerWindow::Drop(ConnectionId id) {
  connections_->Drop(id);
}

std::string ServerWindow::PeerAddress(ConnectionId id) const {
  return connections_->PeerAddress(id);
}

std::vector<std::string> ServerWindow::LocalAddresses() const {
  return platform::LocalIpv4Addresses();
}

// RoundTrip() and BytesWaiting() answer the ConnectionFacts the control room reads, straight from
// the connections.
std::optional<std::chrono::microseconds> ServerWindow::RoundTrip(ConnectionId id) const {
  return connections_->RoundTrip(id);
}

std::size_t ServerWindow::BytesWaiting(ConnectionId id) const {
  return connections_->BytesWaiting(id);
}

void ServerWindow::showEvent(QShowEvent* event) {
  // Centred on the primary screen only on the first show; restoring from the tray shows the window
  // again but leaves it where it was.
  if (!shown_once_) {
    if (const QScreen* desktop = QGuiApplication::primaryScreen())
      move(desktop->availableGeometry().center() - rect().center());
  }
  QWidget::showEvent(event);
  // FirstShown() runs after the base handler, once. Later shows return here, so listening is not
  // started again.
  if (shown_once_) return;
  shown_once_ = true;
  Guarded([this] { session_.FirstShown(); });
}

void ServerWindow::closeEvent(QCloseEvent* event) {
  bool may_close = true;
  // If MayClose() throws, may_close stays true and the window closes.
  Guarded([this, &may_close] { may_close = session_.MayClose(); });
  if (!may_close) {
    event->ignore();
    return;
  }
  Guarded([this] { session_.Close(); });
  event->accept();
  // The window may be hidden in the tray, where closing it would not end the program by itself.
  QCoreApplication::quit();
}

void ServerWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Minimised, the window leaves the taskbar for the tray (where there is one to come back from).
  if (event->type() == QEvent::WindowStateChange && isMinimized() && tray_ && tray_->Shown())
    QMetaObject::invokeMethod(
        this, [this] { hide(); }, Qt::QueuedConnection);
}

// Undoes the minimise-and-hide: the window is shown normally, raised and given focus.
void ServerWindow::RestoreFromTray() {
  showNormal();
  raise();
  activateWindow();
}

bool ServerWindow::eventFilter(QObject* watched, QEvent* event) {
  // A left double-click on the list sends the roster to every screen again.
  if (screens_list_ != nullptr && watched == screens_list_->viewport() &&
      event->type() == QEvent::MouseButtonDblClick &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    Guarded([this] { session_.SeatListDoubleClicked(); });
  // The event always goes on to the base class, so the list still gets its double-click as usual.
  return QWidget::eventFilter(watched, event);
}

// Made once with this window as its parent; later calls only show, raise and activate it. Its top
// is clamped to the available area: with an area from 0 to 1039, a room 700 high and this window
// at y 500, top = max(0, min(500, 1039 − 700 − 40)) = 299.
void ServerWindow::ShowControlRoom() {
  if (!control_room_) {
    control_room_ = new ControlRoomWindow(session_, QCoreApplication::applicationDirPath() + "/", this);
    control_room_->setWindowTitle(control_room_title_);
    // Beside this window, which stays on top, where there is room for it.
    // It is taller than this window: raised as far as needed to show whole.
    int top = y();
    if (const QScreen* desktop = QGuiApplication::primaryScreen())
      top = std::max(desktop->availableGeometry().top(),
                     std::min(top, desktop->availableGeometry().bottom() - control_room_->height() - 40));
    // It is placed 16 pixels left of this window only when there is room there. Otherwise it keeps
    // its default position, and the clamped top goes unused.
    if (frameGeometry().left() > control_room_->width() + 16)
      control_room_->move(frameGeometry().left() - control_room_->width() - 16, top);
  }
  control_room_->show();
  control_room_->raise();
  control_room_->activateWindow();
}

}  // namespace server
