// The server window over the server core: controls, listener, sockets, tray icon and hotkeys.
#include "server_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTcpSocket>

#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "gbk_text.h"
#include "handler_guard.h"
#include "pictures.h"
#include "preview_window.h"
#include "result_file.h"
#include "server_texts.h"
#include "tcp_keepalive.h"
#include "tray_icon.h"
#include "unscramble.h"
#include "window_settings.h"

namespace server {
namespace {

// The row that the preview button adds below the other controls.
constexpr int kPreviewRow = 26;

QString Shown(const char* stored) {
  return platform::FromGbk(Plain(stored));
}

// Failures inside a handler are absorbed: the handler ends where it failed, nothing is shown,
// and the program goes on.
template <class Body>
void Guarded(Body&& body) {
  platform::RunGuarded(std::forward<Body>(body), [](const std::exception*) {});
}

QFont WindowFont() {
  QFont font;
  font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("宋体"), QStringLiteral("NSimSun"),
                    QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")});
  font.setPixelSize(12);
  return font;
}

QFrame* LoweredPanel(QWidget* parent) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setLineWidth(1);
  return panel;
}

}  // namespace

ServerWindow::ServerWindow(std::optional<std::uint16_t> web_port)
    : core_(Plain(server_texts::kSeatLinePrefix), Plain(server_texts::kSeatLineSeparator)) {
  CreateControls();
  if (web_port) {
    web_ = std::make_unique<web::WebSide>(*web_port, QCoreApplication::applicationDirPath().toStdU16String());
    status_bar_->setToolTip(QString::fromStdString(web_->StatusText()));
  }
  Guarded([this] {
    SetTexts();
    port_ = ServerPort();
    RegisterHotKeys();
  });
  silence_timer_.setInterval(kSilenceCheckInterval);
  QObject::connect(&silence_timer_, &QTimer::timeout, this, [this] { Guarded([this] { CheckSilence(); }); });
  silence_timer_.start();
}

ServerWindow::~ServerWindow() {
  Guarded([this] {
    if (!hotkeys_) return;
    hotkeys_->Unregister(splash_atom_);
    hotkeys_->Unregister(results_atom_);
  });
}

void ServerWindow::CreateControls() {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(182, 455 + kPreviewRow);
  setFont(WindowFont());

  status_bar_ = new QStatusBar(this);
  status_bar_->setSizeGripEnabled(false);
  status_bar_->setGeometry(0, 436 + kPreviewRow, 182, 19);

  body_panel_ = new QFrame(this);
  body_panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  body_panel_->setLineWidth(1);
  body_panel_->setGeometry(0, 0, 182, 436 + kPreviewRow);

  // Created first, so the list covers it: the result table is kept here and never seen.
  result_table_view_ = new QPlainTextEdit(body_panel_);
  result_table_view_->setGeometry(28, 40, 145, 233);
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
  screens_list_->setStyleSheet(QStringLiteral("QListWidget::item { height: 12px; padding: 0px; }"));
  screens_list_->viewport()->installEventFilter(this);

  controls_panel_ = LoweredPanel(body_panel_);
  controls_panel_->setGeometry(1, 328, 180, 107 + kPreviewRow);

  listen_button_ = new QPushButton(controls_panel_);
  listen_button_->setGeometry(10, 78, 64, 25);
  listen_button_->setIcon(ListenButtonPicture());
  QObject::connect(listen_button_, &QPushButton::clicked, this,
                   [this] { Guarded([this] { ToggleListening(); }); });

  close_button_ = new QPushButton(controls_panel_);
  close_button_->setGeometry(108, 78, 64, 25);
  close_button_->setIcon(CloseButtonPicture());
  QObject::connect(close_button_, &QPushButton::clicked, this, [this] { close(); });

  preview_button_ = new QPushButton(controls_panel_);
  preview_button_->setObjectName("preview_button");
  preview_button_->setGeometry(10, 78 + kPreviewRow, 162, 25);
  QObject::connect(preview_button_, &QPushButton::clicked, this,
                   [this] { Guarded([this] { ShowPreview(); }); });

  text_choice_group_ = new QGroupBox(controls_panel_);
  text_choice_group_->setGeometry(1, 1, 178, 36);
  text_choice_group_->setContentsMargins(0, 0, 0, 0);
  unit_name_radio_ = new QRadioButton(text_choice_group_);
  unit_name_radio_->setGeometry(3, 14, 48, 17);
  short_name_radio_ = new QRadioButton(text_choice_group_);
  short_name_radio_->setGeometry(57, 14, 48, 17);
  score_only_radio_ = new QRadioButton(text_choice_group_);
  score_only_radio_->setGeometry(111, 14, 113, 17);
  short_name_radio_->setChecked(true);
  for (QRadioButton* radio : {unit_name_radio_, short_name_radio_, score_only_radio_})
    QObject::connect(radio, &QRadioButton::toggled, this, [this](bool on) {
      if (on) Guarded([this] { OnTextChoiceChanged(); });
    });

  file_choice_group_ = new QGroupBox(controls_panel_);
  file_choice_group_->setGeometry(1, 37, 178, 36);
  first_file_radio_ = new QRadioButton(file_choice_group_);
  first_file_radio_->setGeometry(18, 14, 49, 17);
  second_file_radio_ = new QRadioButton(file_choice_group_);
  second_file_radio_->setGeometry(111, 14, 49, 17);
  first_file_radio_->setChecked(true);

  listener_ = std::make_unique<Listener>([this](int fd) { Guarded([this, fd] { TakeConnection(fd); }); });

  tray_menu_ = new QMenu(this);
  preview_action_ = tray_menu_->addAction(QString());
  QObject::connect(preview_action_, &QAction::triggered, this,
                   [this] { Guarded([this] { ShowPreview(); }); });
  QAction* exit_action = tray_menu_->addAction(ExitPicture(), QStringLiteral("退出服务端"));
  QObject::connect(exit_action, &QAction::triggered, this, [this] { close(); });

  tray_ = std::make_unique<TrayIcon>(TrayIcons(), tray_menu_, [this] { RestoreFromTray(); });
}

