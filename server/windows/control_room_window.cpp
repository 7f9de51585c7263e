// The operator's control room on Windows: child controls in a band on top, everything else painted
// in one scrolled area below it, the tiles drawn with the screen's own GDI drawing, refreshed on a
// half-second timer while the window shows.
#include "server/windows/control_room_window.h"

#include <objbase.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "platform/windows/window_font.h"
#include "platform/windows/window_object.h"
#include "screen_draw_gdi.h"

using namespace server;

namespace win {
namespace {

// Class name registered by the first ControlRoomWindow constructed; later instances reuse the
// registration.
constexpr wchar_t kWindowClass[] = L"ScoreboardServerControlRoom";
// Timer id on the control room's own window, separate from the server window's timers. Show sets
// it, Hide kills it, and Handle refreshes only when WM_TIMER carries this id.
constexpr UINT_PTR kRefreshTimer = 1;

// The controls of the band on top.
enum ControlId : int {
  // Child ids come back as LOWORD(wparam) in WM_COMMAND, and Command switches on them; the values
  // after 101 run on from it. The message label is created with id 0 and is never matched.
  kIdentifyButton = 101,
  kClearDroppedButton,
  kMessageEdit,
  kTargetChoice,
  kShowButton,
  kClearButton,
};
// Client pixels kept for the controls. Paint clips above this line and shifts the scrolled content
// down by it, and the scroll page is the client height less this band.
constexpr int kBandHeight = 72;
// Three seats in view above the log, on a 1080-line screen with its frame.
constexpr int kControlRoomOpeningHeight = 900;
// Height of each refusal, notice and health line. RowsTop adds the same steps that Paint advances
// by, so the two must change together or the headings and rows drift apart.
constexpr int kLineHeight = 16;
constexpr int kLogLineHeight = 15;

// Where things lie in the content, before scrolling.
constexpr int kMargin = 10;
// The next and warnings columns follow the preview tile width. On-air starts at 126, next starts 6
// pixels past the on-air tile, and warnings start 12 pixels past the next tile.
constexpr int kSeatLeft = kMargin;
constexpr int kOnAirLeft = 126;
constexpr int kNextLeft = kOnAirLeft + kPreviewTileWidth + 6;
constexpr int kWarningsLeft = kNextLeft + kPreviewTileWidth + 12;
constexpr int kHeadingHeight = 24;
constexpr int kTileWidth = kPreviewTileWidth;
constexpr int kTileHeight = kPreviewTileHeight;
constexpr int kRowHeight = kPreviewRowHeight;

// Turns the presenter's colour into a GDI COLORREF with the same red, green and blue.
constexpr COLORREF Colour(PreviewColour colour) {
  return RGB(colour.red, colour.green, colour.blue);
}

// Converts text in the given code page to UTF-16 in two calls: the first measures, the second
// writes. Empty text returns before any call, and a measurement of 0 or less gives an empty
// result.
std::wstring Widened(UINT code_page, const std::string& text) {
  if (text.empty()) return {};
  const int length =
      MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// DT_NOPREFIX draws '&' as itself instead of as an underline marker. The box is taken by value, so
// DrawTextW never changes the caller's rectangle.
void DrawTextIn(HDC dc, const std::wstring& text, RECT box, UINT format, COLORREF colour) {
  SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_NOPREFIX);
}

// cbSize must be set before Get/SetScrollInfo will accept the structure; mask chooses which fields
// are read or written.
SCROLLINFO ScrollInfo(UINT mask) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = mask;
  return info;
}

// A text's lines, split at "\n".
std::vector<std::wstring> Lines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(L'\n', start);
    // Example: L"a\nb" gives "a" and "b"; L"a\n" gives "a" and an empty last line; an empty text
    // gives no lines at all.
    lines.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    if (end == std::wstring::npos) return lines;
    start = end + 1;
  }
}

// Module handle of the running program, used for class registration and for creating the window
// and its controls.
HINSTANCE ThisProgram() {
  return GetModuleHandleW(nullptr);
}

}  // namespace

