#include "main.h"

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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>

#include <sys/socket.h>

#include <charconv>
#include <stdexcept>

#include "pictures.h"
#include "result_file.h"
#include "server_texts.h"
#include "shortcut.h"
#include "tray_icon.h"
#include "unscramble.h"
#include "wire_format.h"

namespace {

using server::SocketHandle;

// A peer that sends and never reads must not make the server hold its replies without bound:
// past this much unsent data it misses messages, as a peer whose connection is gone does.
constexpr qint64 kMaxUnsentBytes = 256 * 1024;

std::string Plain(const char* stored) {
  return scramble::Unscramble(stored, server_texts::kTextKey);
}

// Texts are GBK bytes everywhere but on the screen.
QString FromGbk(std::string_view bytes) {
  QStringDecoder decoder("GBK");
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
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

void RegisterHotKey(platform::HotKeyRegistrar& hotkeys, const char* stored_shortcut, const char* stored_name,
                    platform::HotKeyAtom& atom) {
  std::uint16_t modifiers = 0;
  std::uint16_t key = 0;
  shortcut::ShortCutToHotKey(shortcut::ShortCutFromText(Plain(stored_shortcut)), modifiers, key);
  atom = platform::AddHotKeyAtom(Plain(stored_name));
  hotkeys.Register(atom, modifiers, key);
}

}  // namespace

void TPubErrHandle::AppException(QObject*, const std::exception*) {}

TFrmmain::TFrmmain() {
  CreateControls();
  Guarded([this] { FormCreate(); });
}

TFrmmain::~TFrmmain() {
  Guarded([this] { FormDestroy(); });
}

void TFrmmain::CreateControls() {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(182, 455);
  setFont(WindowFont());

  statusb = new QStatusBar(this);
  statusb->setSizeGripEnabled(false);
  statusb->setGeometry(0, 436, 182, 19);

  Panel1 = new QFrame(this);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(1);
  Panel1->setGeometry(0, 0, 182, 436);

  // Created first, so the list covers it: the result table is kept here and never seen.
  Memo1 = new QPlainTextEdit(Panel1);
  Memo1->setGeometry(28, 40, 145, 233);
  Memo1->setEnabled(false);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  Panel2 = new QLabel(Panel1);
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel2->setAlignment(Qt::AlignCenter);
  Panel2->setGeometry(1, 1, 180, 22);
  QPalette blue = Panel2->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  Panel2->setPalette(blue);

  Lonlines = new QListWidget(Panel1);
  Lonlines->setGeometry(1, 23, 180, 305);
  Lonlines->setStyleSheet(QStringLiteral("QListWidget::item { height: 12px; padding: 0px; }"));
  Lonlines->viewport()->installEventFilter(this);

  Panel3 = LoweredPanel(Panel1);
  Panel3->setGeometry(1, 328, 180, 107);

  btnConnect = new QPushButton(Panel3);
  btnConnect->setGeometry(10, 78, 64, 25);
  btnConnect->setIcon(server::ListenButtonPicture());
  QObject::connect(btnConnect, &QPushButton::clicked, this,
                   [this] { Guarded([this] { btnConnectClick(); }); });

  BitBtn2 = new QPushButton(Panel3);
  BitBtn2->setGeometry(108, 78, 64, 25);
  BitBtn2->setIcon(server::CloseButtonPicture());
  QObject::connect(BitBtn2, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn2Click(); }); });

  GroupBox1 = new QGroupBox(Panel3);
  GroupBox1->setGeometry(1, 1, 178, 36);
  GroupBox1->setContentsMargins(0, 0, 0, 0);
  RadioButton1 = new QRadioButton(GroupBox1);
  RadioButton1->setGeometry(3, 14, 48, 17);
  RadioButton2 = new QRadioButton(GroupBox1);
  RadioButton2->setGeometry(57, 14, 48, 17);
  RadioButton3 = new QRadioButton(GroupBox1);
  RadioButton3->setGeometry(111, 14, 113, 17);
  RadioButton2->setChecked(true);

  GroupBox2 = new QGroupBox(Panel3);
  GroupBox2->setGeometry(1, 37, 178, 36);
  RadioButton4 = new QRadioButton(GroupBox2);
  RadioButton4->setGeometry(18, 14, 49, 17);
  RadioButton5 = new QRadioButton(GroupBox2);
  RadioButton5->setGeometry(111, 14, 49, 17);
  RadioButton4->setChecked(true);

  ServerS = new QTcpServer(this);
  ServerS->setListenBacklogSize(5);
  QObject::connect(ServerS, &QTcpServer::newConnection, this,
                   [this] { Guarded([this] { ServerSClientConnect(); }); });

  PopupMenu1 = new QMenu(this);
  N1 = PopupMenu1->addAction(server::ExitPicture(), QStringLiteral("退出服务端"));
  QObject::connect(N1, &QAction::triggered, this, [this] { Guarded([this] { N1Click(); }); });

  Tray = std::make_unique<server::TrayIcon>(server::TrayIcons(), PopupMenu1, [this] { RestoreFromTray(); });
}