void ServerWindow::SetTexts() {
  setWindowTitle(Shown(server_texts::kWindowTitle));
  QCoreApplication::setApplicationName(windowTitle());
  screens_title_->setText(Shown(server_texts::kScreensListTitle));
  text_choice_group_->setTitle(Shown(server_texts::kTextChoiceTitle));
  file_choice_group_->setTitle(Shown(server_texts::kFileChoiceTitle));
  unit_name_radio_->setText(Shown(server_texts::kUnitNameChoice));
  short_name_radio_->setText(Shown(server_texts::kShortNameChoice));
  score_only_radio_->setText(Shown(server_texts::kScoreOnlyChoice));
  first_file_radio_->setText(Shown(server_texts::kFirstFileChoice));
  second_file_radio_->setText(Shown(server_texts::kSecondFileChoice));
  listen_button_->setText(Shown(server_texts::kListenButtonFirstCaption));
  close_button_->setText(Shown(server_texts::kCloseButtonCaption));
  preview_button_->setText(Shown(server_texts::kPreviewButtonCaption));
  preview_action_->setText(preview_button_->text());
}

void ServerWindow::RegisterHotKeys() {
  hotkeys_ = platform::CreateHotKeyRegistrar(
      [this](platform::HotKeyAtom atom) { Guarded([this, atom] { OnHotKey(atom); }); });
  splash_atom_ = platform::RegisterShortCut(*hotkeys_, Plain(server_texts::kSplashHotKeyShortCut),
                                            Plain(server_texts::kSplashHotKeyName));
  results_atom_ = platform::RegisterShortCut(*hotkeys_, Plain(server_texts::kResultsHotKeyShortCut),
                                             Plain(server_texts::kResultsHotKeyName));
}

void ServerWindow::showEvent(QShowEvent* event) {
  if (!shown_once_) {
    if (const QScreen* desktop = QGuiApplication::primaryScreen())
      move(desktop->availableGeometry().center() - rect().center());
  }
  QWidget::showEvent(event);
  if (shown_once_) return;
  shown_once_ = true;
  Guarded([this] { StartListening(); });  // the program listens from the start
}

void ServerWindow::ToggleListening() {
  if (listener_->IsListening())
    StopListening();
  else
    StartListening();
}

void ServerWindow::StartListening() {
  // A port that is taken leaves everything as it was; a later click tries again.
  if (!listener_->Listen(port_, kListenBacklog)) return;
  status_bar_->showMessage(Shown(server_texts::kListeningStatus) +
                           (web_ ? QStringLiteral(" ") + QString::fromStdString(web_->StatusText()) : QString()));
  listen_button_->setText(Shown(server_texts::kListenButtonStopCaption));
  tray_->SetAnimate(true);
}

void ServerWindow::StopListening() {
  listener_->Close();
  Apply(core_.Stop());
  while (!sockets_.empty()) DropSocket(sockets_.begin()->first);
  result_table_view_->clear();
  status_bar_->showMessage(Shown(server_texts::kStoppedStatus));
  listen_button_->setText(Shown(server_texts::kListenButtonStartCaption));
  tray_->SetAnimate(false);
  tray_->SetIconIndex(1);
}

void ServerWindow::closeEvent(QCloseEvent* event) {
  Guarded([this] {
    if (!listener_->IsListening()) return;
    listener_->Close();
    Apply(core_.Stop());
  });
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
    Guarded([this] { Apply(core_.ResendRoster()); });
  return QWidget::eventFilter(watched, event);
}

void ServerWindow::OnHotKey(platform::HotKeyAtom atom) {
  if (atom == splash_atom_) {
    Apply(core_.HotKey(DisplayModeOf(Plain(server_texts::kSplashHotKeyMode)), std::nullopt));
    result_table_view_->clear();
  }
  if (atom == results_atom_) {
    Apply(core_.HotKey(DisplayModeOf(Plain(server_texts::kResultsHotKeyMode)), ReadChosenResultFile()));
    result_table_view_->setPlainText(platform::FromGbk(core_.result_table().text()));
  }
}