// presenter_ takes a reference to watch_, which is declared earlier in the class and so is already
// constructed. The lambda lets the presenter ask the GDI side whether a caption shrinks at a given
// screen width.
ControlRoomWindow::ControlRoomWindow(HWND owner, const std::string& title, ServerSession& session,
                                     std::string pictures_folder)
    : pictures_folder_(std::move(pictures_folder)),
      presenter_(session, watch_, [](const screen::LabelState& label, int screen_width) {
        return win::CaptionShrinks(label, screen_width);
      }) {
  // The pictures are decoded by the Windows Imaging Component, which lives in COM.
  com_initialised_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  // Runs on the first construction only. Its result goes unchecked here; if the class is missing,
  // CreateWindowExW below fails and the constructor throws.
  static const bool registered = [] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &WindowProc;
    window_class.hInstance = ThisProgram();
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.lpszClassName = kWindowClass;
    return RegisterClassExW(&window_class) != 0;
  }();
  (void)registered;
  font_ = win::CreateWindowFont(FW_NORMAL);
  heading_font_ = win::CreateWindowFont(FW_BOLD);
  // Converted in this order: seat, on air, next, warnings. Paint pairs headings_[i] with the
  // column lefts in the same order.
  const PreviewHeadings& headings = PreviewHeadingTexts();
  for (const std::string* text : {&headings.seat, &headings.on_air, &headings.next, &headings.warnings})
    headings_.push_back(win::CaptionText(*text));
  no_screens_ = win::CaptionText(headings.no_screens);
  health_heading_ = win::CaptionText(ControlRoomTextsShown().health_heading);
  log_heading_ = win::CaptionText(ControlRoomTextsShown().log_heading);

  // WS_CLIPCHILDREN keeps Paint's copy off the band's controls. WS_VSCROLL gives the window the
  // scroll bar that UpdateScrollRange and ScrollTo drive.
  const DWORD style = WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_CLIPCHILDREN;
  // The client area is the preview's opening width plus the scroll bar's width, and 900 pixels
  // high. AdjustWindowRectEx grows this to the outer frame size.
  RECT frame{0, 0, kPreviewOpeningWidth + GetSystemMetrics(SM_CXVSCROLL), kControlRoomOpeningHeight};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // Beside the server window, which stays on top: on its left where there is room, else its right.
  RECT server{};
  GetWindowRect(owner, &server);
  RECT desktop{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &desktop, 0);
  int left = CW_USEDEFAULT;
  int top = CW_USEDEFAULT;
  // Example: the server window's left edge is 900 pixels from the work area's left and the frame
  // is 800 wide. Since 900 > 816, the window goes at server.left - 816. If neither side fits, the
  // system picks the place.
  if (server.left - desktop.left > width + 16) {
    left = server.left - width - 16;
    top = server.top;
  } else if (desktop.right - server.right > width + 16) {
    left = server.right + 16;
    top = server.top;
  }
  // The title is converted from code page 936 (GBK). this is passed as creation data so
  // WindowOwner can bind the handle to this object.
  window_ = CreateWindowExW(0, kWindowClass, Widened(936, title).c_str(), style, left, top, width, height,
                            owner, nullptr, ThisProgram(), this);
  // The error text carries the system's error code from the failed creation.
  if (window_ == nullptr)
    throw std::runtime_error("无法建立各屏的控制窗口（错误 " + std::to_string(GetLastError()) + "）");
  // Both steps need window_, so they run only after the window exists.
  MakeControls();
  UpdateScrollRange();
}

// The window is destroyed first, so no message reaches a half-destroyed object. pictures_ is
// released before CoUninitialize, and COM is uninitialised only if this object's initialisation
// succeeded.
ControlRoomWindow::~ControlRoomWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
  pictures_.reset();
  DeleteObject(font_);
  DeleteObject(heading_font_);
  if (com_initialised_) CoUninitialize();
}

// Refreshes before showing, so the first paint already has current content. SetTimer with an id
// already in use replaces that timer, so repeated Show calls still leave one timer.
void ControlRoomWindow::Show() {
  Refresh();
  ShowWindow(window_, SW_SHOWNORMAL);
  SetForegroundWindow(window_);
  SetTimer(window_, kRefreshTimer, static_cast<UINT>(kPreviewRefreshInterval.count()), nullptr);
}

// Stops the timer before hiding, so no refresh runs while the window cannot be seen.
void ControlRoomWindow::Hide() {
  KillTimer(window_, kRefreshTimer);
  ShowWindow(window_, SW_HIDE);
}

