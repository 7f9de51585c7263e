// The connection window on Windows: Win32 controls, Winsock and timers over the connection lifecycle.
#include "client/windows/connection_window.h"

#include <commctrl.h>

#include "client/windows/colour_dialog.h"
#include "discovery_datagram.h"
#include "client/windows/error_box.h"
#include "platform/windows/window_font.h"
#include "platform/windows/window_object.h"
#include "score_screen/score_window.h"
#include "stored_text.h"
#include "wide_text.h"

namespace win {
namespace {

using namespace client_texts;

constexpr wchar_t kWindowClass[] = L"ScoreboardConnectionWindow";
// Private message that the ClientSocket posts to this window for each socket event; Handle passes
// it on to socket_->OnEvent. It lies in the WM_APP range, so it cannot clash with system messages.
constexpr UINT kSocketMessage = WM_APP + 1;
// The poll timer starts when the constructor finishes and runs for as long as the window exists;
// nothing in this class stops it.
constexpr UINT_PTR kPollTimer = 1;
// The retry timer fires only once per start, because Handle kills it on its first tick before
// telling the lifecycle; the lifecycle must start it again to get another retry.
constexpr UINT_PTR kRetryTimer = 2;
// Client-area size that the controls are laid out in; the status bar at y 79 with height 19 ends
// exactly at the bottom, 98.
constexpr int kClientWidth = 311;
constexpr int kClientHeight = 98;

// Each ID is passed as the HMENU of its child and comes back in LOWORD(wparam) of WM_COMMAND; the
// address caption and the status bar get ID 0 and are never matched.
enum Control : int {
  kAddressEdit = 100,
  kSeatCaption,
  kSeatBox,
  kConnectButton,
  kCloseButton,
};

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Control text is kept as GBK bytes in the lifecycle and converted to UTF-16 only at the Win32
// boundary.
void SetText(HWND window, const std::string& gbk) {
  SetWindowTextW(window, FromGbk(gbk).c_str());
}

}  // namespace

ConnectionWindow::ConnectionWindow(HINSTANCE instance, const std::string& program_path) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &WindowProc;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  window_class.lpszClassName = kWindowClass;
  RegisterClassExW(&window_class);

  // Fixed single border, the close box only, above other windows.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  const DWORD ex_style = WS_EX_TOPMOST;
  RECT frame{0, 0, kClientWidth, kClientHeight};
  // Grows the 311x98 client rectangle by the caption and border of this style, so the controls fit
  // the client area exactly.
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  // Passing this as the creation parameter lets WindowProc find the object through WindowOwner;
  // CreateControls and the socket both need window_, so they come after this call.
  window_ =
      CreateWindowExW(ex_style, kWindowClass, L"", style, CW_USEDEFAULT, CW_USEDEFAULT,
                      frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, this);
  CreateControls(instance);
  // Each socket callback reaches the lifecycle through RunHandler, so a throw shows an error box
  // instead of unwinding into the socket's event dispatch; the [&] captures are valid because
  // RunHandler runs the lambda at once.
  socket_ = std::make_unique<ClientSocket>(
      window_, kSocketMessage,
      ClientSocket::Handlers{
          [this] { RunHandler([this] { lifecycle_.LookingUp(); }); },
          [this] { RunHandler([this] { lifecycle_.Connecting(); }); },
          [this] { RunHandler([this] { lifecycle_.Connected(); }); },
          [this] { RunHandler([this] { lifecycle_.Disconnected(); }); },
          [this](const std::string& bytes) { RunHandler([&] { lifecycle_.Received(bytes); }); },
          [this](int& code) { RunHandler([&] { lifecycle_.SocketError(code); }); },
          [this] { RunHandler([this] { lifecycle_.AttemptFailed(); }); },
      });

  // Shared by both ports: announcements arriving on the discovery port and replies to this
  // client's queries are handled the same way, with the sender's address.
  const auto heard = [this](const platform::ReceivedDatagram& datagram) {
    RunHandler([&] { lifecycle_.DatagramReceived(datagram.bytes, datagram.sender_address); });
  };
  announcement_port_ = platform::OpenUdpPort(discovery::kDiscoveryPort, heard);
  // Port 0 lets the system pick a free port; AskForServers broadcasts from it, so replies return
  // here and not to the discovery port.
  question_port_ = platform::OpenUdpPort(0, heard);

  // Registering the hotkey and Start run as one handler, so a throw from registration skips Start
  // and is shown in a box.
  RunHandler([&] {
    hotkeys_ = platform::CreateHotKeyRegistrar(
        [this](platform::HotKeyAtom atom) { RunHandler([this, atom] { lifecycle_.HotKeyPressed(atom); }); });
    const platform::HotKeyAtom atom = platform::RegisterShortCut(
        *hotkeys_, client::Plain(kCreate_HotKeyShortCut), client::Plain(kCreate_HotKeyName));
    lifecycle_.Start(program_path, atom);
  });
  SetTimer(window_, kPollTimer, static_cast<UINT>(client::kPollInterval.count()), nullptr);
}