std::string ServerWindow::ChosenResultFilePath() const {
  const std::string folder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/";
  return server::ChosenResultFilePath(folder, first_file_radio_->isChecked());
}

std::optional<std::string> ServerWindow::ReadChosenResultFile() const {
  const std::string folder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/";
  return server::ReadChosenResultFile(folder, first_file_radio_->isChecked());
}

void ServerWindow::ShowPreview() {
  if (!preview_) {
    preview_ = new PreviewWindow(
        core_, on_air_, [this] { return ChosenResultFilePath(); },
        QCoreApplication::applicationDirPath() + "/", this);
    preview_->setWindowTitle(Shown(server_texts::kPreviewWindowTitle));
    // Beside this window, which stays on top, where there is room for it.
    if (frameGeometry().left() > preview_->width() + 16)
      preview_->move(frameGeometry().left() - preview_->width() - 16, y());
  }
  preview_->show();
  preview_->raise();
  preview_->activateWindow();
}

ResultTextChoice ServerWindow::TextChoice() const {
  if (unit_name_radio_->isChecked()) return ResultTextChoice::UnitName;
  if (score_only_radio_->isChecked()) return ResultTextChoice::ScoreOnly;
  return ResultTextChoice::SecondName;
}

void ServerWindow::OnTextChoiceChanged() {
  Apply(core_.ChoiceChanged(TextChoice()));
}

void ServerWindow::TakeConnection(int fd) {
  auto* socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(fd)) {
    ::close(fd);
    delete socket;
    return;
  }
  const auto id = static_cast<ConnectionId>(fd);
  // A descriptor is reused only after its connection is gone; a socket still filed under it
  // belongs to that old connection.
  DropSocket(id);
  on_air_.Forget(id);
  sockets_[id] = socket;
  platform::EnableKeepAlive(fd);
  QObject::connect(socket, &QTcpSocket::readyRead, this,
                   [this, id] { Guarded([this, id] { ReadFrom(id); }); });
  QObject::connect(socket, &QTcpSocket::disconnected, this,
                   [this, id] { Guarded([this, id] { OnPeerClosed(id); }); });
  QObject::connect(socket, &QTcpSocket::errorOccurred, this, [this, id](QAbstractSocket::SocketError error) {
    Guarded([this, id, error] { OnConnectionError(id, error); });
  });
  Apply(core_.Connected(id, Clock::now()));
}

void ServerWindow::ReadFrom(ConnectionId id) {
  const auto found = sockets_.find(id);
  if (found == sockets_.end()) return;
  const QByteArray bytes = found->second->readAll();
  Apply(core_.Received(id, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                       Clock::now()));
}

void ServerWindow::OnPeerClosed(ConnectionId id) {
  DropSocket(id);
  Apply(core_.Closed(id));
}

void ServerWindow::OnConnectionError(ConnectionId id, QAbstractSocket::SocketError error) {
  // A peer that closes is reported as an error too; its disconnect handling follows.
  if (error == QAbstractSocket::RemoteHostClosedError) return;
  Apply(core_.Failed(id));
  DropSocket(id);
}

void ServerWindow::CheckSilence() {
  Apply(core_.Tick(Clock::now()));
}

void ServerWindow::Apply(const Effects& effects) {
  on_air_.Record(effects);
  if (web_) web_->Show(core_, on_air_);
  bool seats_changed = false;
  for (const Effect& effect : effects) {
    switch (effect.kind) {
      case Effect::Kind::Send:
        SendTo(effect.connection, effect.bytes);
        break;
      case Effect::Kind::Close:
        DropSocket(effect.connection);
        break;
      case Effect::Kind::SeatsChanged:
        seats_changed = true;
        break;
    }
  }
  if (seats_changed) ShowSeatLines();
}

void ServerWindow::DropSocket(ConnectionId id) {
  const auto found = sockets_.find(id);
  if (found == sockets_.end()) return;
  QTcpSocket* socket = found->second;
  sockets_.erase(found);
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
}

void ServerWindow::ShowSeatLines() {
  screens_list_->clear();
  for (const std::string& line : core_.seat_lines()) screens_list_->addItem(platform::FromGbk(line));
}

void ServerWindow::SendTo(ConnectionId id, std::string_view bytes) {
  const auto found = sockets_.find(id);
  if (found == sockets_.end()) return;
  QTcpSocket* socket = found->second;
  if (socket->bytesToWrite() > kMaxUnsentBytes) return;
  // Straight onto the connection, in one send, when nothing waits ahead of it: left to the
  // socket's write notifier, every reply would wait for another pass of the event loop. What
  // does not go out now (a full or failing connection) is queued as before, and the socket's own
  // events report any failure later, so no handler runs from inside this one.
  std::size_t sent = 0;
  if (socket->bytesToWrite() == 0) {
    const ssize_t n = ::send(static_cast<int>(socket->socketDescriptor()), bytes.data(), bytes.size(),
                             MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) sent = static_cast<std::size_t>(n);
  }
  if (sent < bytes.size()) socket->write(bytes.data() + sent, static_cast<qint64>(bytes.size() - sent));
}

}  // namespace server
