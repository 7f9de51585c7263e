// The server window on Windows over the server core: controls, sockets, tray icon and hotkeys.
#include "server_window.h"

#include <commctrl.h>

#include <exception>
#include <string_view>

#include "handler_guard.h"
#include "program_path.h"
#include "server_texts.h"
#include "tcp_keepalive.h"
#include "tray_pictures.h"
#include "window_settings.h"

namespace server {
namespace {

constexpr char kWindowClass[] = "ScoreboardServerWindow";
constexpr UINT kSocketMessage = WM_APP + 1;
constexpr UINT kTrayMessage = WM_APP + 2;
constexpr UINT_PTR kSilenceTimer = 1;
constexpr UINT_PTR kTrayTimer = 2;
constexpr int kExitMenuItem = 1;
constexpr int kPreviewMenuItem = 2;

enum Control : int {
  kListenButton = 100,
  kCloseButton,
  kScreensList,
  kUnitNameRadio,
  kShortNameRadio,
  kScoreOnlyRadio,
  kFirstFileRadio,
  kSecondFileRadio,
  kPreviewButton,
};

constexpr int kClientWidth = 182;
// The row that the preview button adds below the other controls.
constexpr int kPreviewRow = 26;
constexpr int kClientHeight = 455 + kPreviewRow;

// The one caption that is no stored text, in UTF-16 as the Linux window keeps it: in GBK it would
// carry the close button's caption in plain bytes.
constexpr wchar_t kExitItemCaption[] = L"退出服务端";
// "宋体" as the GBK bytes that the ANSI functions take on code page 936.
constexpr char kWindowFontFace[] = "\xCB\xCE\xCC\xE5";

// Failures inside a handler are absorbed: the handler ends where it failed, nothing is shown,
// and the program goes on. None may cross the window procedure back into the system.
template <class Body>
void Guarded(Body&& body) {
  platform::RunGuarded(std::forward<Body>(body), [](const std::exception*) {});
}

HINSTANCE ThisProgram() {
  return GetModuleHandleA(nullptr);
}

}  // namespace

ServerWindow::ServerWindow(std::optional<std::uint16_t> web_port)
    : core_(Plain(server_texts::kSeatLinePrefix), Plain(server_texts::kSeatLineSeparator)) {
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
  const DWORD ex_style = WS_EX_TOPMOST;
  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  window_ = CreateWindowExA(ex_style, kWindowClass, "", style, CW_USEDEFAULT, CW_USEDEFAULT,
                            frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                            ThisProgram(), this);
  CreateControls();
  if (web_port) web_ = std::make_unique<web::WebSide>(*web_port, platform::ProgramPath().parent_path());
  Guarded([this] {
    SetTexts();
    port_ = ServerPort();
    RegisterHotKeys();
  });
  SetTimer(window_, kSilenceTimer,
           static_cast<UINT>(std::chrono::milliseconds(kSilenceCheckInterval).count()), nullptr);
}

ServerWindow::~ServerWindow() {
  Guarded([this] {
    if (!hotkeys_) return;
    hotkeys_->Unregister(splash_atom_);
    hotkeys_->Unregister(results_atom_);
  });
  preview_.reset();
  tray_.reset();
  sockets_.reset();
  if (window_ != nullptr) DestroyWindow(window_);
  if (tray_menu_ != nullptr) DestroyMenu(tray_menu_);
  if (font_ != nullptr) DeleteObject(font_);
}

void ServerWindow::CreateControls() {
  INITCOMMONCONTROLSEX common{sizeof common, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&common);
  font_ = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kWindowFontFace);
  const auto child = [this](DWORD ex_style, const char* window_class, DWORD style, int x, int y, int width,
                            int height, int id) {
    HWND control = CreateWindowExA(ex_style, window_class, "", WS_CHILD | style, x, y, width, height, window_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ThisProgram(), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
  };

  status_bar_ = child(0, STATUSCLASSNAMEA, WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 0,
                      436 + kPreviewRow, 182, 19, 0);
  SendMessageA(status_bar_, SB_SIMPLE, TRUE, 0);

  // Kept here and never seen, as in the Linux window, where the list covers it.
  result_table_view_ =
      child(WS_EX_CLIENTEDGE, "EDIT",
            ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_HSCROLL | WS_VSCROLL | WS_DISABLED, 28, 40,
            145, 233, 0);

  screens_title_ = child(0, "STATIC", WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE | SS_SUNKEN, 1, 1, 180, 22, 0);
  screens_list_ =
      child(WS_EX_CLIENTEDGE, "LISTBOX", WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 1, 23,
            180, 305, kScreensList);
  SendMessageA(screens_list_, LB_SETITEMHEIGHT, 0, 12);

  text_choice_group_ = child(0, "BUTTON", WS_VISIBLE | BS_GROUPBOX, 2, 329, 178, 36, 0);
  unit_name_radio_ = child(0, "BUTTON", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 5, 343, 48,
                           17, kUnitNameRadio);
  short_name_radio_ = child(0, "BUTTON", WS_VISIBLE | BS_AUTORADIOBUTTON, 59, 343, 48, 17, kShortNameRadio);
  // As wide as in the Linux window, past the group's edge.
  score_only_radio_ = child(0, "BUTTON", WS_VISIBLE | BS_AUTORADIOBUTTON, 113, 343, 113, 17, kScoreOnlyRadio);
  file_choice_group_ = child(0, "BUTTON", WS_VISIBLE | BS_GROUPBOX, 2, 365, 178, 36, 0);
  first_file_radio_ = child(0, "BUTTON", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON, 20, 379, 49,
                            17, kFirstFileRadio);
  second_file_radio_ =
      child(0, "BUTTON", WS_VISIBLE | BS_AUTORADIOBUTTON, 113, 379, 49, 17, kSecondFileRadio);
  listen_button_ =
      child(0, "BUTTON", WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON, 11, 406, 64, 25, kListenButton);
  close_button_ = child(0, "BUTTON", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 109, 406, 64, 25, kCloseButton);
  preview_button_ = child(0, "BUTTON", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 11, 406 + kPreviewRow, 162,
                          25, kPreviewButton);
  SendMessageA(short_name_radio_, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(first_file_radio_, BM_SETCHECK, BST_CHECKED, 0);
  // Each child is created under the ones before it: the groups go below the buttons they hold.
  for (HWND below : {text_choice_group_, file_choice_group_})
    SetWindowPos(below, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  sockets_ = std::make_unique<AsyncSockets>(
      window_, kSocketMessage,
      AsyncSockets::Handlers{
          [this](SOCKET socket) {
            Guarded([this, socket] {
              platform::EnableKeepAlive(static_cast<std::intptr_t>(socket));
              // A socket handle is reused only after its connection is gone.
              on_air_.Forget(static_cast<ConnectionId>(socket));
              Apply(core_.Connected(static_cast<ConnectionId>(socket), Clock::now()));
            });
          },
          [this](SOCKET socket, std::string_view bytes) {
            Guarded([&] { Apply(core_.Received(static_cast<ConnectionId>(socket), bytes, Clock::now())); });
          },
          [this](SOCKET socket) { Guarded([&] { Apply(core_.Closed(static_cast<ConnectionId>(socket))); }); },
          [this](SOCKET socket) { Guarded([&] { Apply(core_.Failed(static_cast<ConnectionId>(socket))); }); },
      });

  tray_menu_ = CreatePopupMenu();
  AppendMenuA(tray_menu_, MF_STRING, kPreviewMenuItem, "");
  AppendMenuW(tray_menu_, MF_STRING, kExitMenuItem, kExitItemCaption);
  tray_ = std::make_unique<TrayIcon>(window_, kTrayMessage, kTrayTimer, TrayPictures());
}

void ServerWindow::SetTexts() {
  const std::string title = Plain(server_texts::kWindowTitle);
  SetWindowTextA(window_, title.c_str());
  const auto set = [](HWND control, const char* stored) { SetWindowTextA(control, Plain(stored).c_str()); };
  set(screens_title_, server_texts::kScreensListTitle);
  set(text_choice_group_, server_texts::kTextChoiceTitle);
  set(file_choice_group_, server_texts::kFileChoiceTitle);
  set(unit_name_radio_, server_texts::kUnitNameChoice);
  set(short_name_radio_, server_texts::kShortNameChoice);
  set(score_only_radio_, server_texts::kScoreOnlyChoice);
  set(first_file_radio_, server_texts::kFirstFileChoice);
  set(second_file_radio_, server_texts::kSecondFileChoice);
  set(listen_button_, server_texts::kListenButtonFirstCaption);
  set(close_button_, server_texts::kCloseButtonCaption);
  set(preview_button_, server_texts::kPreviewButtonCaption);
  const std::string preview = Plain(server_texts::kPreviewButtonCaption);
  ModifyMenuA(tray_menu_, kPreviewMenuItem, MF_BYCOMMAND | MF_STRING, kPreviewMenuItem, preview.c_str());
}

void ServerWindow::RegisterHotKeys() {
  hotkeys_ = platform::CreateHotKeyRegistrar(
      [this](platform::HotKeyAtom atom) { Guarded([this, atom] { OnHotKey(atom); }); });
  splash_atom_ = platform::RegisterShortCut(*hotkeys_, Plain(server_texts::kSplashHotKeyShortCut),
                                            Plain(server_texts::kSplashHotKeyName));
  results_atom_ = platform::RegisterShortCut(*hotkeys_, Plain(server_texts::kResultsHotKeyShortCut),
                                             Plain(server_texts::kResultsHotKeyName));
}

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
  Guarded([this] { StartListening(); });  // the program listens from the start
}

void ServerWindow::ToggleListening() {
  if (sockets_->IsListening())
    StopListening();
  else
    StartListening();
}

void ServerWindow::StartListening() {
  // A port that is taken leaves everything as it was; a later click tries again.
  if (!sockets_->Listen(port_, kListenBacklog)) return;
  const std::string status = Plain(server_texts::kListeningStatus) + (web_ ? " " + web_->StatusText() : "");
  SendMessageA(status_bar_, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(status.c_str()));
  SetWindowTextA(listen_button_, Plain(server_texts::kListenButtonStopCaption).c_str());
  tray_->SetAnimate(true);
}

void ServerWindow::StopListening() {
  sockets_->CloseListener();
  Apply(core_.Stop());
  SetResultTableText({});
  SendMessageA(status_bar_, SB_SETTEXTA, SB_SIMPLEID,
               reinterpret_cast<LPARAM>(Plain(server_texts::kStoppedStatus).c_str()));
  SetWindowTextA(listen_button_, Plain(server_texts::kListenButtonStartCaption).c_str());
  tray_->SetAnimate(false);
  tray_->SetIconIndex(1);
}

void ServerWindow::Close() {
  Guarded([this] {
    if (!sockets_->IsListening()) return;
    sockets_->CloseListener();
    Apply(core_.Stop());
  });
  // Hidden in the tray or not, closing the window ends the program.
  PostQuitMessage(0);
}

std::string ServerWindow::ProgramFolder() {
  char path[MAX_PATH * 2];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path, length);
  folder.erase(folder.find_last_of("\\/") + 1);
  return folder;
}

void ServerWindow::ShowPreview() {
  if (!preview_) {
    preview_ = std::make_unique<PreviewWindow>(
        window_, Plain(server_texts::kPreviewWindowTitle), core_, on_air_,
        [this] { return ChosenResultFilePath(ProgramFolder(), Checked(first_file_radio_)); },
        ProgramFolder());
  }
  preview_->Show();
}

void ServerWindow::RestoreFromTray() {
  ShowWindow(window_, SW_RESTORE);
  SetForegroundWindow(window_);
}

void ServerWindow::OnCommand(int control, int notification) {
  switch (control) {
    case kListenButton:
      if (notification == BN_CLICKED) Guarded([this] { ToggleListening(); });
      break;
    case kCloseButton:
      if (notification == BN_CLICKED) Close();
      break;
    case kPreviewButton:
      if (notification == BN_CLICKED) Guarded([this] { ShowPreview(); });
      break;
    case kScreensList:
      // A list box tells of left double-clicks only.
      if (notification == LBN_DBLCLK) Guarded([this] { Apply(core_.ResendRoster()); });
      break;
    case kUnitNameRadio:
    case kShortNameRadio:
    case kScoreOnlyRadio:
      if (notification == BN_CLICKED) Guarded([this] { OnTextChoiceChanged(); });
      break;
    default:
      break;
  }
}

void ServerWindow::OnTrayEvent(LPARAM mouse_message) {
  if (mouse_message == WM_LBUTTONDBLCLK) {
    RestoreFromTray();
  } else if (mouse_message == WM_RBUTTONUP) {
    POINT at{};
    GetCursorPos(&at);
    // The menu closes when the pointer leaves it for elsewhere only if the window is in front.
    SetForegroundWindow(window_);
    const int chosen = static_cast<int>(
        TrackPopupMenu(tray_menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr));
    if (chosen == kExitMenuItem) Close();
    if (chosen == kPreviewMenuItem) Guarded([this] { ShowPreview(); });
  }
}

void ServerWindow::OnHotKey(platform::HotKeyAtom atom) {
  if (atom == splash_atom_) {
    Apply(core_.HotKey(DisplayModeOf(Plain(server_texts::kSplashHotKeyMode)), std::nullopt));
    SetResultTableText({});
  }
  if (atom == results_atom_) {
    Apply(core_.HotKey(DisplayModeOf(Plain(server_texts::kResultsHotKeyMode)),
                       ReadChosenResultFile(ProgramFolder(), Checked(first_file_radio_))));
    SetResultTableText(core_.result_table().text());
  }
}

void ServerWindow::SetResultTableText(const std::string& gbk) {
  // An edit control breaks lines at CR LF only.
  std::string shown;
  for (std::size_t i = 0; i < gbk.size(); ++i) {
    if (gbk[i] == '\n' && (i == 0 || gbk[i - 1] != '\r')) shown += '\r';
    shown += gbk[i];
  }
  SetWindowTextA(result_table_view_, shown.c_str());
}

bool ServerWindow::Checked(HWND radio) const {
  return SendMessageA(radio, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

ResultTextChoice ServerWindow::TextChoice() const {
  if (Checked(unit_name_radio_)) return ResultTextChoice::UnitName;
  if (Checked(score_only_radio_)) return ResultTextChoice::ScoreOnly;
  return ResultTextChoice::SecondName;
}

void ServerWindow::OnTextChoiceChanged() {
  // A click on the button already chosen changes nothing.
  const ResultTextChoice choice = TextChoice();
  if (choice == shown_choice_) return;
  shown_choice_ = choice;
  Apply(core_.ChoiceChanged(choice));
}

void ServerWindow::Apply(const Effects& effects) {
  on_air_.Record(effects);
  if (web_) web_->Show(core_, on_air_);
  bool seats_changed = false;
  for (const Effect& effect : effects) {
    const auto socket = static_cast<SOCKET>(static_cast<std::uint32_t>(effect.connection));
    switch (effect.kind) {
      case Effect::Kind::Send:
        sockets_->Send(socket, effect.bytes, static_cast<std::size_t>(kMaxUnsentBytes));
        break;
      case Effect::Kind::Close:
        sockets_->Drop(socket);
        break;
      case Effect::Kind::SeatsChanged:
        seats_changed = true;
        break;
    }
  }
  if (seats_changed) ShowSeatLines();
}

void ServerWindow::ShowSeatLines() {
  SendMessageA(screens_list_, LB_RESETCONTENT, 0, 0);
  for (const std::string& line : core_.seat_lines())
    SendMessageA(screens_list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

LRESULT CALLBACK ServerWindow::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<ServerWindow*>(reinterpret_cast<const CREATESTRUCTA*>(lparam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<ServerWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr || self->window_ != window) return DefWindowProcA(window, message, wparam, lparam);
  return self->Handle(message, wparam, lparam);
}

LRESULT ServerWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kSocketMessage:
      if (sockets_) sockets_->OnEvent(wparam, lparam);
      return 0;
    case kTrayMessage:
      OnTrayEvent(lparam);
      return 0;
    case WM_TIMER:
      if (wparam == kSilenceTimer) Guarded([this] { Apply(core_.Tick(Clock::now())); });
      if (wparam == kTrayTimer && tray_) tray_->Step();
      return 0;
    case WM_COMMAND:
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
    case WM_PAINT: {
      // The two panels are edges only, drawn under the controls: the raised body and the
      // lowered panel of the choices and buttons.
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      RECT body{0, 0, 182, 436 + kPreviewRow};
      DrawEdge(dc, &body, BDR_RAISEDINNER, BF_RECT);
      RECT controls{1, 328, 181, 435 + kPreviewRow};
      DrawEdge(dc, &controls, BDR_SUNKENOUTER, BF_RECT);
      EndPaint(window_, &paint);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcA(window_, message, wparam, lparam);
}

}  // namespace server
