// The connection window on Linux: Qt controls, socket and timers over the connection lifecycle.
#include "client/connection_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QTimer>

#include "client/colour_dialog.h"
#include "discovery_datagram.h"
#include "client/error_box.h"
#include "gbk_text.h"
#include "client/score_window.h"
#include "stored_text.h"
#include "platform/qt/widget_font.h"

namespace client {

using namespace client_texts;

// The base handler runs first. OnDoubleClick is empty until the constructor assigns it, and while
// it is empty the label acts as a plain QLabel.
void DoubleClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  QLabel::mouseDoubleClickEvent(event);
  if (OnDoubleClick) OnDoubleClick();
}

// Builds the controls at fixed pixel positions in a fixed-size window, then routes every button,
// socket, timer and datagram callback through RunHandler. An exception from any of them is shown
// in the error box and does not leave the Qt event loop.
ConnectionWindow::ConnectionWindow(const QString& program_path)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("connection_window");
  setFont(platform::WidgetFont());
  setFixedSize(311, 98);

  address_caption_ = new QLabel(this);
  address_caption_->setObjectName("address_caption");
  address_caption_->move(10, 18);
  address_edit_ = new QLineEdit(this);
  address_edit_->setObjectName("address_edit");
  address_edit_->setGeometry(84, 14, 121, 20);
  seat_caption_ = new DoubleClickLabel(this);
  seat_caption_->setObjectName("seat_caption");
  seat_caption_->move(211, 18);
  seat_box_ = new QComboBox(this);
  seat_box_->setObjectName("seat_box");
  seat_box_->setEditable(false);
  seat_box_->setGeometry(265, 14, 33, 20);
  connect_button_ = new QPushButton(this);
  connect_button_->setObjectName("connect_button");
  connect_button_->setGeometry(33, 40, 64, 25);
  connect_button_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  close_button_ = new QPushButton(this);
  close_button_->setObjectName("close_button");
  close_button_->setGeometry(216, 40, 64, 25);
  close_button_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  status_bar_ = new QStatusBar(this);
  status_bar_->setObjectName("status_bar");
  status_bar_->setSizeGripEnabled(false);
  status_bar_->setGeometry(0, 79, 311, 19);
  // The socket and both timers are children of this window, so Qt deletes them with it.
  socket_ = new ClientSocket(this);
  poll_timer_ = new QTimer(this);
  poll_timer_->setInterval(kPollInterval);
  // A precise timer keeps the poll ticks close to the 900 ms interval rather than rounding them to
  // a coarser timer granularity.
  poll_timer_->setTimerType(Qt::PreciseTimer);
  retry_timer_ = new QTimer(this);
  // Single shot matches the front-end contract that each StartRetryTimer call yields at most one
  // RetryTimerFired.
  retry_timer_->setSingleShot(true);

  connect(connect_button_, &QPushButton::clicked, this,
          [this] { RunHandler([this] { ToggleConnection(); }); });
  connect(close_button_, &QPushButton::clicked, this, [this] { RunHandler([this] { close(); }); });
  seat_caption_->OnDoubleClick = [this] { RunHandler([this] { OpenColourDialog(); }); };
  socket_->OnLookup = [this] { RunHandler([this] { lifecycle_.LookingUp(); }); };
  socket_->OnConnecting = [this] { RunHandler([this] { lifecycle_.Connecting(); }); };
  socket_->OnConnect = [this] { RunHandler([this] { lifecycle_.Connected(); }); };
  socket_->OnDisconnect = [this] { RunHandler([this] { lifecycle_.Disconnected(); }); };
  socket_->OnAttemptFailed = [this] { RunHandler([this] { lifecycle_.AttemptFailed(); }); };
  socket_->OnRead = [this] { RunHandler([this] { lifecycle_.Received(socket_->ReceiveAll()); }); };
  // The code travels by reference through both lambdas, so a lifecycle handler that sets it to 0
  // changes the socket's own value.
  socket_->OnError = [this](int& code) { RunHandler([this, &code] { lifecycle_.SocketError(code); }); };
  connect(poll_timer_, &QTimer::timeout, this,
          [this] { RunHandler([this] { lifecycle_.PollTimerFired(); }); });
  connect(retry_timer_, &QTimer::timeout, this,
          [this] { RunHandler([this] { lifecycle_.RetryTimerFired(); }); });

  // The datagram is captured by reference; this is sound only because RunHandler runs the call
  // before the callback returns.
  const auto heard = [this](const platform::ReceivedDatagram& datagram) {
    RunHandler([&] { lifecycle_.DatagramReceived(datagram.bytes, datagram.sender_address); });
  };
  // One port is bound to the discovery port to hear announcements. The other uses port 0, so the
  // system picks a free port; it sends the questions, and the replies come back to it. Both ports
  // feed DatagramReceived.
  announcement_port_ = platform::OpenUdpPort(discovery::kDiscoveryPort, heard);
  question_port_ = platform::OpenUdpPort(0, heard);

  // This must follow the control creation above, because Start calls back into SetCaptions,
  // SetSeatEntries and the other front-end methods that use those controls. If Start throws, the
  // error box shows it and the window is still built.
  RunHandler([&] { SetUp(program_path); });
  poll_timer_->start();

  // This centres the window on the primary screen. For example, on a 1920x1080 desktop the centre
  // is (959, 539), and subtracting (155, 49) places the window at (804, 490).
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desktop = screen->geometry();
    move(desktop.center() - QPoint(width() / 2, height() / 2));
  }
}