void TFrmmain::FormCreate() {
  error_handler_ = new TPubErrHandle;  // lives as long as the program
  display_mode_.clear();
  seats_.Clear();

  setWindowTitle(FromGbk(Plain(server_texts::kFormCreate_WindowTitle)));
  QCoreApplication::setApplicationName(windowTitle());

  Panel2->setText(FromGbk(Plain(server_texts::kFormCreate_Panel2)));
  GroupBox1->setTitle(FromGbk(Plain(server_texts::kFormCreate_GroupBox1)));
  GroupBox2->setTitle(FromGbk(Plain(server_texts::kFormCreate_GroupBox2)));
  RadioButton1->setText(FromGbk(Plain(server_texts::kFormCreate_RadioButton1)));
  RadioButton2->setText(FromGbk(Plain(server_texts::kFormCreate_RadioButton2)));
  RadioButton3->setText(FromGbk(Plain(server_texts::kFormCreate_RadioButton3)));
  RadioButton4->setText(FromGbk(Plain(server_texts::kFormCreate_RadioButton4)));
  RadioButton5->setText(FromGbk(Plain(server_texts::kFormCreate_RadioButton5)));
  btnConnect->setText(FromGbk(Plain(server_texts::kFormCreate_BtnConnect)));
  BitBtn2->setText(FromGbk(Plain(server_texts::kFormCreate_BitBtn2)));

  const std::string port_text = Plain(server_texts::kFormCreate_Port);
  int port = 0;
  const auto [end, error] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
  if (error != std::errc() || end != port_text.data() + port_text.size() || port < 0 || port > 65535)
    throw std::invalid_argument("port");
  port_ = static_cast<quint16>(port);

  hotkeys_ = platform::CreateHotKeyRegistrar(
      [this](platform::HotKeyAtom atom) { Guarded([this, atom] { HotKey(atom); }); });
  RegisterHotKey(*hotkeys_, server_texts::kFormCreate_ClearShortCut,
                 server_texts::kFormCreate_ClearHotKeyName, clear_atom_);
  RegisterHotKey(*hotkeys_, server_texts::kFormCreate_LoadShortCut, server_texts::kFormCreate_LoadHotKeyName,
                 load_atom_);
}

void TFrmmain::showEvent(QShowEvent* event) {
  if (!shown_once_) {
    if (const QScreen* desktop = QGuiApplication::primaryScreen())
      move(desktop->availableGeometry().center() - rect().center());
  }
  QWidget::showEvent(event);
  if (shown_once_) return;
  shown_once_ = true;
  Guarded([this] { FormShow(); });
}

void TFrmmain::FormShow() {
  btnConnectClick();
}

bool TFrmmain::Listening() const {
  return ServerS->isListening();
}

void TFrmmain::btnConnectClick() {
  if (!ServerS->isListening()) {
    // A port that is taken leaves everything as it was; a later click tries again.
    if (!ServerS->listen(QHostAddress::Any, port_)) return;
    statusb->showMessage(FromGbk(Plain(server_texts::kBtnConnectClick_ListeningStatus)));
    btnConnect->setText(FromGbk(Plain(server_texts::kBtnConnectClick_StopCaption)));
    Tray->SetAnimate(true);
    return;
  }
  display_mode_.clear();
  EmptyResultTable();
  ServerS->close();
  CloseAllConnections();
  statusb->showMessage(FromGbk(Plain(server_texts::kBtnConnectClick_StoppedStatus)));
  seats_.Clear();
  ShowSeatLines();
  btnConnect->setText(FromGbk(Plain(server_texts::kBtnConnectClick_StartCaption)));
  Tray->SetAnimate(false);
  Tray->SetIconIndex(1);
}

void TFrmmain::BitBtn2Click() {
  close();
}

void TFrmmain::N1Click() {
  close();
}

