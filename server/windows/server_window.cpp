// The server window on Windows over the server session: controls, sockets, tray icon and hotkeys.
#include "server/windows/server_window.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <string_view>

#include "common/handler_guard.h"
#include "console_text.h"
#include "local_addresses.h"
#include "platform/windows/window_font.h"
#include "platform/windows/window_object.h"
#include "platform/program_path.h"
#include "tray_pictures.h"
#include "window_settings.h"

using namespace server;

namespace win {
namespace {

// Class registered with the ANSI calls; this window's text is set with the A functions.
constexpr char kWindowClass[] = "ScoreboardServerWindow";
// Private messages in the WM_APP range: sockets_ posts socket events as the first, and the tray
// icon posts mouse events as the second.
constexpr UINT kSocketMessage = WM_APP + 1;
constexpr UINT kTrayMessage = WM_APP + 2;
// Timer ids on this window. Handle checks each WM_TIMER against all three.
constexpr UINT_PTR kSilenceTimer = 1;
constexpr UINT_PTR kTrayTimer = 2;
constexpr UINT_PTR kAnnounceTimer = 3;
// Tray menu command ids, returned by TrackPopupMenu. Both are far below the control ids, which
// start at 100.
constexpr int kExitMenuItem = 1;
constexpr int kControlRoomMenuItem = 2;

// Control ids come back as LOWORD(wparam) in WM_COMMAND, and OnCommand matches them. The values
// after 100 count up from it.
enum Control : int {
  kListenButton = 100,
  kCloseButton,
  kScreensList,
  kUnitNameRadio,
  kShortNameRadio,
  kScoreOnlyRadio,
  kFirstFileRadio,
  kSecondFileRadio,
  kControlRoomButton,
};

// The layout in pixels at 96 DPI, scaled to the screen's DPI; rows of text grow to the font's own
// height, so that no line is cut whatever font the system puts in the place of SimSun.
constexpr int kClientWidth = 182;
// The row that the control-room button adds below the other controls.
constexpr int kControlRoomRow = 26;
// 436 + 26 = 462 pixels at 96 DPI for the body above the status bar.
constexpr int kBodyHeight = 436 + kControlRoomRow;
// Minimum heights at 96 DPI; MeasureFont raises them to fit the real font.
constexpr int kStatusHeight = 19;
constexpr int kListItemHeight = 12;

// The one caption that is no stored text, in UTF-16 as the Linux window keeps it: in GBK it would
// carry the close button's caption in plain bytes.
constexpr wchar_t kExitItemCaption[] = L"退出服务端";

// Failures inside a handler are absorbed: the handler ends where it failed, nothing is shown,
// and the program goes on. None may cross the window procedure back into the system.
template <class Body>
void Guarded(Body&& body) {
  // Runs the body and drops any exception it throws; the callback ignores what was caught.
  platform::RunGuarded(std::forward<Body>(body), [](const std::exception*) {});
}

// Module handle of the running program, used for the class and every window created here.
HINSTANCE ThisProgram() {
  return GetModuleHandleA(nullptr);
}

}  // namespace

// The hotkey callback captures this and reaches session_. That is harmless during construction,
// because the callback does not run until a hotkey is pressed.
ServerWindow::ServerWindow(const std::string& version, std::optional<std::uint16_t> web_port)
    : hotkeys_([this](platform::HotKeyAtom atom) { Guarded([this, atom] { session_.HotKeyPressed(atom); }); }),
      settings_file_(platform::ProgramFolderText()),
      // The record goes beside the program, by its wide path on Windows; a log that cannot be
      // written is told once on the console and the server goes on.
      log_file_(platform::ProgramPath().parent_path() / "scoreboard-server.log",
                [](const std::string& notice) {
                  // Log failures go to standard error with the program's name as prefix.
                  platform::WriteToConsole(platform::ConsoleStream::kError, "scoreboard-server: " + notice + "\n");
                }),
      session_(*this, *this, hotkeys_, platform::ProgramFolderText()) {
  // Runs first, because the frame size below needs dpi_ and status_height_.
  MeasureFont();
  WNDCLASSEXA window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &WindowProc;
  window_class.hInstance = ThisProgram();
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
  window_class.lpszClassName = kWindowClass;
  RegisterClassExA(&window_class);

  // Fixed single border, system menu and minimise button only, always on top.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  // Combined with the style above, the window keeps a fixed size and stays above other windows.
  const DWORD ex_style = WS_EX_TOPMOST;
  // The client is the body plus the measured status bar; AdjustWindowRectEx grows it to the outer
  // frame.
  RECT frame{0, 0, Scaled(kClientWidth), Scaled(kBodyHeight) + status_height_};
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  // The title starts empty; SetCaptions sets it along with every control caption.
  window_ = CreateWindowExA(ex_style, kWindowClass, "", style, CW_USEDEFAULT, CW_USEDEFAULT,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                            ThisProgram(), this);
  // Creates sockets_ and tray_, which Listen, Send and ShowListening use, before the session is
  // started below.
  CreateControls();
  session_.SetLog(session_log_);
  session_.SetResumeStore(settings_file_);
  session_.SetProgramVersion(version);
  session_.SetConnectionFacts(*this);
  // The web side and its link to the session exist only when a port was given.
  if (web_port) {
    web_ = std::make_unique<web::WebSide>(*web_port, platform::ProgramPath().parent_path());
    web_link_ = std::make_unique<web::WebSessionLink>(*web_, session_);
    session_.AddObserver(*web_link_);
    session_.SetWebAddress(web_->StatusText());
  }
  // A failing start is absorbed, and the window goes on.
  Guarded([this] { session_.Start(); });
  SetTimer(window_, kSilenceTimer,
           static_cast<UINT>(std::chrono::milliseconds(kSilenceCheckInterval).count()), nullptr);
  // The announcer is opened after start and then observes the session; its timer calls
  // IntervalElapsed.
  announcer_ = OpenAnnouncer(session_.program_folder());
  session_.AddObserver(*announcer_);
  SetTimer(window_, kAnnounceTimer, static_cast<UINT>(std::chrono::milliseconds(kAnnounceInterval).count()), nullptr);
}

// The session ends first, while the sockets and window still exist. The control room, an owned
// window, goes before the tray and sockets, and the window is destroyed before the menu and font.
ServerWindow::~ServerWindow() {
  Guarded([this] { session_.End(); });
  control_room_.reset();
  tray_.reset();
  sockets_.reset();
  if (window_ != nullptr) DestroyWindow(window_);
  if (tray_menu_ != nullptr) DestroyMenu(tray_menu_);
  if (font_ != nullptr) DeleteObject(font_);
}

// Reads the screen's vertical DPI, using 96 if it reads as zero or less, and measures a 12-pixel
// font scaled to that DPI.
void ServerWindow::MeasureFont() {
  HDC screen = GetDC(nullptr);
  dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
  if (dpi_ <= 0) dpi_ = 96;
  font_ = win::CreateWindowFont(FW_NORMAL, Scaled(12));
  const HGDIOBJ was = SelectObject(screen, font_);
  TEXTMETRICA metrics{};
  GetTextMetricsA(screen, &metrics);
  SelectObject(screen, was);
  ReleaseDC(nullptr, screen);
  const int text_height = metrics.tmHeight + metrics.tmExternalLeading;
  // Example at 96 DPI with text 15 high: items get max(12, 16) = 16 and the status bar gets
  // max(19, 21) = 21.
  item_height_ = std::max(Scaled(kListItemHeight), text_height + 1);
  status_height_ = std::max(Scaled(kStatusHeight), text_height + Scaled(6));
}

// MulDiv rounds to nearest. Example at 120 DPI: 182 * 120 / 96 = 227.5, which becomes 228.
int ServerWindow::Scaled(int pixels) const {
  return MulDiv(pixels, dpi_, 96);
}

void ServerWindow::CreateControls() {
  // Needed for the status bar class.
  INITCOMMONCONTROLSEX common{sizeof common, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&common);
  // `place` takes real pixels; `child` takes 96-DPI pixels and scales them.
  const auto place = [this](DWORD ex_style, const char* window_class, DWORD style, int x, int y, int width,
                            int height, int id) {
    HWND control = CreateWindowExA(ex_style, window_class, "", WS_CHILD | style, x, y, width, height, window_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ThisProgram(), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
  };
  // Placed at 96 DPI's pixels, scaled.
  const auto child = [this, &place](DWORD ex_style, const char* window_class, DWORD style, int x, int y,
                                    int width, int height, int id) {
    return place(ex_style, window_class, style, Scaled(x), Scaled(y), Scaled(width), Scaled(height), id);
  };

  // CCS_NORESIZE and CCS_NOPARENTALIGN keep the bar at the given place instead of sizing itself to
  // the parent's bottom edge.
  status_bar_ = place(0, STATUSCLASSNAMEA, WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 0,
                      Scaled(kBodyHeight), Scaled(kClientWidth), status_height_, 0);
  // One simple part; ShowStatus writes to SB_SIMPLEID.
  SendMessageA(status_bar_, SB_SIMPLE, TRUE, 0);

  // Kept here and never seen, as in the Linux window, where the list covers it.
  result_table_view_ =
      child(WS_EX_CLIENTEDGE, "EDIT",
            ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_HSCROLL | WS_VSCROLL | WS_DISABLED, 28, 40,
            145, 233, 0);

  // WM_CTLCOLORSTATIC colours this title blue.
  screens_title_ = child(0, "STATIC", WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE | SS_SUNKEN, 1, 1, 180, 22, 0);
  screens_list_ =
      child(WS_EX_CLIENTEDGE, "LISTBOX", WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 1, 23,
            180, 305, kScreensList);
  // Every list item uses the height measured from the font.
  SendMessageA(screens_list_, LB_SETITEMHEIGHT, 0, item_height_);

  // The group boxes are created before the radios they frame and are pushed to the bottom of the
  // z-order further down.
  text_choice_group_ = child(0, "BUTTON", WS_VISIBLE | BS_GROUPBOX, 2, 329, 178, 36, 0);
  // Clear of the group's left edge, which would cut its circle.
  unit_name_radio_ = child(0, "BUTTON", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 9, 343, 46,
                           17, kUnitNameRadio);
  short_name_radio_ = child(0, "BUTTON", WS_VISIBLE | BS_AUTORADIOBUTTON, 59, 343, 48, 17, kShortNameRadio);
  // As wide as in the Linux window, past the group's edge.
  score_only_radio_ = child(0, "BUTTON", WS_VISIBLE | BS_AUTORADIOBUTTON, 113, 343, 113, 17, kScoreOnlyRadio);
  // The second group sits just below the first; the file radios at y 379 lie inside it.
  file_choice_group_ = child(0, "BUTTON", WS_VISIBLE | BS_GROUPBOX, 2, 365, 178, 36, 0);
  first_file_radio_ = child(0, "BUTTON", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 20, 379, 49,
                            17, kFirstFileRadio);
  second_file_radio_ =
      child(0, "BUTTON", WS_VISIBLE | BS_AUTORADIOBUTTON, 113, 379, 49, 17, kSecondFileRadio);
  // WS_GROUP here ends the radio group started at the first file radio, so arrow keys stay inside
  // each group.
  listen_button_ =
      child(0, "BUTTON", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, 11, 406, 64, 25, kListenButton);
  close_button_ = child(0, "BUTTON", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 109, 406, 64, 25, kCloseButton);
  // The full-width button sits one control-room row below Listen and Close.
  control_room_button_ = child(0, "BUTTON", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 11, 406 + kControlRoomRow,
                               162, 25, kControlRoomButton);
  // Each child is created under the ones before it: the groups go below the buttons they hold.
  for (HWND below : {text_choice_group_, file_choice_group_})
    SetWindowPos(below, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  // Each handler casts the socket to a ConnectionId and runs guarded. Send, Drop and PeerAddress
  // cast back through uint32_t.
  sockets_ = std::make_unique<AsyncSockets>(
      window_, kSocketMessage,
      AsyncSockets::Handlers{
          [this](SOCKET socket) { Guarded([&] { session_.Accepted(static_cast<ConnectionId>(socket)); }); },
          [this](SOCKET socket, std::string_view bytes) {
            Guarded([&] { session_.Received(static_cast<ConnectionId>(socket), bytes); });
          },
          [this](SOCKET socket) { Guarded([&] { session_.PeerClosed(static_cast<ConnectionId>(socket)); }); },
          [this](SOCKET socket) { Guarded([&] { session_.Failed(static_cast<ConnectionId>(socket)); }); },
      });

  // The control room item is created empty; SetCaptions fills in its caption.
  tray_menu_ = CreatePopupMenu();
  AppendMenuA(tray_menu_, MF_STRING, kControlRoomMenuItem, "");
  // Added with the wide call, so its caption stays UTF-16.
  AppendMenuW(tray_menu_, MF_STRING, kExitMenuItem, kExitItemCaption);
  tray_ = std::make_unique<TrayIcon>(window_, kTrayMessage, kTrayTimer, TrayPictures());
}

// Every caption arrives through the ANSI calls.
void ServerWindow::SetCaptions(const ServerCaptions& captions) {
  SetWindowTextA(window_, captions.window_title.c_str());
  const auto set = [](HWND control, const std::string& text) { SetWindowTextA(control, text.c_str()); };
  set(screens_title_, captions.screens_title);
  set(text_choice_group_, captions.text_choice_title);
  set(file_choice_group_, captions.file_choice_title);
  set(unit_name_radio_, captions.unit_name_choice);
  set(short_name_radio_, captions.short_name_choice);
  set(score_only_radio_, captions.score_only_choice);
  set(first_file_radio_, captions.first_file_choice);
  set(second_file_radio_, captions.second_file_choice);
  set(listen_button_, captions.listen_button);
  set(close_button_, captions.close_button);
  set(control_room_button_, captions.control_room_button);
  ModifyMenuA(tray_menu_, kControlRoomMenuItem, MF_BYCOMMAND | MF_STRING, kControlRoomMenuItem,
              captions.control_room_button.c_str());
  // Used only when the control room is first created; a control room that already exists keeps its
  // title.
  control_room_title_ = captions.control_room_window_title;
}

// Every radio is set explicitly, so exactly the chosen one in each group is checked.
void ServerWindow::SelectChoices(ResultTextChoice text, ResultFileChoice file) {
  const auto check = [](HWND radio, bool on) {
    SendMessageA(radio, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
  };
  check(unit_name_radio_, text == ResultTextChoice::UnitName);
  check(short_name_radio_, text == ResultTextChoice::SecondName);
  check(score_only_radio_, text == ResultTextChoice::ScoreOnly);
  check(first_file_radio_, file == ResultFileChoice::First);
  check(second_file_radio_, file == ResultFileChoice::Second);
}

void ServerWindow::SetListenCaption(const std::string& text) {
  SetWindowTextA(listen_button_, text.c_str());
}

void ServerWindow::ShowStatus(const std::string& text) {
  SendMessageA(status_bar_, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(text.c_str()));
}

// The title is copied into 256 bytes and longer titles are cut. MB_DEFBUTTON2 makes Cancel the
// default, so Enter does not confirm.
bool ServerWindow::Confirm(const std::string& question) {
  char title[256] = {};
  GetWindowTextA(window_, title, sizeof title);
  // The window stays on top: the question must come up in front of it.
  return MessageBoxA(window_, question.c_str(), title, MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2) == IDOK;
}

// When stopped, the animation ends and the icon rests on index 1.
void ServerWindow::ShowListening(bool listening) {
  tray_->SetAnimate(listening);
  if (!listening) tray_->SetIconIndex(1);
}

// Clears the list and adds the lines in order.
void ServerWindow::ShowSeatLines(const std::vector<std::string>& lines) {
  SendMessageA(screens_list_, LB_RESETCONTENT, 0, 0);
  for (const std::string& line : lines)
    SendMessageA(screens_list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

// Example: "a\nb\r\nc" becomes "a\r\nb\r\nc"; an existing CR LF is left alone.
void ServerWindow::ShowResultTable(const std::string& text) {
  // An edit control breaks lines at CR LF only.
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) shown += '\r';
    shown += text[i];
  }
  SetWindowTextA(result_table_view_, shown.c_str());
}

bool ServerWindow::Listen(std::uint16_t port, int backlog) {
  return sockets_->Listen(port, backlog);
}

void ServerWindow::StopListening() {
  sockets_->CloseListener();
}

// The id goes through uint32_t back to a SOCKET. Anything that would push the waiting bytes past
// kMaxUnsentBytes is not kept.
void ServerWindow::Send(ConnectionId id, std::string_view bytes) {
  sockets_->Send(static_cast<SOCKET>(static_cast<std::uint32_t>(id)), bytes,
                 static_cast<std::size_t>(kMaxUnsentBytes));
}

void ServerWindow::Drop(ConnectionId id) {
  sockets_->Drop(static_cast<SOCKET>(static_cast<std::uint32_t>(id)));
}

std::string ServerWindow::PeerAddress(ConnectionId id) const {
  return sockets_->PeerAddress(static_cast<SOCKET>(static_cast<std::uint32_t>(id)));
}

std::vector<std::string> ServerWindow::LocalAddresses() const {
  return platform::LocalIpv4Addresses();
}

// Centres the window in the work area without resizing it or changing its z-order. Example: a
// 1920-wide area and a 200-wide frame put the left edge at 860.
void ServerWindow::Show(int show_command) {
  RECT desktop{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &desktop, 0);
  RECT frame{};
  GetWindowRect(window_, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(window_, nullptr, desktop.left + (desktop.right - desktop.left - width) / 2,
               desktop.top + (desktop.bottom - desktop.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window_, show_command);
  UpdateWindow(window_);
  // Tells the session only after the window is shown and painted.
  Guarded([this] { session_.FirstShown(); });
}

// If the session refuses, nothing happens. Otherwise the session closes, and the quit message ends
// WinMain's GetMessage loop with code 0.
void ServerWindow::Close() {
  bool may_close = true;
  Guarded([this, &may_close] { may_close = session_.MayClose(); });
  if (!may_close) return;
  Guarded([this] { session_.Close(); });
  // Hidden in the tray or not, closing the window ends the program.
  PostQuitMessage(0);
}


// Created on first use and kept afterwards. Closing it only hides it, so later calls show the same
// window.
void ServerWindow::ShowControlRoom() {
  if (!control_room_) {
    control_room_ =
        std::make_unique<ControlRoomWindow>(window_, control_room_title_, session_, session_.program_folder());
  }
  control_room_->Show();
}

std::optional<std::chrono::microseconds> ServerWindow::RoundTrip(ConnectionId id) const {
  return sockets_->RoundTrip(static_cast<SOCKET>(id));
}

std::size_t ServerWindow::BytesWaiting(ConnectionId id) const {
  return sockets_->BytesWaiting(static_cast<SOCKET>(id));
}

// Brings the window back from the tray or from being minimised, and puts it in front.
void ServerWindow::RestoreFromTray() {
  ShowWindow(window_, SW_RESTORE);
  SetForegroundWindow(window_);
}

// Each case acts only on its own notification; other notifications from the same control are
// ignored.
void ServerWindow::OnCommand(int control, int notification) {
  switch (control) {
    case kListenButton:
      if (notification == BN_CLICKED) Guarded([this] { session_.ListenButtonClicked(); });
      break;
    case kCloseButton:
      if (notification == BN_CLICKED) Close();
      break;
    case kControlRoomButton:
      if (notification == BN_CLICKED) Guarded([this] { ShowControlRoom(); });
      break;
    case kScreensList:
      // A list box tells of left double-clicks only.
      if (notification == LBN_DBLCLK) Guarded([this] { session_.SeatListDoubleClicked(); });
      break;
    case kUnitNameRadio:
      if (notification == BN_CLICKED) Guarded([this] { session_.TextChoiceClicked(ResultTextChoice::UnitName); });
      break;
    case kShortNameRadio:
      if (notification == BN_CLICKED) Guarded([this] { session_.TextChoiceClicked(ResultTextChoice::SecondName); });
      break;
    case kScoreOnlyRadio:
      if (notification == BN_CLICKED) Guarded([this] { session_.TextChoiceClicked(ResultTextChoice::ScoreOnly); });
      break;
    case kFirstFileRadio:
      if (notification == BN_CLICKED) Guarded([this] { session_.FileChoiceClicked(ResultFileChoice::First); });
      break;
    case kSecondFileRadio:
      if (notification == BN_CLICKED) Guarded([this] { session_.FileChoiceClicked(ResultFileChoice::Second); });
      break;
    default:
      break;
  }
}

// A left double-click restores the window; a right-button release opens the menu at the pointer.
void ServerWindow::OnTrayEvent(LPARAM mouse_message) {
  if (mouse_message == WM_LBUTTONDBLCLK) {
    RestoreFromTray();
  } else if (mouse_message == WM_RBUTTONUP) {
    POINT at{};
    GetCursorPos(&at);
    // The menu closes when the pointer leaves it for elsewhere only if the window is in front.
    SetForegroundWindow(window_);
    // TPM_RETURNCMD returns the chosen id, or 0 if nothing was chosen, instead of posting
    // WM_COMMAND.
    const int chosen = static_cast<int>(
        TrackPopupMenu(tray_menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr));
    if (chosen == kExitMenuItem) Close();
    if (chosen == kControlRoomMenuItem) Guarded([this] { ShowControlRoom(); });
  }
}

// No exception handler here; each call into the session goes through Guarded.
LRESULT CALLBACK ServerWindow::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = win::WindowOwner(window, message, lparam, &ServerWindow::window_);
  if (self == nullptr) return DefWindowProcA(window, message, wparam, lparam);
  return self->Handle(message, wparam, lparam);
}

LRESULT ServerWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kSocketMessage:
      // sockets_ is checked because messages can arrive before CreateControls has made it.
      if (sockets_) sockets_->OnEvent(wparam, lparam);
      return 0;
    case kTrayMessage:
      OnTrayEvent(lparam);
      return 0;
    case WM_TIMER:
      if (wparam == kSilenceTimer) Guarded([this] { session_.SilenceTimerFired(); });
      if (wparam == kTrayTimer && tray_) tray_->Step();
      if (wparam == kAnnounceTimer) Guarded([this] { announcer_->IntervalElapsed(); });
      return 0;
    case WM_COMMAND:
      // A menu command has lparam 0 and notification 0. Item 1 is the exit item, since no control
      // uses id 1.
      if (lparam == 0 && HIWORD(wparam) == 0 && LOWORD(wparam) == kExitMenuItem)
        Close();
      else
        OnCommand(LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_CTLCOLORSTATIC:
      // The title of the list is blue.
      if (reinterpret_cast<HWND>(lparam) == screens_title_) {
        HDC dc = reinterpret_cast<HDC>(wparam);
        SetTextColor(dc, RGB(0, 0, 255));
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
      }
      break;
    case WM_SIZE:
      // Minimised, the window leaves the taskbar for the tray (where there is one to come back from).
      if (wparam == SIZE_MINIMIZED && tray_ && tray_->Shown()) ShowWindow(window_, SW_HIDE);
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    // Only edges are drawn. The background comes from the class brush, and the controls draw
    // themselves.
    case WM_PAINT: {
      // The two panels are edges only, drawn under the controls: the raised body and the
      // lowered panel of the choices and buttons.
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      RECT body{0, 0, Scaled(kClientWidth), Scaled(kBodyHeight)};
      DrawEdge(dc, &body, BDR_RAISEDINNER, BF_RECT);
      RECT controls{Scaled(1), Scaled(328), Scaled(181), Scaled(kBodyHeight - 1)};
      DrawEdge(dc, &controls, BDR_SUNKENOUTER, BF_RECT);
      EndPaint(window_, &paint);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcA(window_, message, wparam, lparam);
}

}  // namespace win
