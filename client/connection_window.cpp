#include "connection_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include "blank_trim.h"
#include "client_read.h"
#include "colour_dialog.h"
#include "error_box.h"
#include "score_window.h"
#include "settings_path.h"
#include "stored_text.h"
#include "wire_format.h"

using namespace client;
using namespace client_texts;

namespace {

constexpr int kPollIntervalMs = 900;

QFont WindowFont() {
  QFont font;
  font.setFamilies({"SimSun", QString::fromUtf8("宋体"), "WenQuanYi Zen Hei"});
  font.setPixelSize(12);
  return font;
}

}  // namespace

void DoubleClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  QLabel::mouseDoubleClickEvent(event);
  if (OnDoubleClick) OnDoubleClick();
}

ConnectionWindow::ConnectionWindow(const QString& program_path)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("connection_window");
  setFont(WindowFont());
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
  socket_ = new ClientSocket(this);
  poll_timer_ = new QTimer(this);
  poll_timer_->setInterval(kPollIntervalMs);
  poll_timer_->setTimerType(Qt::PreciseTimer);
  retry_timer_ = new QTimer(this);
  retry_timer_->setSingleShot(true);

  connect(connect_button_, &QPushButton::clicked, this,
          [this] { RunHandler([this] { ToggleConnection(); }); });
  connect(close_button_, &QPushButton::clicked, this, [this] { RunHandler([this] { close(); }); });
  seat_caption_->OnDoubleClick = [this] { RunHandler([this] { OpenColourDialog(); }); };
  socket_->OnLookup = [this] { RunHandler([this] { OnLookingUp(); }); };
  socket_->OnConnecting = [this] { RunHandler([this] { OnConnecting(); }); };
  socket_->OnConnect = [this] { RunHandler([this] { OnConnected(); }); };
  socket_->OnDisconnect = [this] { RunHandler([this] { OnDisconnected(); }); };
  socket_->OnAttemptFailed = [this] { RunHandler([this] { OnAttemptFailed(); }); };
  socket_->OnRead = [this] { RunHandler([this] { OnReceived(); }); };
  socket_->OnError = [this](int& code) { RunHandler([this, &code] { OnSocketError(code); }); };
  connect(poll_timer_, &QTimer::timeout, this, [this] { RunHandler([this] { SendPoll(); }); });
  connect(retry_timer_, &QTimer::timeout, this, [this] { RunHandler([this] { Connect(); }); });

  RunHandler([&] { SetUp(program_path); });
  poll_timer_->start();

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desktop = screen->geometry();
    move(desktop.center() - QPoint(width() / 2, height() / 2));
  }
}

ConnectionWindow::~ConnectionWindow() {
  RunHandler([this] { LeaveAndUnregister(); });
}

void ConnectionWindow::SetUp(const QString& program_path) {
  hotkeys_ = platform::CreateHotKeyRegistrar(
      [this](platform::HotKeyAtom atom) { RunHandler([this, atom] { HotKeyPressed(atom); }); });
  hotkey_atom_ =
      platform::RegisterShortCut(*hotkeys_, Plain(kCreate_HotKeyShortCut), Plain(kCreate_HotKeyName));

  setWindowTitle(PlainText(kCreate_WindowTitle));
  address_caption_->setText(PlainText(kCreate_AddressCaption));
  address_caption_->adjustSize();
  seat_caption_->setText(PlainText(kCreate_SeatCaption));
  seat_caption_->adjustSize();
  connect_button_->setText(PlainText(kCreate_ConnectCaption));
  close_button_->setText(PlainText(kCreate_CloseCaption));
  SetApplicationTitle(windowTitle());

  socket_->SetPort(static_cast<quint16>(std::stoi(Plain(kCreate_Port))));

  seat_box_->clear();
  for (const char* seat : {kCreate_Seat1, kCreate_Seat2, kCreate_Seat3, kCreate_Seat4, kCreate_Seat5})
    seat_box_->addItem(PlainText(seat));
  seat_box_->setCurrentIndex(0);

  roster_ = std::make_unique<RosterList>();

  const std::string program = QFile::encodeName(program_path).toStdString();
  settings_ =
      std::make_unique<settings::ProfileFile>(ReplaceExtension(program, Plain(kCreate_SettingsExtension)));

  try {
    address_edit_->setText(platform::FromGbk(
        settings_->ReadString(Plain(kCreate_AddressSection), Plain(kCreate_AddressKey), "")));
    const std::string address = TrimmedAddress();
    if (!address.empty()) socket_->SetAddress(address);
    ReadStartSettings();
  } catch (...) {
    // The window starts with whatever was read.
  }
}