void TFrmmain::closeEvent(QCloseEvent* event) {
  Guarded([this] { FormClose(); });
  event->accept();
  // The window may be hidden in the tray, where closing it would not end the program by itself.
  QCoreApplication::quit();
}

void TFrmmain::FormClose() {
  if (!ServerS->isListening()) return;
  ServerS->close();
  CloseAllConnections();
}

void TFrmmain::FormDestroy() {
  seats_.Clear();
  if (hotkeys_) {
    hotkeys_->Unregister(clear_atom_);
    hotkeys_->Unregister(load_atom_);
  }
}

void TFrmmain::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Minimised, the window leaves the taskbar for the tray (where there is one to come back from).
  if (event->type() == QEvent::WindowStateChange && isMinimized() && Tray && Tray->Shown())
    QMetaObject::invokeMethod(
        this, [this] { hide(); }, Qt::QueuedConnection);
}

void TFrmmain::RestoreFromTray() {
  showNormal();
  raise();
  activateWindow();
}

bool TFrmmain::eventFilter(QObject* watched, QEvent* event) {
  if (Lonlines != nullptr && watched == Lonlines->viewport() && event->type() == QEvent::MouseButtonDblClick)
    Guarded([this] { LonlinesDblClick(); });
  return QWidget::eventFilter(watched, event);
}

void TFrmmain::HotKey(platform::HotKeyAtom atom) {
  if (atom == clear_atom_) {
    display_mode_ = Plain(server_texts::kHotKey_ClearMode);
    EmptyResultTable();
  }
  if (atom == load_atom_) {
    display_mode_ = Plain(server_texts::kHotKey_LoadMode);
    EmptyResultTable();
    const std::string folder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/";
    const bool first = RadioButton4->isChecked();
    const std::string path =
        folder + Plain(first ? server_texts::kHotKey_ResultFile1 : server_texts::kHotKey_ResultFile2);
    if (server::ResultFileExists(path)) {
      const std::optional<std::string> bytes = server::ReadResultFile(
          folder + Plain(first ? server_texts::kHotKey_ResultFile1 : server_texts::kHotKey_ResultFile2));
      if (!bytes) return;
      result_table_.Load(*bytes);
      Memo1->setPlainText(FromGbk(result_table_.text()));
    }
  }
}

server::ResultTextChoice TFrmmain::TextChoice() const {
  if (RadioButton1->isChecked()) return server::ResultTextChoice::UnitName;
  if (RadioButton3->isChecked()) return server::ResultTextChoice::ScoreOnly;
  return server::ResultTextChoice::SecondName;
}

void TFrmmain::EmptyResultTable() {
  result_table_.Clear();
  Memo1->clear();
}

void TFrmmain::ShowSeatLines() {
  Lonlines->clear();
  for (const std::string& line : seats_.lines()) Lonlines->addItem(FromGbk(line));
}

void TFrmmain::ServerSClientConnect() {
  while (QTcpSocket* socket = ServerS->nextPendingConnection()) {
    const auto handle = static_cast<SocketHandle>(socket->socketDescriptor());
    // A descriptor is reused only after its connection is gone; anything still filed under it
    // belongs to that old connection.
    if (connections_.contains(handle)) CloseConnection(handle);
    connections_[handle].socket = socket;
    QObject::connect(socket, &QTcpSocket::readyRead, this,
                     [this, handle] { Guarded([this, handle] { ServerSClientRead(handle); }); });
    QObject::connect(socket, &QTcpSocket::disconnected, this,
                     [this, handle] { Guarded([this, handle] { ServerSClientDisconnect(handle); }); });
    QObject::connect(socket, &QTcpSocket::errorOccurred, this,
                     [this, handle](QAbstractSocket::SocketError error) {
                       Guarded([this, handle, error] { ServerSClientError(handle, error); });
                     });
  }
}

void TFrmmain::ServerSClientRead(SocketHandle handle) {
  const auto found = connections_.find(handle);
  if (found == connections_.end()) return;
  const QByteArray bytes = found->second.socket->readAll();
  wire::ServerMessageSplitter& splitter = found->second.splitter;
  const std::vector<std::string> messages = splitter.Feed(std::string_view(bytes.constData(), bytes.size()));
  if (splitter.overflowed()) {
    CloseConnection(handle);
    return;
  }
  for (const std::string& message : messages) {
    if (!connections_.contains(handle)) return;  // closed by an earlier message of this read
    if (message.size() < wire::kSignatureLength) continue;
    if (wire::HasSignature(message, wire::kRegisterSignature))
      RegisterSeat(message, handle);
    else if (wire::HasSignature(message, wire::kLeaveSignature))
      UnregisterSeat(message, handle);
    else if (wire::HasSignature(message, wire::kPollSignature))
      AnswerPoll(message, handle);
  }
}