void ControlRoomWindow::Refresh() {
  // The pictures are read when the window is first shown, not at the server's start. A picture
  // file that cannot be loaded leaves that built-in picture in its place.
  if (!pictures_) {
    pictures_.emplace();
    win::LoadBuiltInPictures(*pictures_, kAssumedScreenWidth, kAssumedScreenHeight);
    win::ReadPictureFiles(*pictures_, Widened(CP_ACP, pictures_folder_), kAssumedScreenWidth,
                          kAssumedScreenHeight);
  }
  // Each part is converted only when its changed flag is set. changed collects those flags, so a
  // refresh that finds changes repaints once.
  const ControlRoomPage& page = presenter_.Refresh();
  bool changed = false;
  if (page.health_changed) {
    health_.clear();
    for (const HealthLine& line : page.health)
      health_.push_back({win::CaptionText(line.text), Colour(HealthColour(line.condition))});
    // The unregistered count always ends health_, drawn in the window's text colour.
    health_.push_back({win::CaptionText(page.unregistered), GetSysColor(COLOR_WINDOWTEXT)});
    changed = true;
  }
  if (page.notices_changed) {
    notices_ = Lines(win::CaptionText(page.notices));
    changed = true;
  }
  if (page.refusal_changed) {
    refusal_ = win::CaptionText(page.refusal);
    changed = true;
  }
  if (page.log_changed) {
    log_ = Lines(win::CaptionText(page.log));
    changed = true;
  }
  const PreviewPage& preview = *page.preview;
  // A change in the number of rows resizes rows_; new Rows start empty until ShowRow fills them.
  if (preview.rows_changed) {
    rows_.resize(preview.rows.size());
    changed = true;
  }
  // ShowRow stays on the left of ||, so it runs for every row even after an earlier row reported a
  // change.
  for (std::size_t i = 0; i < preview.rows.size(); ++i) changed = ShowRow(i, preview.rows[i]) || changed;
  // The layout moves with the number of lines above the rows: a change repaints the whole, into
  // one picture first, so it never flickers.
  if (changed) {
    UpdateScrollRange();
    InvalidateRect(window_, nullptr, FALSE);
  }
}

// Returns true if the seat text, either tile or the warnings changed; only the parts flagged as
// changed are converted.
bool ControlRoomWindow::ShowRow(std::size_t index, const PreviewRow& shown) {
  Row& row = rows_[index];
  bool changed = false;
  if (shown.seat_changed) {
    row.status = win::CaptionText(shown.seat);
    changed = true;
  }
  changed = ShowTile(row.on_air, shown.on_air) || changed;
  changed = ShowTile(row.next, shown.next) || changed;
  if (shown.warnings_changed) {
    row.warnings = win::CaptionText(shown.warnings);
    changed = true;
  }
  return changed;
}

// With no screen, the picture is emptied so PaintTile draws the placeholder text instead. With a
// screen, a tile-sized picture is drawn using pictures_, which Refresh loads before any row is
// shown.
bool ControlRoomWindow::ShowTile(Tile& tile, const PreviewTile& shown) {
  if (!shown.changed) return false;
  if (shown.screen == nullptr) {
    tile.picture = win::DibPicture();
    tile.placeholder = win::CaptionText(shown.placeholder);
    return true;
  }
  tile.picture = win::DrawTile(*shown.screen, *pictures_, win::LabelColours{}, kTileWidth, kTileHeight);
  return true;
}

// Example: no refusal, 2 notices and 3 health lines give 10 + 32 + 6 + 24 + 48 + 6 + 24 = 150. The
// rows start at 150, and the column headings are drawn at 126.
int ControlRoomWindow::RowsTop() const {
  int top = kMargin;
  if (!refusal_.empty()) top += kLineHeight;
  top += static_cast<int>(notices_.size()) * kLineHeight + 6;
  top += kHeadingHeight + static_cast<int>(health_.size()) * kLineHeight + 6;
  return top + kHeadingHeight;  // the preview's headings
}

// Row i starts i whole row heights below RowsTop.
int ControlRoomWindow::RowTop(std::size_t index) const {
  return RowsTop() + static_cast<int>(index) * kRowHeight;
}

// With no rows, one row's height is still reserved, for the no-screens line that Paint draws
// there. The log starts 6 pixels below that.
int ControlRoomWindow::LogTop() const {
  return RowTop(std::max<std::size_t>(rows_.size(), 1)) + 6;
}

