// The colour edit and its palette as two small windows of their own classes.
#include "client/windows/colour_edit.h"

#include <commctrl.h>

#include "wide_text.h"

namespace win {
namespace {

constexpr wchar_t kEditClass[] = L"ScoreboardColourEdit";
constexpr wchar_t kPaletteClass[] = L"ScoreboardColourPalette";
// A grid of 8 by 5 cells, 20 pixels each, inside a 2-pixel margin: the palette's client area is
// 164 by 104.
constexpr int kColumns = 8;
constexpr int kRows = 5;
constexpr int kCell = 20;
// Width of the drop button at the right end of the edit.
constexpr int kButtonWidth = 17;

HINSTANCE ThisProgram() {
  return GetModuleHandleW(nullptr);
}

// Runs once per process because of the static flag. Both classes use DefWindowProcW until each
// window is subclassed right after it is created.
void RegisterClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  WNDCLASSEXW edit{};
  edit.cbSize = sizeof edit;
  edit.style = CS_DBLCLKS;
  edit.lpfnWndProc = DefWindowProcW;
  edit.hInstance = ThisProgram();
  edit.hCursor = LoadCursor(nullptr, IDC_ARROW);
  edit.lpszClassName = kEditClass;
  // The palette copies the edit's class with three differences: a drop shadow, no double clicks,
  // and a button-face background. The edit has no background brush, so Paint covers its whole
  // client area itself.
  WNDCLASSEXW palette = edit;
  palette.style = CS_DROPSHADOW;
  palette.lpszClassName = kPaletteClass;
  palette.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  RegisterClassExW(&edit);
  RegisterClassExW(&palette);
}

// Each call makes and deletes its own brush.
void Fill(HDC dc, const RECT& area, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

// Row-major with a 2-pixel margin: index 9 is column 1, row 1, which gives {22, 22, 42, 42}.
RECT CellRect(int index) {
  const int left = 2 + (index % kColumns) * kCell;
  const int top = 2 + (index / kColumns) * kCell;
  return RECT{left, top, left + kCell, top + kCell};
}

}  // namespace

// ToRgb gives 0xRRGGBB, while COLORREF keeps red in its low byte; 0x336699 becomes RGB(0x33, 0x66,
// 0x99).
COLORREF ToColorRef(colour::Colour c) {
  const std::uint32_t rgb = colour::ToRgb(c);
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

ColourEdit::ColourEdit(HWND parent, int x, int y, int width, int height) {
  RegisterClasses();
  window_ = CreateWindowExW(WS_EX_CLIENTEDGE, kEditClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, y,
                            width, height, parent, nullptr, ThisProgram(), nullptr);
  // The object pointer is stored before the window procedure is swapped, so EditProc finds it from
  // its first message on.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditProc));
}

// The palette is closed first: it releases the mouse and destroys the popup and its hints before
// the edit window goes.
ColourEdit::~ColourEdit() {
  ClosePalette();
  if (window_ != nullptr) DestroyWindow(window_);
}

void ColourEdit::SetSelectedColour(colour::Colour c) {
  selected_ = c;
  InvalidateRect(window_, nullptr, TRUE);
}

void ColourEdit::SetMarginColour(colour::Colour c) {
  margin_ = c;
  InvalidateRect(window_, nullptr, TRUE);
}

// The drop button takes the rightmost 17 pixels. The rest is filled with the margin colour, and a
// swatch 3 pixels in from its edge is filled with the selected colour and framed in grey. Focus is
// drawn 2 pixels outside that frame, inside the margin.
void ColourEdit::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  RECT area{};
  GetClientRect(window_, &area);
  RECT button = area;
  button.left = button.right - kButtonWidth;
  RECT swatch = area;
  swatch.right = button.left;
  Fill(dc, swatch, ToColorRef(margin_));
  InflateRect(&swatch, -3, -3);
  Fill(dc, swatch, ToColorRef(selected_));
  FrameRect(dc, &swatch, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  if (GetFocus() == window_) {
    InflateRect(&swatch, 2, 2);
    DrawFocusRect(dc, &swatch);
  }
  // The button looks pushed for as long as the palette is open.
  DrawFrameControl(dc, &button, DFC_SCROLL, DFCS_SCROLLDOWN | (palette_ != nullptr ? DFCS_PUSHED : 0));
  EndPaint(window_, &paint);
}

// A second drop-down while the palette is open does nothing. The palette's right edge lines up
// with the edit's right edge, just below it.
void ColourEdit::DropDown() {
  if (palette_ != nullptr) return;
  RECT edit{};
  GetWindowRect(window_, &edit);
  const int width = kColumns * kCell + 4;
  const int height = kRows * kCell + 4;
  palette_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPaletteClass, L"", WS_POPUP | WS_BORDER,
                             edit.right - width, edit.bottom, width, height, window_, nullptr, ThisProgram(),
                             nullptr);
  SetWindowLongPtrW(palette_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(palette_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaletteProc));
  hints_ =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, palette_, nullptr, ThisProgram(), nullptr);
  const auto& cells = colour::Palette();
  // One hint region for each palette entry, at the same rectangle the cell is painted in.
  for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
    std::wstring hint = FromUtf8(cells[static_cast<std::size_t>(i)].hint);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = palette_;
    tool.uId = static_cast<UINT_PTR>(i);
    tool.rect = CellRect(i);
    // The tooltip control keeps its own copy of the text, so the local string may end with each
    // pass.
    tool.lpszText = hint.data();
    SendMessageW(hints_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  ShowWindow(palette_, SW_SHOW);
  // Capture sends clicks outside the palette to PaletteProc, and that is how a click elsewhere
  // closes it.
  SetCapture(palette_);
  InvalidateRect(window_, nullptr, TRUE);
}

void ColourEdit::ClosePalette() {
  if (palette_ == nullptr) return;
  // palette_ is cleared before capture is released: ReleaseCapture sends WM_CAPTURECHANGED, and
  // PaletteProc's check that palette_ is this window then fails, so ClosePalette does not run
  // again.
  HWND palette = palette_;
  palette_ = nullptr;
  if (GetCapture() == palette) ReleaseCapture();
  DestroyWindow(palette);  // takes the hints, its own window, with it
  hints_ = nullptr;
  InvalidateRect(window_, nullptr, TRUE);
}

// Right and bottom edges fall outside PtInRect, so x = 22 lands in column 1, not 0. The 2-pixel
// margin gives -1.
int ColourEdit::CellAt(int x, int y) const {
  for (int i = 0; i < kColumns * kRows; ++i) {
    const RECT cell = CellRect(i);
    const POINT at{x, y};
    if (PtInRect(&cell, at)) return i;
  }
  return -1;
}

void ColourEdit::PaintPalette() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(palette_, &paint);
  const auto& cells = colour::Palette();
  for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
    RECT cell = CellRect(i);
    // Each cell is painted 2 pixels in from its grid rectangle, leaving a gap of button face
    // between cells.
    InflateRect(&cell, -2, -2);
    Fill(dc, cell, ToColorRef(cells[static_cast<std::size_t>(i)].colour));
    DrawEdge(dc, &cell, BDR_SUNKENOUTER, BF_RECT);
  }
  EndPaint(palette_, &paint);
}