// Destructors must not throw, so leaving runs under RunHandler. The hotkey is unregistered before
// End closes any open connection.
ConnectionWindow::~ConnectionWindow() {
  RunHandler([this] { LeaveAndUnregister(); });
}

void ConnectionWindow::SetUp(const QString& program_path) {
  // The registrar must exist before RegisterShortCut, and the atom it returns goes to Start so
  // that HotKeyPressed can recognise the client hotkey. QFile::encodeName gives the path in the
  // file-system encoding that Start expects.
  hotkeys_ = platform::CreateHotKeyRegistrar(
      [this](platform::HotKeyAtom atom) { RunHandler([this, atom] { HotKeyPressed(atom); }); });
  const platform::HotKeyAtom atom =
      platform::RegisterShortCut(*hotkeys_, Plain(kCreate_HotKeyShortCut), Plain(kCreate_HotKeyName));
  lifecycle_.Start(QFile::encodeName(program_path).toStdString(), atom);
}

void ConnectionWindow::SetScoreWindow(ScoreWindow* score_window) {
  // Because score_window_ is a QPointer, it turns null when the score window is destroyed.
  // ScoreScreen and the hide methods rely on that.
  score_window_ = score_window;
}

void ConnectionWindow::EnterAddress(const QString& address) {
  address_edit_->setText(address);
}

QString ConnectionWindow::AddressText() const {
  return address_edit_->text();
}

bool ConnectionWindow::SelectSeat(const QString& seat) {
  // The lifecycle compares GBK texts, so the Qt string is converted first.
  return lifecycle_.SelectSeat(platform::ToGbk(seat));
}

QString ConnectionWindow::StatusText() const {
  return status_bar_->currentMessage();
}

void ConnectionWindow::ToggleConnection() {
  lifecycle_.ButtonClicked();
}

void ConnectionWindow::ConnectUnattended() {
  lifecycle_.ConnectUnattended();
}


void ConnectionWindow::HotKeyPressed(platform::HotKeyAtom atom) {
  lifecycle_.HotKeyPressed(atom);
}

void ConnectionWindow::OpenColourDialog() {
  // After Close the settings file is null, so from then on the dialog never opens. exec blocks
  // until the dialog is dismissed.
  if (!score_window_ || !SettingsFile()) return;
  ColourDialog dialog(this, *SettingsFile(), *score_window_);
  dialog.exec();
  dialog.hide();
}

void ConnectionWindow::closeEvent(QCloseEvent* event) {
  // Close writes the address and releases the settings file, but the connection stays open until
  // the destructor calls End. The event is always accepted, and Closed ends the program.
  RunHandler([this] { lifecycle_.Close(); });
  event->accept();
  emit Closed();
}

