// The operator's preview on Windows: the rows painted in one window, the tiles drawn with the
// screen's own GDI drawing, refreshed on a half-second timer while the window shows.
#include "server/windows/preview_window.h"

#include <objbase.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "screen_draw_gdi.h"

namespace server {
namespace {

constexpr wchar_t kWindowClass[] = L"ScoreboardServerPreview";
constexpr UINT_PTR kRefreshTimer = 1;

// Where things lie in the content, before scrolling.
constexpr int kMargin = 10;
constexpr int kSeatLeft = kMargin;
constexpr int kOnAirLeft = 126;
constexpr int kNextLeft = kOnAirLeft + kPreviewTileWidth + 6;
constexpr int kWarningsLeft = kNextLeft + kPreviewTileWidth + 12;
constexpr int kHeadingTop = kMargin;
constexpr int kFirstRowTop = 34;
constexpr int kTileWidth = kPreviewTileWidth;
constexpr int kTileHeight = kPreviewTileHeight;
constexpr int kRowHeight = kPreviewRowHeight;

constexpr COLORREF Colour(PreviewColour colour) {
  return RGB(colour.red, colour.green, colour.blue);
}

// "宋体" as the window's other texts.
HFONT WindowFont(int weight) {
  return CreateFontW(-12, 0, 0, 0, weight, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"宋体");
}

std::wstring Widened(UINT code_page, const std::string& text) {
  if (text.empty()) return {};
  const int length =
      MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  MultiByteToWideChar(code_page, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

void DrawTextIn(HDC dc, const std::wstring& text, RECT box, UINT format, COLORREF colour) {
  SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_NOPREFIX);
}

SCROLLINFO ScrollInfo(UINT mask) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = mask;
  return info;
}

HINSTANCE ThisProgram() {
  return GetModuleHandleW(nullptr);
}

}  // namespace

PreviewWindow::PreviewWindow(HWND owner, const std::string& title, const ServerCore& core,
                             const OnAirLog& on_air, std::function<std::string()> chosen_file,
                             std::string pictures_folder)
    : pictures_folder_(std::move(pictures_folder)),
      presenter_(
          core, [&on_air](ConnectionId id) { return on_air.Of(id); }, std::move(chosen_file), watch_,
          [](const screen::LabelState& label, int screen_width) {
            return win::CaptionShrinks(label, screen_width);
          }) {
  // The pictures are decoded by the Windows Imaging Component, which lives in COM.
  com_initialised_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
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
  font_ = WindowFont(FW_NORMAL);
  heading_font_ = WindowFont(FW_BOLD);
  const PreviewHeadings& headings = PreviewHeadingTexts();
  for (const std::string* text : {&headings.seat, &headings.on_air, &headings.next, &headings.warnings})
    headings_.push_back(win::CaptionText(*text));
  no_screens_ = win::CaptionText(headings.no_screens);

  const DWORD style = WS_OVERLAPPEDWINDOW | WS_VSCROLL;
  RECT frame{0, 0, kPreviewOpeningWidth + GetSystemMetrics(SM_CXVSCROLL), kPreviewOpeningHeight};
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
  if (server.left - desktop.left > width + 16) {
    left = server.left - width - 16;
    top = server.top;
  } else if (desktop.right - server.right > width + 16) {
    left = server.right + 16;
    top = server.top;
  }
  window_ = CreateWindowExW(0, kWindowClass, Widened(936, title).c_str(), style, left, top, width, height,
                            owner, nullptr, ThisProgram(), this);
  if (window_ == nullptr)
    throw std::runtime_error("The preview window cannot be made: error " + std::to_string(GetLastError()));
  UpdateScrollRange();
}

PreviewWindow::~PreviewWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
  pictures_.reset();
  DeleteObject(font_);
  DeleteObject(heading_font_);
  if (com_initialised_) CoUninitialize();
}

void PreviewWindow::Show() {
  Refresh();
  ShowWindow(window_, SW_SHOWNORMAL);
  SetForegroundWindow(window_);
  SetTimer(window_, kRefreshTimer, static_cast<UINT>(kPreviewRefreshInterval.count()), nullptr);
}

void PreviewWindow::Hide() {
  KillTimer(window_, kRefreshTimer);
  ShowWindow(window_, SW_HIDE);
}

void PreviewWindow::Refresh() {
  // The pictures are read when the preview is first shown, not at the server's start. A picture
  // file that cannot be loaded leaves that built-in picture in its place.
  if (!pictures_) {
    pictures_.emplace();
    win::LoadBuiltInPictures(*pictures_, kAssumedScreenWidth, kAssumedScreenHeight);
    std::vector<std::string> failures;
    win::ReadPictureFiles(*pictures_, Widened(CP_ACP, pictures_folder_), kAssumedScreenWidth,
                          kAssumedScreenHeight, &failures);
  }
  const PreviewPage& page = presenter_.Refresh();
  if (page.rows_changed) {
    rows_.resize(page.rows.size());
    UpdateScrollRange();
    InvalidateRect(window_, nullptr, FALSE);
  }
  for (std::size_t i = 0; i < page.rows.size(); ++i) ShowRow(i, page.rows[i]);
}