LRESULT CALLBACK ColourEdit::EditProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<ColourEdit*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  switch (message) {
    case WM_PAINT:
      self->Paint();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The edit takes the focus before the palette opens, so its focus rectangle shows while a
      // colour is chosen.
      SetFocus(window);
      self->DropDown();
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    // Arrow keys come to the edit rather than moving focus, so Down can open the palette.
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      // Escape only closes the palette; F4, Down and Space open it.
      if (wparam == VK_ESCAPE)
        self->ClosePalette();
      else if (wparam == VK_F4 || wparam == VK_DOWN || wparam == VK_SPACE)
        self->DropDown();
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

LRESULT CALLBACK ColourEdit::PaletteProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* self = reinterpret_cast<ColourEdit*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  switch (message) {
    case WM_PAINT:
      self->PaintPalette();
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: {
      // The hints see the pointer too while the palette holds the mouse.
      MSG relay{window, message, wparam, lparam, 0, {}};
      if (self->hints_ != nullptr)
        SendMessageW(self->hints_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
      if (message == WM_LBUTTONDOWN) {
        RECT area{};
        GetClientRect(window, &area);
        // While the palette holds the mouse, points left of or above it have negative coordinates.
        // The cast to short keeps them negative: a LOWORD of 0xFFFB is -5.
        const POINT at{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        if (!PtInRect(&area, at)) self->ClosePalette();  // a click elsewhere closes it
      }
      return 0;
    }
    // A colour is chosen on release. A release over the margin or outside the palette keeps it
    // open.
    case WM_LBUTTONUP: {
      const int cell = self->CellAt(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)));
      if (cell < 0) return 0;
      // No repaint is requested here because ClosePalette invalidates the edit.
      self->selected_ = colour::Palette()[static_cast<std::size_t>(cell)].colour;
      self->ClosePalette();
      return 0;
    }
    // Capture lost to any other window closes the palette. Losing it to the palette's own hints
    // does not, and neither does the nested message from ClosePalette, since palette_ is already
    // cleared by then.
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lparam) != window && self->palette_ == window &&
          reinterpret_cast<HWND>(lparam) != self->hints_)
        self->ClosePalette();
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace win