// Always reserves room for kLogLinesShown log lines, however many lines log_ holds.
int ControlRoomWindow::ContentHeight() const {
  return LogTop() + kHeadingHeight + static_cast<int>(kLogLinesShown) * kLogLineHeight + kMargin;
}

// Controls are placed in client pixels inside the band. They are children of the window and are
// not moved by scrolling.
void ControlRoomWindow::MakeControls() {
  const ControlRoomTexts& texts = ControlRoomTextsShown();
  // Creates a visible child with the given id and caption and gives it the normal font.
  const auto child = [this](const wchar_t* window_class, DWORD style, DWORD ex_style, int x, int y, int width,
                            int height, int id, const std::string& caption) {
    HWND control = CreateWindowExW(ex_style, window_class, win::CaptionText(caption).c_str(),
                                   WS_CHILD | WS_VISIBLE | style, x, y, width, height, window_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ThisProgram(), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
  };
  child(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, kMargin, 8, 100, 25, kIdentifyButton,
        texts.identify_button);
  child(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, kMargin + 108, 8, 100, 25, kClearDroppedButton,
        texts.clear_dropped_button);
  // The label uses id 0, so Command ignores it.
  child(L"STATIC", SS_LEFT, 0, kMargin, 44, 44, 20, 0, texts.message_label);
  message_ = child(L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, kMargin + 46, 40, 440, 24,
                   kMessageEdit, std::string());
  // For a drop-down combo box, a height of 200 sets the size of its opened list, not of the closed
  // box.
  target_ = child(L"COMBOBOX", WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0, kMargin + 494, 40, 100, 200,
                  kTargetChoice, std::string());
  for (const std::string& target : texts.message_targets)
    SendMessageW(target_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::CaptionText(target).c_str()));
  // The first target starts selected.
  SendMessageW(target_, CB_SETCURSEL, 0, 0);
  child(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, kMargin + 602, 40, 72, 25, kShowButton, texts.show_button);
  child(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, kMargin + 680, 40, 72, 25, kClearButton,
        texts.clear_button);
}

