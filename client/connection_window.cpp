#include "connection_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include "client_read.h"
#include "error_box.h"
#include "result_fields.h"
#include "settings_path.h"
#include "shortcut.h"
#include "stored_text.h"
#include "score_window.h"
#include "colour_dialog.h"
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

void TDblClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  QLabel::mouseDoubleClickEvent(event);
  if (OnDblClick) OnDblClick();
}

TForm1::TForm1(const QString& program_path)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("Form1");
  setFont(WindowFont());
  setFixedSize(311, 98);

  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->move(10, 18);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  Edit1->setGeometry(84, 14, 121, 20);
  Label3 = new TDblClickLabel(this);
  Label3->setObjectName("Label3");
  Label3->move(211, 18);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setEditable(false);
  ComboBox1->setGeometry(265, 14, 33, 20);
  btnConnect = new QPushButton(this);
  btnConnect->setObjectName("btnConnect");
  btnConnect->setGeometry(33, 40, 64, 25);
  btnConnect->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  BitBtn2 = new QPushButton(this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setGeometry(216, 40, 64, 25);
  BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  StatusB = new QStatusBar(this);
  StatusB->setObjectName("StatusB");
  StatusB->setSizeGripEnabled(false);
  StatusB->setGeometry(0, 79, 311, 19);
  ClientS = new ClientSocket(this);
  Timer1 = new QTimer(this);
  Timer1->setInterval(kPollIntervalMs);
  Timer1->setTimerType(Qt::PreciseTimer);

  connect(btnConnect, &QPushButton::clicked, this, [this] { RunHandler([this] { btnConnectClick(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { RunHandler([this] { BitBtn2Click(); }); });
  Label3->OnDblClick = [this] { RunHandler([this] { Label3DblClick(); }); };
  ClientS->OnLookup = [this] { RunHandler([this] { ClientSLookup(); }); };
  ClientS->OnConnecting = [this] { RunHandler([this] { ClientSConnecting(); }); };
  ClientS->OnConnect = [this] { RunHandler([this] { ClientSConnect(); }); };
  ClientS->OnDisconnect = [this] { RunHandler([this] { ClientSDisconnect(); }); };
  ClientS->OnRead = [this] { RunHandler([this] { ClientSRead(); }); };
  ClientS->OnError = [this](int& code) { RunHandler([this, &code] { ClientSError(code); }); };
  connect(Timer1, &QTimer::timeout, this, [this] { RunHandler([this] { Timer1Timer(); }); });

  RunHandler([&] { FormCreate(program_path); });
  Timer1->start();

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desktop = screen->geometry();
    move(desktop.center() - QPoint(width() / 2, height() / 2));
  }
}

TForm1::~TForm1() {
  RunHandler([this] { FormDestroy(); });
}

void TForm1::FormCreate(const QString& program_path) {
  hotkeys_ = platform::CreateHotKeyRegistrar(
      [this](platform::HotKeyAtom atom) { RunHandler([this, atom] { HotKey(atom); }); });
  {
    std::uint16_t modifiers = 0;
    std::uint16_t key = 0;
    shortcut::ShortCutToHotKey(shortcut::ShortCutFromText(Plain(kFormCreate_HotKeyShortCut)), modifiers, key);
    hotkey_atom_ = platform::AddHotKeyAtom(Plain(kFormCreate_HotKeyName));
    hotkeys_->Register(hotkey_atom_, modifiers, key);
  }

  setWindowTitle(PlainText(kFormCreate_WindowTitle));
  Label1->setText(PlainText(kFormCreate_Label1));
  Label1->adjustSize();
  Label3->setText(PlainText(kFormCreate_Label3));
  Label3->adjustSize();
  btnConnect->setText(PlainText(kFormCreate_ConnectCaption));
  BitBtn2->setText(PlainText(kFormCreate_BitBtn2));
  SetApplicationTitle(windowTitle());

  ClientS->SetPort(static_cast<quint16>(std::stoi(Plain(kFormCreate_Port))));

  ComboBox1->clear();
  for (const char* seat :
       {kFormCreate_Seat1, kFormCreate_Seat2, kFormCreate_Seat3, kFormCreate_Seat4, kFormCreate_Seat5})
    ComboBox1->addItem(PlainText(seat));
  ComboBox1->setCurrentIndex(0);

  roster_ = std::make_unique<RosterList>();

  const std::string program = QFile::encodeName(program_path).toStdString();
  settings_ = std::make_unique<platform::ProfileFile>(
      ReplaceExtension(program, Plain(kFormCreate_SettingsExtension)));

  try {
    Edit1->setText(
        FromGbk(settings_->ReadString(Plain(kFormCreate_AddressSection), Plain(kFormCreate_AddressKey), "")));
    const std::string address = TrimmedAddress();
    if (!address.empty()) ClientS->SetAddress(address);
  } catch (...) {
    // The window starts with whatever was read.
  }
}

void TForm1::SetScoreWindow(TForm2* score_window) {
  score_window_ = score_window;
}

bool TForm1::SelectSeat(const QString& seat) {
  const int index = ComboBox1->findText(seat, Qt::MatchExactly);
  if (index < 0) return false;
  ComboBox1->setCurrentIndex(index);
  return true;
}

std::string TForm1::TrimmedAddress() const {
  return std::string(TrimBlanks(ToGbk(Edit1->text())));
}

void TForm1::ShowStatus(const QString& text) {
  StatusB->showMessage(text);
}

void TForm1::btnConnectClick() {
  if (btnConnect->text() == PlainText(kBtnConnectClick_ConnectCaption) && !ClientS->Active()) {
    // A click while an attempt is pending changes nothing: one connection at a time.
    if (ClientS->Connecting()) return;
    if (ComboBox1->currentIndex() > 4) return;
    const std::string address = TrimmedAddress();
    if (address.empty()) {
      ShowStatus(PlainText(kBtnConnectClick_EmptyAddressStatus));
      Edit1->setFocus();
      return;
    }
    ClientS->SetAddress(address);
    seat_text_ = ToGbk(ComboBox1->currentText());
    ClientS->Open();
  }
  if (btnConnect->text() == PlainText(kBtnConnectClick_DisconnectCaption) && ClientS->Active()) {
    ClientS->SendBuf(wire::BuildLeave(seat_text_));
    ClientS->Close();
  }
}

void TForm1::BitBtn2Click() {
  close();
}

void TForm1::HotKey(platform::HotKeyAtom atom) {
  if (atom != hotkey_atom_) return;
  if (score_window_ && score_window_->isVisible()) score_window_->hide();
  if (ClientS->Active()) btnConnectClick();
}

void TForm1::Label3DblClick() {
  if (!score_window_ || !settings_) return;
  TForm3 dialog(this, *settings_, *score_window_);
  dialog.RzColorEdit1->SetSelectedColor(score_window_->Label1->FontColour());
  dialog.RzColorEdit2->SetSelectedColor(score_window_->Label2->FontColour());
  dialog.exec();
  dialog.hide();
}

void TForm1::ClientSLookup() {
  ShowStatus(PlainText(kClientSLookup_Status));
}

void TForm1::ClientSConnecting() {
  ShowStatus(PlainText(kClientSConnecting_Status));
}

void TForm1::ClientSConnect() {
  setWindowTitle(
      FromGbk(Plain(kClientSConnect_TitlePrefix) + seat_text_ + Plain(kClientSConnect_TitleSuffix)));
  ClientS->SendBuf(wire::BuildRegister(seat_text_));
  btnConnect->setText(PlainText(kClientSConnect_DisconnectCaption));
  if (settings_) {
    // A settings file that cannot be written is reported; the connection goes on regardless.
    RunHandler([this] {
      settings_->WriteString(Plain(kClientSConnect_AddressSection), Plain(kClientSConnect_AddressKey),
                             TrimmedAddress());
    });
  }
  ShowStatus(FromGbk(seat_text_ + Plain(kClientSConnect_ConnectedStatus)));
}

void TForm1::ClientSDisconnect() {
  setWindowTitle(PlainText(kClientSDisconnect_WindowTitle));
  SetApplicationTitle(windowTitle());
  if (roster_) roster_->Clear();
  btnConnect->setText(PlainText(kClientSDisconnect_ConnectCaption));
  if (score_window_) {
    score_window_->ClearCaptions();
    if (score_window_->isVisible()) score_window_->hide();
  }
  ShowStatus(FromGbk(seat_text_ + Plain(kClientSDisconnect_Status)));
}

void TForm1::ClientSRead() {
  const std::string bytes = ClientS->ReceiveAll();
  ClientRead(bytes, roster_.get(), score_window_.data());
}

void TForm1::ClientSError(int& error_code) {
  if (error_code == 0) return;
  ShowStatus(PlainText(kClientSError_Status));
  error_code = 0;
}

void TForm1::Timer1Timer() {
  if (ClientS->Active()) ClientS->SendBuf(wire::BuildPoll(seat_text_));
}

void TForm1::closeEvent(QCloseEvent* event) {
  RunHandler([this] { FormClose(); });
  event->accept();
  emit Closed();
}

void TForm1::FormClose() {
  roster_.reset();
  std::unique_ptr<platform::ProfileFile> settings = std::move(settings_);
  if (!settings) return;
  // The window closes and the program ends even when the address cannot be written.
  RunHandler([&] {
    settings->WriteString(Plain(kFormClose_AddressSection), Plain(kFormClose_AddressKey), TrimmedAddress());
  });
}

void TForm1::FormDestroy() {
  if (hotkeys_) hotkeys_->Unregister(hotkey_atom_);
  if (ClientS->Active()) {
    ClientS->SendBuf(wire::BuildLeave(seat_text_));
    ClientS->Close();
  }
}