void ConnectionWindow::LeaveAndUnregister() {
  // hotkeys_ is null if SetUp failed before creating the registrar.
  if (hotkeys_) hotkeys_->Unregister(lifecycle_.HotKeyAtom());
  lifecycle_.End();
}

void ConnectionWindow::SetWindowTitle(const std::string& text) {
  setWindowTitle(platform::FromGbk(text));
}

void ConnectionWindow::SetApplicationTitle(const std::string& text) {
  client::SetApplicationTitle(platform::FromGbk(text));
}

void ConnectionWindow::SetCaptions(const ConnectionCaptions& captions) {
  address_caption_->setText(platform::FromGbk(captions.address));
  // adjustSize fits each label to its new text. The buttons keep their fixed geometry.
  address_caption_->adjustSize();
  seat_caption_->setText(platform::FromGbk(captions.seat));
  seat_caption_->adjustSize();
  connect_button_->setText(platform::FromGbk(captions.connect));
  close_button_->setText(platform::FromGbk(captions.close));
}

void ConnectionWindow::SetConnectCaption(const std::string& text) {
  connect_button_->setText(platform::FromGbk(text));
}

void ConnectionWindow::SetSeatEntries(const std::vector<std::string>& seats) {
  seat_box_->clear();
  for (const std::string& seat : seats) seat_box_->addItem(platform::FromGbk(seat));
  seat_box_->setCurrentIndex(0);
}

void ConnectionWindow::SelectSeatEntry(int index) {
  seat_box_->setCurrentIndex(index);
}

int ConnectionWindow::SelectedSeatEntry() const {
  return seat_box_->currentIndex();
}

std::string ConnectionWindow::TypedAddress() const {
  return platform::ToGbk(address_edit_->text());
}

void ConnectionWindow::SetAddressText(const std::string& text) {
  address_edit_->setText(platform::FromGbk(text));
}

void ConnectionWindow::FocusAddress() {
  address_edit_->setFocus();
}

void ConnectionWindow::ShowStatus(const std::string& text) {
  status_bar_->showMessage(platform::FromGbk(text));
}

// The address and port must be set before Open. Progress returns through the socket callbacks
// wired in the constructor.
void ConnectionWindow::OpenConnection(const std::string& address, std::uint16_t port) {
  socket_->SetAddress(address);
  socket_->SetPort(port);
  socket_->Open();
}

void ConnectionWindow::CloseConnection() {
  socket_->Close();
}

void ConnectionWindow::Send(const std::string& bytes) {
  socket_->SendBuf(bytes);
}

void ConnectionWindow::AskForServers() {
  // Without a question port no query goes out, and a searching screen hears only the announcements
  // on the discovery port.
  if (question_port_) question_port_->Broadcast(discovery::BuildQuery(), discovery::kDiscoveryPort);
}

void ConnectionWindow::StartRetryTimer(std::chrono::milliseconds wait) {
  // Starting an active QTimer restarts it, so a new wait replaces the one still pending.
  retry_timer_->start(wait);
}

void ConnectionWindow::StopRetryTimer() {
  retry_timer_->stop();
}

std::chrono::milliseconds ConnectionWindow::TimeOfDay() const {
  // The result ranges from 0 to 86,399,999 ms of local time.
  return std::chrono::milliseconds(QTime::currentTime().msecsSinceStartOfDay());
}

void ConnectionWindow::ShowConnectionWindow() {
  // raise and activateWindow bring the window in front of the score window and give it focus when
  // a person takes the screen over.
  show();
  raise();
  activateWindow();
}

void ConnectionWindow::HideConnectionWindow() {
  hide();
}

screen::ScoreView* ConnectionWindow::ScoreScreen() {
  return score_window_.data();
}

void ConnectionWindow::HideScoreWindow() {
  if (score_window_ && score_window_->isVisible()) score_window_->hide();
}

void ConnectionWindow::ClearScoreWindow() {
  // Captions are cleared even when the window is already hidden, so the next reply starts from
  // none.
  if (!score_window_) return;
  score_window_->ClearCaptions();
  if (score_window_->isVisible()) score_window_->hide();
}

}  // namespace client