// The lifecycle ends first, while the socket, the ports and the window still exist for any
// front-end calls it makes; only then are they released.
ConnectionWindow::~ConnectionWindow() {
  RunHandler([this] {
    // hotkeys_ is null when creating the registrar threw in the constructor.
    if (hotkeys_) hotkeys_->Unregister(lifecycle_.HotKeyAtom());
    lifecycle_.End();
  });
  socket_.reset();
  announcement_port_.reset();
  question_port_.reset();
  hotkeys_.reset();
  if (window_ != nullptr) {
    // Clears the window's user-data slot before destroying the window.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  // The font is deleted only after the window and its child controls are gone, since they were
  // handed it with WM_SETFONT.
  if (font_ != nullptr) DeleteObject(font_);
}

void ConnectionWindow::CreateControls(HINSTANCE instance) {
  // The status bar class comes from the common controls, which must be initialised before it is
  // created.
  INITCOMMONCONTROLSEX common{sizeof common, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&common);
  font_ = win::CreateWindowFont();
  const auto child = [&](DWORD ex_style, const wchar_t* window_class, DWORD style, int x, int y, int width,
                         int height, int id) {
    HWND control =
        CreateWindowExW(ex_style, window_class, L"", WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                        window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
  };
  // Captions start with a size of 0x0; SetCaptions gives them the size of their text.
  address_caption_ = child(0, L"STATIC", SS_LEFT, 10, 18, 0, 0, 0);
  address_edit_ =
      child(WS_EX_CLIENTEDGE, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, 84, 14, 121, 20, kAddressEdit);
  seat_caption_ = child(0, L"STATIC", SS_LEFT | SS_NOTIFY, 211, 18, 0, 0, kSeatCaption);
  // The height of a drop-down list counts its open list too.
  seat_box_ =
      child(0, L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 265, 14, 33, 20 + 5 * 14, kSeatBox);
  // With wparam 0, this sets the height of the items in the open list, not of the selection field.
  SendMessageW(seat_box_, CB_SETITEMHEIGHT, 0, 12);
  connect_button_ = child(0, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 33, 40, 64, 25, kConnectButton);
  close_button_ = child(0, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 216, 40, 64, 25, kCloseButton);
  // CCS_NOPARENTALIGN and CCS_NORESIZE keep the bar at the given position and size instead of
  // docking it to the parent's bottom edge.
  status_bar_ = child(0, STATUSCLASSNAMEW, CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 0, 79,
                      kClientWidth, 19, 0);
  // A single-part bar; ShowStatus writes to it through SB_SIMPLEID.
  SendMessageW(status_bar_, SB_SIMPLE, TRUE, 0);
}

// Centres on the work area, so the taskbar is excluded; for a 1920x1040 work area and a 327x137
// frame, the window goes to 796, 451.
void ConnectionWindow::Show(int show_command) {
  RECT desktop{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &desktop, 0);
  RECT frame{};
  GetWindowRect(window_, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(window_, nullptr, desktop.left + (desktop.right - desktop.left - width) / 2,
               desktop.top + (desktop.bottom - desktop.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window_, show_command);
  UpdateWindow(window_);
}

void ConnectionWindow::EnterAddress(const std::string& gbk) {
  SetAddressText(gbk);
}

void ConnectionWindow::ConnectUnattended() {
  RunHandler([this] { lifecycle_.ConnectUnattended(); });
}

// Only clicks on the two buttons and a double-click on the seat caption act; the caption sends
// STN_DBLCLK only because it was created with SS_NOTIFY.
void ConnectionWindow::OnCommand(int control, int notification) {
  switch (control) {
    case kConnectButton:
      if (notification == BN_CLICKED) RunHandler([this] { lifecycle_.ButtonClicked(); });
      break;
    case kCloseButton:
      if (notification == BN_CLICKED) Close();
      break;
    case kSeatCaption:
      if (notification == STN_DBLCLK) RunHandler([this] { OpenColourDialog(); });
      break;
    default:
      break;
  }
}

void ConnectionWindow::OpenColourDialog() {
  // The dialog needs both the score window and the settings file; when either is missing, the
  // double-click does nothing.
  if (score_window_ == nullptr || SettingsFile() == nullptr) return;
  ColourDialog dialog(window_, *SettingsFile(), *score_window_);
  dialog.Run();
}

void ConnectionWindow::Close() {
  // The close button and WM_CLOSE can both arrive, and closed_ lets the lifecycle close only once;
  // PostQuitMessage ends the message loop, and the window itself is destroyed later by the
  // destructor.
  if (closed_) return;
  closed_ = true;
  RunHandler([this] { lifecycle_.Close(); });
  ShowWindow(window_, SW_HIDE);
  PostQuitMessage(0);
}

LRESULT CALLBACK ConnectionWindow::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = win::WindowOwner(window, message, lparam, &ConnectionWindow::window_);
  // Messages that arrive before WindowOwner links an object go to the default procedure.
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  return self->Handle(message, wparam, lparam);
}

LRESULT ConnectionWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kSocketMessage:
      if (socket_) socket_->OnEvent(wparam, lparam);
      return 0;
    case WM_TIMER:
      if (wparam == kPollTimer) RunHandler([this] { lifecycle_.PollTimerFired(); });
      // The retry timer is killed before the handler runs, so a handler that throws cannot leave
      // it repeating.
      if (wparam == kRetryTimer) {
        KillTimer(window_, kRetryTimer);
        RunHandler([this] { lifecycle_.RetryTimerFired(); });
      }
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    // WM_CLOSE is not passed to DefWindowProcW, so the window is only hidden here and is destroyed
    // in the destructor.
    case WM_CLOSE:
      Close();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

void ConnectionWindow::SetWindowTitle(const std::string& text) {
  SetText(window_, text);
}

void ConnectionWindow::SetApplicationTitle(const std::string& text) {
  win::SetApplicationTitle(text);
}

// Text is measured with the controls' font selected, so each caption's size matches how it is
// drawn; the previous font is restored before the DC is released.
void ConnectionWindow::SetCaptions(const client::ConnectionCaptions& captions) {
  // The two captions take the size of their text.
  HDC dc = GetDC(window_);
  HGDIOBJ old_font = SelectObject(dc, font_);
  for (const auto& [caption, text] :
       {std::pair{address_caption_, &captions.address}, {seat_caption_, &captions.seat}}) {
    const std::wstring wide = FromGbk(*text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SetWindowPos(caption, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowTextW(caption, wide.c_str());
  }
  SelectObject(dc, old_font);
  ReleaseDC(window_, dc);
  SetText(connect_button_, captions.connect);
  SetText(close_button_, captions.close);
}

void ConnectionWindow::SetConnectCaption(const std::string& text) {
  SetText(connect_button_, text);
}

// The list is refilled from scratch and its first entry selected; with an empty list nothing is
// selected.
void ConnectionWindow::SetSeatEntries(const std::vector<std::string>& seats) {
  SendMessageW(seat_box_, CB_RESETCONTENT, 0, 0);
  for (const std::string& seat : seats)
    SendMessageW(seat_box_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FromGbk(seat).c_str()));
  SendMessageW(seat_box_, CB_SETCURSEL, 0, 0);
}

void ConnectionWindow::SelectSeatEntry(int index) {
  SendMessageW(seat_box_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int ConnectionWindow::SelectedSeatEntry() const {
  // CB_GETCURSEL returns CB_ERR, which is -1, when nothing is selected.
  return static_cast<int>(SendMessageW(seat_box_, CB_GETCURSEL, 0, 0));
}

std::string ConnectionWindow::TypedAddress() const {
  return ToGbk(WindowText(address_edit_));
}

void ConnectionWindow::SetAddressText(const std::string& text) {
  SetText(address_edit_, text);
}

void ConnectionWindow::FocusAddress() {
  SetFocus(address_edit_);
}

void ConnectionWindow::ShowStatus(const std::string& text) {
  SendMessageW(status_bar_, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(FromGbk(text).c_str()));
}

void ConnectionWindow::OpenConnection(const std::string& address, std::uint16_t port) {
  socket_->Open(address, port);
}

void ConnectionWindow::CloseConnection() {
  socket_->Close();
}

void ConnectionWindow::Send(const std::string& bytes) {
  socket_->Send(bytes);
}

void ConnectionWindow::AskForServers() {
  // When the question port failed to open, asking for servers does nothing.
  if (question_port_) question_port_->Broadcast(discovery::BuildQuery(), discovery::kDiscoveryPort);
}

void ConnectionWindow::StartRetryTimer(std::chrono::milliseconds wait) {
  // SetTimer with an existing ID replaces that timer, so starting the retry again restarts the
  // wait.
  SetTimer(window_, kRetryTimer, static_cast<UINT>(wait.count()), nullptr);
}

void ConnectionWindow::StopRetryTimer() {
  KillTimer(window_, kRetryTimer);
}

// Milliseconds since local midnight; 13:05:07.250 gives 46800000 + 300000 + 7000 + 250 = 47107250.
std::chrono::milliseconds ConnectionWindow::TimeOfDay() const {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return std::chrono::hours(now.wHour) + std::chrono::minutes(now.wMinute) +
         std::chrono::seconds(now.wSecond) + std::chrono::milliseconds(now.wMilliseconds);
}

// The hotkey hands the screen to a person: the window comes up in front, where they can use it.
void ConnectionWindow::ShowConnectionWindow() {
  Show(SW_SHOWNORMAL);
  SetForegroundWindow(window_);
}

void ConnectionWindow::HideConnectionWindow() {
  ShowWindow(window_, SW_HIDE);
}

screen::ScoreView* ConnectionWindow::ScoreScreen() {
  return score_window_;
}

void ConnectionWindow::HideScoreWindow() {
  // Does nothing when the score window is missing or already hidden.
  if (score_window_ != nullptr && score_window_->WindowVisible()) score_window_->Hide();
}

void ConnectionWindow::ClearScoreWindow() {
  if (score_window_ == nullptr) return;
  score_window_->ClearCaptions();
  if (score_window_->WindowVisible()) score_window_->Hide();
}

}  // namespace win