// A screen set up to start by itself: its seat, and whether it connects at start. A seat that is
// no entry of the seat box leaves the first one chosen.
void ConnectionWindow::ReadStartSettings() {
  const std::string section = Plain(kCreate_StartSection);
  const std::string seat = settings_->ReadString(section, Plain(kCreate_SeatKey), "");
  if (!seat.empty()) SelectSeat(platform::FromGbk(seat));
  connects_at_start_ =
      strings::TrimBlanks(settings_->ReadString(section, Plain(kCreate_ConnectAtStartKey), "")) == "1";
}

void ConnectionWindow::SetScoreWindow(ScoreWindow* score_window) {
  score_window_ = score_window;
}

void ConnectionWindow::EnterAddress(const QString& address) {
  address_edit_->setText(address);
}

QString ConnectionWindow::AddressText() const {
  return address_edit_->text();
}

bool ConnectionWindow::SelectSeat(const QString& seat) {
  const int index = seat_box_->findText(seat, Qt::MatchExactly);
  if (index < 0) return false;
  seat_box_->setCurrentIndex(index);
  return true;
}

QString ConnectionWindow::StatusText() const {
  return status_bar_->currentMessage();
}

std::string ConnectionWindow::TrimmedAddress() const {
  return std::string(strings::TrimBlanks(platform::ToGbk(address_edit_->text())));
}

void ConnectionWindow::ShowStatus(const QString& text) {
  status_bar_->showMessage(text);
}

void ConnectionWindow::ToggleConnection() {
  switch (state_) {
    case ConnectionState::kDisconnected:
      // A click while an unattended screen waits tries at once.
      retry_timer_->stop();
      Connect();
      return;
    case ConnectionState::kConnecting:
      // A click while an attempt is pending changes nothing: one connection at a time.
      return;
    case ConnectionState::kConnected:
      Leave();
      return;
  }
}

void ConnectionWindow::Connect() {
  if (seat_box_->currentIndex() > 4) return;
  const std::string address = TrimmedAddress();
  if (address.empty()) {
    ShowStatus(PlainText(kConnect_EmptyAddressStatus));
    address_edit_->setFocus();
    return;
  }
  socket_->SetAddress(address);
  seat_text_ = platform::ToGbk(seat_box_->currentText());
  state_ = ConnectionState::kConnecting;
  socket_->Open();
}

void ConnectionWindow::ConnectUnattended() {
  unattended_ = true;
  if (state_ == ConnectionState::kDisconnected) Connect();
}

bool ConnectionWindow::RetryPending() const {
  return retry_timer_->isActive();
}

// Leaving is the operator's decision: an unattended screen stops trying too.
void ConnectionWindow::Leave() {
  StopRetrying();
  socket_->SendBuf(wire::BuildLeave(seat_text_));
  socket_->Close();
}

void ConnectionWindow::HotKeyPressed(platform::HotKeyAtom atom) {
  if (atom != hotkey_atom_) return;
  if (score_window_ && score_window_->isVisible()) score_window_->hide();
  if (state_ == ConnectionState::kConnected) {
    Leave();
  } else if (unattended_) {
    // An unattended screen that waits, or is trying, stays away as a connected one would.
    const bool trying = state_ == ConnectionState::kConnecting;
    StopRetrying();
    if (trying) socket_->Close();
    state_ = ConnectionState::kDisconnected;
    ShowStatus(platform::FromGbk(seat_text_ + Plain(kDisconnected_Status)));
  }
}

void ConnectionWindow::OpenColourDialog() {
  if (!score_window_ || !settings_) return;
  ColourDialog dialog(this, *settings_, *score_window_);
  dialog.exec();
  dialog.hide();
}