void TFrmmain::RegisterSeat(std::string_view message, SocketHandle handle) {
  if (message.size() <= wire::kSignatureLength || message.back() != '\0') return;
  const std::string_view seat_text = message.substr(wire::kSignatureLength, message.size() - 17);
  switch (server::DecideRegister(seat_text, seats_, handle)) {
    case server::RegisterAction::Ignore:
      return;
    case server::RegisterAction::Leave:
      UnregisterSeat(message, handle);
      return;
    case server::RegisterAction::LeaveAndClose:
      UnregisterSeat(message, handle);
      CloseConnection(handle);
      return;
    case server::RegisterAction::Close:
      CloseConnection(handle);  // with every seat it holds
      return;
    case server::RegisterAction::Append:
      break;
  }
  seats_.Append(seat_text, handle, Plain(server_texts::kRegisterSeat_EntryPrefix),
                Plain(server_texts::kRegisterSeat_EntrySeparator));
  ShowSeatLines();
  LonlinesDblClick();
}

void TFrmmain::UnregisterSeat(std::string_view message, SocketHandle handle) {
  if (message.size() <= wire::kSignatureLength || message.back() != '\0') return;
  const std::string_view seat_text = message.substr(wire::kSignatureLength, message.size() - 17);
  if (seat_text.size() > wire::kMaxSeatTextLength) return;  // no record can hold it
  seats_.Remove(seat_text, handle, Plain(server_texts::kUnregisterSeat_EntryPrefix),
                Plain(server_texts::kUnregisterSeat_EntrySeparator));
  ShowSeatLines();
  LonlinesDblClick();
}

void TFrmmain::ServerSClientDisconnect(SocketHandle handle) {
  const auto found = connections_.find(handle);
  if (found != connections_.end()) {
    found->second.socket->disconnect(this);
    found->second.socket->deleteLater();
    connections_.erase(found);
  }
  seats_.RemoveConnection(handle, Plain(server_texts::kServerSClientDisconnect_EntrySeparator));
  ShowSeatLines();
  LonlinesDblClick();
}

void TFrmmain::ServerSClientError(SocketHandle handle, QAbstractSocket::SocketError error) {
  // A peer that closes is reported as an error too; its disconnect handling follows.
  if (error == QAbstractSocket::RemoteHostClosedError) return;
  const bool had_seats = seats_.SeatTextOf(handle).has_value();
  CloseConnection(handle);
  if (!had_seats) LonlinesDblClick();
}

void TFrmmain::CloseConnection(SocketHandle handle) {
  const auto found = connections_.find(handle);
  if (found != connections_.end()) {
    QTcpSocket* socket = found->second.socket;
    connections_.erase(found);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
  }
  if (seats_.RemoveConnection(handle, Plain(server_texts::kServerSClientDisconnect_EntrySeparator)) > 0) {
    ShowSeatLines();
    LonlinesDblClick();
  }
}

void TFrmmain::CloseAllConnections() {
  for (auto& [handle, connection] : connections_) {
    connection.socket->disconnect(this);
    connection.socket->abort();
    connection.socket->deleteLater();
  }
  connections_.clear();
}

void TFrmmain::LonlinesDblClick() {
  if (seats_.empty()) return;
  const std::string roster = seats_.Roster();
  for (const server::SeatRecord& record : seats_.records()) SendTo(record.handle, roster);
}

void TFrmmain::AnswerPoll(std::string_view poll, SocketHandle handle) {
  const std::optional<std::string> reply =
      server::AnswerPoll(poll, display_mode_, seats_.SeatTextOf(handle), result_table_, TextChoice());
  if (reply) SendReply(*reply, handle);
}

void TFrmmain::SendReply(std::string_view reply, SocketHandle handle) {
  if (!wire::HasSignature(reply, wire::kPollSignature)) return;
  SendTo(handle, reply);
}

void TFrmmain::SendTo(SocketHandle handle, std::string_view bytes) {
  const auto found = connections_.find(handle);
  if (found == connections_.end()) return;
  QTcpSocket* socket = found->second.socket;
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
