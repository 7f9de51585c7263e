// The colour dialog as a modal window with a message loop of its own.
#include "client/windows/colour_dialog.h"

#include "client/windows/score_screen/score_window.h"
#include "client/windows/error_box.h"
#include "platform/windows/window_font.h"
#include "platform/windows/window_object.h"
#include "score_colours.h"

namespace win {
namespace {

// Registering again for a second dialog fails because the class already exists, and the window is
// then created from the class registered first.
constexpr wchar_t kWindowClass[] = L"ScoreboardColourDialog";
// The client area's size; AdjustWindowRectEx below adds the caption and borders to get the outer
// size that CreateWindowExW needs.
constexpr int kClientWidth = 294;
constexpr int kClientHeight = 128;
// kCancelButton is 101. Labels and colour edits get ID 0, so "ID at least kSaveButton" picks out
// just the two buttons.
enum Control : int { kSaveButton = 100, kCancelButton };

HINSTANCE ThisProgram() {
  return GetModuleHandleW(nullptr);
}

}  // namespace

ColourDialog::ColourDialog(HWND main_window, settings::ProfileFile& settings, ScoreWindow& score_window)
    : main_window_(main_window), settings_(settings), score_window_(score_window) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &WindowProc;
  window_class.hInstance = ThisProgram();
  window_class.hCursor = LoadCursor(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kWindowClass;
  RegisterClassExW(&window_class);

  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD ex_style = WS_EX_TOPMOST | WS_EX_DLGMODALFRAME;
  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  RECT main{};
  GetWindowRect(main_window_, &main);
  // Centres on the main window: with the main window spanning x 100 to 700 and an outer width of
  // 300, left is (100 + 700 - 300) / 2 = 250. `this` goes in as the creation parameter, for
  // WindowProc to pass to WindowOwner with lparam.
  window_ = CreateWindowExW(ex_style, kWindowClass, L"设置", style, (main.left + main.right - width) / 2,
                            (main.top + main.bottom - height) / 2, width, height, main_window_, nullptr,
                            ThisProgram(), this);

  font_ = win::CreateWindowFont();
  // Creates a labelled control in the dialog with the shared font. The control ID rides in the
  // menu-handle argument, as Win32 does for child windows.
  const auto child = [this](const wchar_t* control_class, const wchar_t* text, DWORD control_style, int x,
                            int y, int w, int h, int id) {
    HWND control =
        CreateWindowExW(0, control_class, text, WS_CHILD | WS_VISIBLE | control_style, x, y, w, h, window_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ThisProgram(), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
  };
  // The tab order is the order of creation: the two edits, then save and cancel.
  unit_colour_edit_ = std::make_unique<ColourEdit>(window_, 104, 18, 169, 20);
  unit_colour_edit_->SetMarginColour(colour::clMenu);
  score_colour_edit_ = std::make_unique<ColourEdit>(window_, 104, 44, 169, 20);
  score_colour_edit_->SetMarginColour(colour::clWindow);
  child(L"STATIC", L"单位字体颜色", SS_LEFT, 16, 22, 72, 12, 0);
  child(L"STATIC", L"分数字体颜色", SS_LEFT, 16, 48, 72, 12, 0);
  // Neither button is the default: Enter presses a button only while it has the focus.
  child(L"BUTTON", L"保存", WS_TABSTOP | BS_PUSHBUTTON, 56, 84, 75, 25, kSaveButton);
  child(L"BUTTON", L"取消", WS_TABSTOP | BS_PUSHBUTTON, 169, 84, 75, 25, kCancelButton);

  // The edits start from the colours the score window shows now, not from the settings file.
  unit_colour_edit_->SetSelectedColour(score_window_.UnitColour());
  score_colour_edit_->SetSelectedColour(score_window_.ScoreColour());
}

ColourDialog::~ColourDialog() {
  // The edits go first, while their child windows still exist. Destroying the dialog window takes
  // its children with it.
  unit_colour_edit_.reset();
  score_colour_edit_.reset();
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  if (font_ != nullptr) DeleteObject(font_);
}

void ColourDialog::Run() {
  // The other windows take no input while the dialog is open; sockets and timers go on.
  EnableWindow(main_window_, FALSE);
  open_ = true;
  ShowWindow(window_, SW_SHOW);
  SetFocus(unit_colour_edit_->Handle());
  MSG message;
  // The loop ends when open_ turns false (save, cancel, close box) or when GetMessageW returns 0
  // for WM_QUIT or -1 for an error.
  while (open_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Enter and Esc press no button: the dialog manager gets neither.
    const bool enter_or_escape =
        message.message == WM_KEYDOWN && (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE);
    // IsDialogMessageW gives Tab and Shift+Tab their move between the edits and buttons.
    if (!enter_or_escape && IsDialogMessageW(window_, &message)) continue;
    if (enter_or_escape && message.wParam == VK_RETURN) {
      // Enter presses the button that has the focus.
      HWND focus = GetFocus();
      // Only a focused button is clicked. Enter on a colour edit or a label does nothing.
      if (GetParent(focus) == window_ && GetDlgCtrlID(focus) >= kSaveButton)
        SendMessageW(focus, BM_CLICK, 0, 0);
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
    if (message.message == WM_QUIT) break;
  }
  // A WM_QUIT taken by this loop is posted again with its exit code, so the program's main loop
  // ends too.
  if (message.message == WM_QUIT) PostQuitMessage(static_cast<int>(message.wParam));
  // The owner is enabled before the dialog hides, so that activation can return to it rather than
  // to another program's window.
  EnableWindow(main_window_, TRUE);
  ShowWindow(window_, SW_HIDE);
  SetActiveWindow(main_window_);
}

void ColourDialog::Save() {
  // The settings are written before the score window changes, and open_ is cleared only as the
  // last step.
  client::SaveScoreColours(settings_, unit_colour_edit_->SelectedColour(), score_colour_edit_->SelectedColour());
  score_window_.SetColours(unit_colour_edit_->SelectedColour(), score_colour_edit_->SelectedColour());
  open_ = false;
}

LRESULT CALLBACK ColourDialog::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = win::WindowOwner(window, message, lparam, &ColourDialog::window_);
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  return self->Handle(message, wparam, lparam);
}

LRESULT ColourDialog::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      // Save runs through RunHandler. Cancel only clears open_ and writes nothing.
      if (HIWORD(wparam) == BN_CLICKED && LOWORD(wparam) == kSaveButton) RunHandler([this] { Save(); });
      if (HIWORD(wparam) == BN_CLICKED && LOWORD(wparam) == kCancelButton) open_ = false;
      return 0;
    case WM_CLOSE:  // the close box cancels
      open_ = false;
      return 0;
    default:
      // Any other message gets default handling on the dialog window.
      return DefWindowProcW(window_, message, wparam, lparam);
  }
}

}  // namespace win