// The buffer holds one extra character for the terminator, then shrinks to the count
// GetWindowTextW copied. The text is returned as UTF-8.
std::string ControlRoomWindow::TypedMessage() const {
  const int length = GetWindowTextLengthW(message_);
  std::wstring typed(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
  typed.resize(static_cast<std::size_t>(GetWindowTextW(message_, typed.data(), length + 1)));
  if (typed.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, typed.data(), static_cast<int>(typed.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(std::max(size, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, typed.data(), static_cast<int>(typed.size()), utf8.data(), size, nullptr,
                      nullptr);
  return utf8;
}

void ControlRoomWindow::Command(int id, int notification) {
  // Only button clicks act. Edit and combo box notifications also arrive as WM_COMMAND and are
  // dropped here.
  if (notification != BN_CLICKED) return;
  // CB_GETCURSEL returns -1 when nothing is selected; the max(target, 0) below turns that into the
  // first target.
  const int target = static_cast<int>(SendMessageW(target_, CB_GETCURSEL, 0, 0));
  switch (id) {
    case kIdentifyButton:
      presenter_.IdentifyClicked();
      break;
    case kClearDroppedButton:
      presenter_.ClearDroppedClicked();
      break;
    case kShowButton:
      presenter_.ShowClicked(TypedMessage(), std::max(target, 0));
      break;
    case kClearButton:
      presenter_.ClearClicked(std::max(target, 0));
      break;
    default:
      return;
  }
  // Refreshes at once, so the click's effect shows without waiting for the half-second timer.
  // Unknown ids return before this.
  Refresh();
}

// The range is 0 to ContentHeight-1, and the page is the client height below the band.
// ScrollTo(scroll_) then clamps the position in case the range shrank.
void ControlRoomWindow::UpdateScrollRange() {
  RECT client{};
  GetClientRect(window_, &client);
  SCROLLINFO info = ScrollInfo(SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL);
  info.nMin = 0;
  info.nMax = ContentHeight() - 1;
  info.nPage = static_cast<UINT>(std::max<LONG>(client.bottom - kBandHeight, 0));
  SetScrollInfo(window_, SB_VERT, &info, TRUE);
  ScrollTo(scroll_);
}

void ControlRoomWindow::ScrollTo(int position) {
  SCROLLINFO info = ScrollInfo(SIF_ALL);
  GetScrollInfo(window_, SB_VERT, &info);
  // Example: content 1200 high (nMax 1199) with an 800-pixel page gives last = 400.
  const int last = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
  position = std::clamp(position, 0, last);
  // Returns early only when both the stored position and the bar's position already equal the
  // clamped value; otherwise it sets the bar and repaints everything.
  if (position == scroll_ && info.nPos == position) return;
  scroll_ = position;
  info.fMask = SIF_POS;
  info.nPos = position;
  SetScrollInfo(window_, SB_VERT, &info, TRUE);
  InvalidateRect(window_, nullptr, FALSE);
}

// Paints the whole client into an off-screen DIB, then copies only the update rectangle to the
// window.
void ControlRoomWindow::Paint(HDC target, const RECT& area) {
  RECT client{};
  GetClientRect(window_, &client);
  if (client.right <= 0 || client.bottom <= 0) return;
  // Painted whole into a picture first, so that a refresh never flickers.
  win::DibPicture buffer(client.right, client.bottom);
  if (buffer.Empty()) return;
  HDC dc = CreateCompatibleDC(target);
  {
    win::SelectedBitmap selected(dc, buffer.Bitmap());
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    // The band of controls stays; the rest scrolls beneath it.
    IntersectClipRect(dc, 0, kBandHeight, client.right, client.bottom);
    SetViewportOrgEx(dc, 0, kBandHeight - scroll_, nullptr);
    const HGDIOBJ old_font = SelectObject(dc, font_);
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    const auto line = [&](const std::wstring& caption, int top, COLORREF colour) {
      DrawTextIn(dc, caption, RECT{kMargin, top, client.right, top + kLineHeight},
                 DT_LEFT | DT_TOP | DT_SINGLELINE, colour);
    };
    // Draws in bold, then puts the normal font back so later lines are unaffected.
    const auto heading = [&](const std::wstring& caption, int left, int top) {
      SelectObject(dc, heading_font_);
      DrawTextIn(dc, caption, RECT{left, top, left + kTileWidth, top + 20}, DT_LEFT | DT_TOP, text);
      SelectObject(dc, font_);
    };
    // These steps must match RowsTop's sum, since the rows and headings below are placed by
    // RowsTop, not by this running top.
    int top = kMargin;
    if (!refusal_.empty()) {
      line(refusal_, top, Colour(kWarningColour));
      top += kLineHeight;
    }
    for (const std::wstring& notice : notices_) {
      line(notice, top, text);
      top += kLineHeight;
    }
    top += 6;
    heading(health_heading_, kMargin, top);
    top += kHeadingHeight;
    for (const ColouredLine& health : health_) {
      line(health.text, top, health.colour);
      top += kLineHeight;
    }
    // Column lefts in the same order as headings_.
    const int lefts[] = {kSeatLeft, kOnAirLeft, kNextLeft, kWarningsLeft};
    for (std::size_t i = 0; i < std::size(lefts); ++i)
      heading(headings_[i], lefts[i], RowsTop() - kHeadingHeight);
    if (rows_.empty()) line(no_screens_, RowsTop(), text);
    for (std::size_t i = 0; i < rows_.size(); ++i) PaintRow(dc, rows_[i], RowTop(i));
    heading(log_heading_, kMargin, LogTop());
    int log_top = LogTop() + kHeadingHeight;
    for (const std::wstring& logged : log_) {
      DrawTextIn(dc, logged, RECT{kMargin, log_top, client.right, log_top + kLogLineHeight},
                 DT_LEFT | DT_TOP | DT_SINGLELINE, text);
      log_top += kLogLineHeight;
    }
    SelectObject(dc, old_font);
    // Resets the origin, so the copy below uses client coordinates.
    SetViewportOrgEx(dc, 0, 0, nullptr);
    // Copies only the update area, at the same position in the buffer and on the window.
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, dc, area.left,
           area.top, SRCCOPY);
  }
  // The inner braces end `selected` before the memory DC is deleted.
  DeleteDC(dc);
}

// The warnings box runs to the client's right edge less the margin. It is never narrower than
// three quarters of a tile, even in a narrow window, and it wraps words.
void ControlRoomWindow::PaintRow(HDC dc, const Row& row, int top) {
  RECT client{};
  GetClientRect(window_, &client);
  DrawTextIn(dc, row.status, RECT{kSeatLeft, top, kOnAirLeft - 4, top + kRowHeight}, DT_LEFT | DT_TOP,
             GetSysColor(COLOR_WINDOWTEXT));
  PaintTile(dc, row.on_air, kOnAirLeft, top);
  PaintTile(dc, row.next, kNextLeft, top);
  DrawTextIn(
      dc, row.warnings,
      RECT{kWarningsLeft, top, std::max<LONG>(client.right - kMargin, kWarningsLeft + kTileWidth * 3 / 4),
           top + kRowHeight},
      DT_LEFT | DT_TOP | DT_WORDBREAK, Colour(kWarningColour));
}

// Empty pictures get a filled placeholder with centred text. The brush is created and deleted on
// each call. A 1-pixel frame is drawn just outside the tile.
void ControlRoomWindow::PaintTile(HDC dc, const Tile& tile, int left, int top) {
  const RECT place{left, top, left + kTileWidth, top + kTileHeight};
  if (tile.picture.Empty()) {
    HBRUSH fill = CreateSolidBrush(Colour(kPlaceholderFill));
    FillRect(dc, &place, fill);
    DeleteObject(fill);
    DrawTextIn(dc, tile.placeholder, place, DT_CENTER | DT_VCENTER | DT_SINGLELINE, Colour(kPlaceholderText));
  } else {
    HDC source = CreateCompatibleDC(dc);
    {
      win::SelectedBitmap picture(source, tile.picture.Bitmap());
      BitBlt(dc, left, top, kTileWidth, kTileHeight, source, 0, 0, SRCCOPY);
    }
    DeleteDC(source);
  }
  RECT frame = place;
  InflateRect(&frame, 1, 1);
  FrameRect(dc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
}

// Any exception from a handler stops there, and the message falls back to DefWindowProcW.
LRESULT CALLBACK ControlRoomWindow::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = win::WindowOwner(window, message, lparam, &ControlRoomWindow::window_);
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  try {
    return self->Handle(message, wparam, lparam);
  } catch (...) {
    // A handler that fails ends where it failed; the control room and the server go on.
    return DefWindowProcW(window, message, wparam, lparam);
  }
}

LRESULT ControlRoomWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMER:
      if (wparam == kRefreshTimer) Refresh();
      return 0;
    case WM_COMMAND:
      Command(LOWORD(wparam), HIWORD(wparam));
      return 0;
    // Returning nonzero tells the system the background is done, so nothing is erased before the
    // double-buffered paint.
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      Paint(dc, paint.rcPaint);
      EndPaint(window_, &paint);
      return 0;
    }
    // A new client height changes the page, so the range is recomputed and the position
    // re-clamped.
    case WM_SIZE:
      UpdateScrollRange();
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    // A line step is 20 pixels and a page step is the current page size. The thumb uses nTrackPos,
    // which holds the full 32-bit position. SB_BOTTOM's nMax is clamped by ScrollTo to the last
    // position.
    case WM_VSCROLL: {
      SCROLLINFO info = ScrollInfo(SIF_ALL);
      GetScrollInfo(window_, SB_VERT, &info);
      int position = scroll_;
      switch (LOWORD(wparam)) {
        case SB_LINEUP:
          position -= 20;
          break;
        case SB_LINEDOWN:
          position += 20;
          break;
        case SB_PAGEUP:
          position -= static_cast<int>(info.nPage);
          break;
        case SB_PAGEDOWN:
          position += static_cast<int>(info.nPage);
          break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
          position = info.nTrackPos;
          break;
        case SB_TOP:
          position = 0;
          break;
        case SB_BOTTOM:
          position = info.nMax;
          break;
        default:
          break;
      }
      ScrollTo(position);
      return 0;
    }
    // One notch (WHEEL_DELTA, 120) scrolls 60 pixels. A positive delta, from the wheel turned away
    // from the user, lowers scroll_ and moves toward the top.
    case WM_MOUSEWHEEL:
      ScrollTo(scroll_ - GET_WHEEL_DELTA_WPARAM(wparam) * 3 * 20 / WHEEL_DELTA);
      return 0;
    // The window is kept alive, so its pictures, rows and scroll position remain for the next
    // Show.
    case WM_CLOSE:
      // Closed, the control room only hides; it opens again as it was.
      Hide();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace win