void PreviewWindow::ShowRow(std::size_t index, const PreviewRow& shown) {
  Row& row = rows_[index];
  const int top = RowTop(index);
  if (shown.seat_changed) {
    row.status = win::CaptionText(shown.seat);
    InvalidateContent(kSeatLeft, top, kOnAirLeft - kSeatLeft, kRowHeight);
  }
  if (ShowTile(row.on_air, shown.on_air))
    InvalidateContent(kOnAirLeft - 1, top - 1, kTileWidth + 2, kTileHeight + 2);
  if (ShowTile(row.next, shown.next))
    InvalidateContent(kNextLeft - 1, top - 1, kTileWidth + 2, kTileHeight + 2);
  if (shown.warnings_changed) {
    row.warnings = win::CaptionText(shown.warnings);
    InvalidateContent(kWarningsLeft, top, 10000, kRowHeight);
  }
}

bool PreviewWindow::ShowTile(Tile& tile, const PreviewTile& shown) {
  if (!shown.changed) return false;
  if (shown.screen == nullptr) {
    tile.picture = win::DibPicture();
    tile.placeholder = win::CaptionText(shown.placeholder);
    return true;
  }
  tile.picture = win::DrawTile(*shown.screen, *pictures_, win::LabelColours{}, kTileWidth, kTileHeight);
  return true;
}

int PreviewWindow::RowTop(std::size_t index) const {
  return kFirstRowTop + static_cast<int>(index) * kRowHeight;
}

void PreviewWindow::InvalidateContent(int left, int top, int width, int height) {
  const RECT area{left, top - scroll_, left + width, top - scroll_ + height};
  InvalidateRect(window_, &area, FALSE);
}

void PreviewWindow::UpdateScrollRange() {
  RECT client{};
  GetClientRect(window_, &client);
  const int content = RowTop(std::max<std::size_t>(rows_.size(), 1)) + kMargin;
  SCROLLINFO info = ScrollInfo(SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL);
  info.nMin = 0;
  info.nMax = content - 1;
  info.nPage = static_cast<UINT>(std::max<LONG>(client.bottom, 0));
  SetScrollInfo(window_, SB_VERT, &info, TRUE);
  ScrollTo(scroll_);
}

void PreviewWindow::ScrollTo(int position) {
  SCROLLINFO info = ScrollInfo(SIF_ALL);
  GetScrollInfo(window_, SB_VERT, &info);
  const int last = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
  position = std::clamp(position, 0, last);
  if (position == scroll_ && info.nPos == position) return;
  scroll_ = position;
  info.fMask = SIF_POS;
  info.nPos = position;
  SetScrollInfo(window_, SB_VERT, &info, TRUE);
  InvalidateRect(window_, nullptr, FALSE);
}

void PreviewWindow::Paint(HDC target, const RECT& area) {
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
    SetViewportOrgEx(dc, 0, -scroll_, nullptr);
    const HGDIOBJ old_font = SelectObject(dc, heading_font_);
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    const auto heading = [&](const std::wstring& caption, int left) {
      DrawTextIn(dc, caption, RECT{left, kHeadingTop, left + kTileWidth, kHeadingTop + 20}, DT_LEFT | DT_TOP,
                 text);
    };
    const int lefts[] = {kSeatLeft, kOnAirLeft, kNextLeft, kWarningsLeft};
    for (std::size_t i = 0; i < std::size(lefts); ++i) heading(headings_[i], lefts[i]);
    SelectObject(dc, font_);
    if (rows_.empty())
      DrawTextIn(dc, no_screens_, RECT{kSeatLeft, kFirstRowTop, client.right, kFirstRowTop + 20},
                 DT_LEFT | DT_TOP, text);
    for (std::size_t i = 0; i < rows_.size(); ++i) PaintRow(dc, rows_[i], RowTop(i));
    SelectObject(dc, old_font);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, dc, area.left,
           area.top, SRCCOPY);
  }
  DeleteDC(dc);
}

void PreviewWindow::PaintRow(HDC dc, const Row& row, int top) {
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

void PreviewWindow::PaintTile(HDC dc, const Tile& tile, int left, int top) {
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

LRESULT CALLBACK PreviewWindow::WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<PreviewWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<PreviewWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr || self->window_ != window) return DefWindowProcW(window, message, wparam, lparam);
  try {
    return self->Handle(message, wparam, lparam);
  } catch (...) {
    // A handler that fails ends where it failed; the preview and the server go on.
    return DefWindowProcW(window, message, wparam, lparam);
  }
}

LRESULT PreviewWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_TIMER:
      if (wparam == kRefreshTimer) Refresh();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      Paint(dc, paint.rcPaint);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_SIZE:
      UpdateScrollRange();
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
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
    case WM_MOUSEWHEEL:
      ScrollTo(scroll_ - GET_WHEEL_DELTA_WPARAM(wparam) * 3 * 20 / WHEEL_DELTA);
      return 0;
    case WM_CLOSE:
      // Closed, the preview only hides; it opens again as it was.
      Hide();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace server