void ConnectionWindow::OnLookingUp() {
  ShowStatus(PlainText(kLookingUp_Status));
}

void ConnectionWindow::OnConnecting() {
  ShowStatus(PlainText(kConnecting_Status));
}

void ConnectionWindow::OnConnected() {
  state_ = ConnectionState::kConnected;
  setWindowTitle(
      platform::FromGbk(Plain(kConnected_TitlePrefix) + seat_text_ + Plain(kConnected_TitleSuffix)));
  socket_->SendBuf(wire::BuildRegister(seat_text_));
  connect_button_->setText(PlainText(kConnected_DisconnectCaption));
  if (settings_) {
    // A settings file that cannot be written is reported; the connection goes on regardless.
    RunHandler([this] {
      settings_->WriteString(Plain(kConnected_AddressSection), Plain(kConnected_AddressKey),
                             TrimmedAddress());
    });
  }
  ShowStatus(platform::FromGbk(seat_text_ + Plain(kConnected_Status)));
}

void ConnectionWindow::OnDisconnected() {
  state_ = ConnectionState::kDisconnected;
  setWindowTitle(PlainText(kDisconnected_WindowTitle));
  SetApplicationTitle(windowTitle());
  if (roster_) roster_->Clear();
  connect_button_->setText(PlainText(kDisconnected_ConnectCaption));
  if (score_window_) {
    score_window_->ClearCaptions();
    if (score_window_->isVisible()) score_window_->hide();
  }
  ShowStatus(platform::FromGbk(seat_text_ + Plain(kDisconnected_Status)));
  ScheduleRetry();
}

void ConnectionWindow::OnAttemptFailed() {
  state_ = ConnectionState::kDisconnected;
  ScheduleRetry();
}

void ConnectionWindow::ScheduleRetry() {
  if (!unattended_) return;
  const std::chrono::milliseconds wait = retry_schedule_.NextWait();
  retry_at_ = QDateTime::currentDateTime().addMSecs(wait.count()).toString(QStringLiteral("HH:mm:ss"));
  retry_timer_->start(wait);
  ShowRetryStatus();
}

void ConnectionWindow::ShowRetryStatus() {
  ShowStatus(platform::FromGbk(seat_text_ + Plain(kRetry_StatusPrefix)) + retry_at_ + PlainText(kRetry_StatusSuffix));
}

void ConnectionWindow::StopRetrying() {
  unattended_ = false;
  retry_timer_->stop();
}

void ConnectionWindow::OnReceived() {
  const std::string bytes = socket_->ReceiveAll();
  // The server answers: the next loss starts the waits again from the shortest.
  if (!bytes.empty()) retry_schedule_.Reset();
  ClientRead(bytes, roster_.get(), score_window_.data());
}

void ConnectionWindow::OnSocketError(int& error_code) {
  if (error_code == 0) return;
  ShowStatus(PlainText(kSocketError_Status));
  error_code = 0;
  // The error may come after the next try was planned: the status line keeps saying when.
  if (RetryPending()) ShowRetryStatus();
}

void ConnectionWindow::SendPoll() {
  if (socket_->Active()) socket_->SendBuf(wire::BuildPoll(seat_text_));
}

void ConnectionWindow::closeEvent(QCloseEvent* event) {
  RunHandler([this] { SaveAddressAndRelease(); });
  event->accept();
  emit Closed();
}

void ConnectionWindow::SaveAddressAndRelease() {
  StopRetrying();
  roster_.reset();
  std::unique_ptr<settings::ProfileFile> settings = std::move(settings_);
  if (!settings) return;
  // The window closes and the program ends even when the address cannot be written.
  RunHandler([&] {
    settings->WriteString(Plain(kClose_AddressSection), Plain(kClose_AddressKey), TrimmedAddress());
  });
}

void ConnectionWindow::LeaveAndUnregister() {
  StopRetrying();
  if (hotkeys_) hotkeys_->Unregister(hotkey_atom_);
  if (socket_->Active()) {
    socket_->SendBuf(wire::BuildLeave(seat_text_));
    socket_->Close();
  }
}
