// The score window on Windows: a borderless window over the screen logic, painted with the shared GDI stack.
#include "score_window.h"

#include <objbase.h>
#include <windowsx.h>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "dib_picture.h"
#include "logo_geometry.h"
#include "picture_files_win32.h"
#include "score_type_gdi.h"
#include "screen_draw_gdi.h"
#include "screen_layers_gdi.h"
#include "screen_state.h"
#include "settings_keys.h"

namespace win {
namespace {

using screen::Background;
using screen::ScoreLabel;

constexpr wchar_t kClassName[] = L"ScoreboardScreen";

struct Label {
  int left = 0;
  screen::LabelBox box;
  std::string caption;  // GBK bytes, as received
  std::wstring text;    // what is drawn
  colour::Colour colour = colour::clWindowText;
  int paint_height = 0;  // the font height, or a smaller one that fits the text on the screen
  RECT Rect() const { return {left, box.top, left + box.width, box.top + box.height}; }
};

std::size_t IndexOf(ScoreLabel label) {
  return static_cast<std::size_t>(label);
}
std::size_t IndexOf(Background image) {
  return static_cast<std::size_t>(image);
}

COLORREF ToColorRef(colour::Colour c) {
  const std::uint32_t rgb = colour::ToRgb(c);
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The program folder, in the system's code page, as UTF-16.
std::wstring FromSystemText(const std::string& text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// Where the primary screen lies on the desktop.
RECT PrimaryScreenArea() {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info)) return info.rcMonitor;
  return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace

struct ScoreWindow::Impl {
  HWND window = nullptr;
  bool com_initialised = false;
  HDC canvas = CreateCompatibleDC(nullptr);  // the back buffer's, and where text is measured
  DibPicture back_buffer;
  int width = 624;
  int height = 453;
  std::array<Label, 3> labels;
  ScreenLayers layers;  // the pictures, and the stack they are painted in
  std::array<bool, 3> backgrounds_visible{true, true, true};
  screen::Rect logo{200, 191, 206, 77};
  bool dragging = false;
  POINT drag_from{};  // the last mouse position of a logo drag, in the window's coordinates
  std::string creation_error;

  ~Impl() {
    if (window) DestroyWindow(window);
    DeleteDC(canvas);
    if (com_initialised) CoUninitialize();
  }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);

  Label& LabelAt(ScoreLabel label) { return labels[IndexOf(label)]; }

  void Invalidate(const RECT& area) {
    if (window && !IsRectEmpty(&area)) InvalidateRect(window, &area, FALSE);
  }
  void InvalidateAll() {
    if (window) InvalidateRect(window, nullptr, FALSE);
  }
  RECT TextAreaOf(const Label& label) {
    return TextArea(canvas, label.text, label.paint_height, label.Rect());
  }
  // Changes a label and repaints where it was and where it is now.
  template <typename Change>
  void ChangeLabel(ScoreLabel which, Change change) {
    Label& label = LabelAt(which);
    Invalidate(TextAreaOf(label));
    change(label);
    label.paint_height = FittedFontHeight(canvas, label.text, label.box.font_height, label.Rect(), width);
    Invalidate(TextAreaOf(label));
  }
  void FitLabelsToWidth() {
    for (const ScoreLabel which : {ScoreLabel::kUnitName, ScoreLabel::kScore, ScoreLabel::kScoreAlone})
      ChangeLabel(which, [](Label&) {});
  }

  RECT LogoRect() const { return {logo.left, logo.top, logo.left + logo.width, logo.top + logo.height}; }
  void StartLogoDrag(WPARAM buttons, POINT at);
  void DragLogo(WPARAM buttons, POINT at);

  void SetScreenBounds();
  void ReadColours(const settings::ProfileFile& settings);
  void ReadPictureFiles(const std::string& program_folder);

  void Paint(HDC target, const RECT& area);
};

LRESULT CALLBACK ScoreWindow::Impl::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* impl = static_cast<Impl*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    impl->window = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl));
  }
  auto* impl = reinterpret_cast<Impl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!impl) return DefWindowProcW(window, message, w, l);
  try {
    return impl->Handle(message, w, l);
  } catch (...) {
    // A handler that fails ends where it failed; the window goes on.
    return DefWindowProcW(window, message, w, l);
  }
}

LRESULT ScoreWindow::Impl::Handle(UINT message, WPARAM w, LPARAM l) {
  const POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      Paint(dc, paint.rcPaint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_PRINTCLIENT: {
      const RECT all{0, 0, width, height};
      Paint(reinterpret_cast<HDC>(w), all);
      return 0;
    }
    case WM_SIZE:
      width = LOWORD(l);
      height = HIWORD(l);
      FitLabelsToWidth();
      InvalidateAll();
      return 0;
    case WM_CLOSE:
      // The window has no way to be closed: a close request only hides it.
      ::ShowWindow(window, SW_HIDE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      const RECT logo_rect = LogoRect();
      if (PtInRect(&logo_rect, at)) StartLogoDrag(w, at);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (dragging) DragLogo(w, at);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if (dragging && !(w & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      dragging = false;
      return 0;
    default:
      return DefWindowProcW(window, message, w, l);
  }
}

void ScoreWindow::Impl::StartLogoDrag(WPARAM buttons, POINT at) {
  if (!(buttons & MK_LBUTTON)) return;
  drag_from = at;
  // The logo keeps the mouse until the buttons are let go, wherever it moves.
  SetCapture(window);
  dragging = true;
}

void ScoreWindow::Impl::DragLogo(WPARAM buttons, POINT at) {
  if (!(buttons & MK_LBUTTON)) return;
  const RECT screen = PrimaryScreenArea();
  const int top =
      screen::PlaceWithinScreen(logo.top, at.y - drag_from.y, logo.height, screen.bottom - screen.top);
  const int left =
      screen::PlaceWithinScreen(logo.left, at.x - drag_from.x, logo.width, screen.right - screen.left);
  if (top != logo.top || left != logo.left) {
    Invalidate(LogoRect());
    logo.top = top;
    logo.left = left;
    Invalidate(LogoRect());
  }
  drag_from = at;
}

// The window covers the primary screen where that screen lies.
void ScoreWindow::Impl::SetScreenBounds() {
  const RECT area = PrimaryScreenArea();
  SetWindowPos(window, HWND_TOPMOST, area.left, area.top, area.right - area.left, area.bottom - area.top,
               SWP_NOACTIVATE);
  RECT client{};
  GetClientRect(window, &client);
  if (client.right != width || client.bottom != height) {
    width = client.right;
    height = client.bottom;
    FitLabelsToWidth();
    InvalidateAll();
  }
}

void ScoreWindow::Impl::ReadColours(const settings::ProfileFile& settings) {
  const auto read = [&](const std::string& key) {
    return colour::ColourFromText(
        settings.ReadString(client::SettingsSection(), key, client::kDefaultColourText));
  };
  // The first text that is no colour ends the reading; the colours applied so far stay.
  const std::optional<colour::Colour> unit = read(client::UnitColourKey());
  if (!unit) return;
  LabelAt(ScoreLabel::kUnitName).colour = *unit;
  LabelAt(ScoreLabel::kScoreAlone).colour = *unit;
  if (const std::optional<colour::Colour> score = read(client::ScoreColourKey()))
    LabelAt(ScoreLabel::kScore).colour = *score;
}

// Picture files beside the program replace the built-in pictures. A file that is there but cannot
// be loaded ends the reading there and is reported.
void ScoreWindow::Impl::ReadPictureFiles(const std::string& program_folder) {
  const RECT screen = PrimaryScreenArea();
  const int screen_width = screen.right - screen.left;
  const int screen_height = screen.bottom - screen.top;
  try {
    // A logo file keeps its own proportions.
    if (win::ReadPictureFiles(layers, FromSystemText(program_folder), screen_width, screen_height))
      logo = screen::CentredLogo(screen_width, screen_height, layers.Logo().width, layers.Logo().height);
  } catch (const pictures::PictureError& e) {
    creation_error = e.what();
  }
  InvalidateAll();
}

void ScoreWindow::Impl::Paint(HDC target, const RECT& area) {
  if (back_buffer.Width() != width || back_buffer.Height() != height) back_buffer = DibPicture(width, height);
  if (back_buffer.Empty()) return;
  SelectedBitmap selected(canvas, back_buffer.Bitmap());
  PaintedScreen screen;
  screen.width = width;
  screen.height = height;
  screen.backgrounds_visible = backgrounds_visible;
  for (const ScoreLabel which : {ScoreLabel::kUnitName, ScoreLabel::kScore, ScoreLabel::kScoreAlone}) {
    const Label& label = LabelAt(which);
    screen.labels[IndexOf(which)] =
        PaintedLabel{label.Rect(), label.text, label.paint_height, ToColorRef(label.colour)};
  }
  screen.logo = LogoRect();
  layers.Paint(canvas, area, screen);
  BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, canvas, area.left,
         area.top, SRCCOPY);
}

ScoreWindow::ScoreWindow(HINSTANCE instance, const std::string& program_folder,
                         const settings::ProfileFile* settings)
    : impl_(std::make_unique<Impl>()) {
  Impl& impl = *impl_;
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  impl.com_initialised = SUCCEEDED(com);

  static const bool registered = [instance] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &Impl::Procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window_class.lpszClassName = kClassName;
    return RegisterClassExW(&window_class) != 0;
  }();
  (void)registered;

  for (const ScoreLabel which : {ScoreLabel::kUnitName, ScoreLabel::kScore, ScoreLabel::kScoreAlone}) {
    const screen::LabelState design = screen::DesignLabel(which);
    Label& label = impl.LabelAt(which);
    label.left = design.left;
    label.box = design.box;
    label.paint_height = design.box.font_height;
  }
  impl.LabelAt(ScoreLabel::kUnitName).colour = colour::clBlack;

  // The built-in pictures, decoded no larger than the screen needs.
  const RECT screen = PrimaryScreenArea();
  const int screen_width = screen.right - screen.left;
  const int screen_height = screen.bottom - screen.top;
  LoadBuiltInPictures(impl.layers, screen_width, screen_height);

  // A tool window: the screen is part of the program, not a task of its own, so it has no taskbar
  // button and no Alt+Tab entry. Borderless, so the title shows nowhere.
  impl.window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, L"Scoreboard screen", WS_POPUP,
                                0, 0, 624, 453, nullptr, nullptr, instance, &impl);
  if (!impl.window)
    throw std::runtime_error("The score window cannot be made: error " + std::to_string(GetLastError()));

  impl.SetScreenBounds();
  impl.logo = screen::CentredLogo(screen_width, screen_height);
  if (settings) {
    try {
      impl.ReadColours(*settings);
    } catch (...) {
      // A settings file that cannot be read leaves the design colours.
    }
  }
  impl.ReadPictureFiles(program_folder);
}

ScoreWindow::~ScoreWindow() = default;

HWND ScoreWindow::Handle() const {
  return impl_->window;
}

const std::string& ScoreWindow::CreationError() const {
  return impl_->creation_error;
}

colour::Colour ScoreWindow::UnitColour() const {
  return impl_->LabelAt(ScoreLabel::kUnitName).colour;
}

colour::Colour ScoreWindow::ScoreColour() const {
  return impl_->LabelAt(ScoreLabel::kScore).colour;
}

void ScoreWindow::SetColours(colour::Colour unit, colour::Colour score) {
  impl_->ChangeLabel(ScoreLabel::kUnitName, [&](Label& label) { label.colour = unit; });
  impl_->ChangeLabel(ScoreLabel::kScore, [&](Label& label) { label.colour = score; });
  impl_->ChangeLabel(ScoreLabel::kScoreAlone, [&](Label& label) { label.colour = score; });
}

void ScoreWindow::ClearCaptions() {
  for (const ScoreLabel which : {ScoreLabel::kUnitName, ScoreLabel::kScore, ScoreLabel::kScoreAlone})
    SetCaption(which, {});
}

void ScoreWindow::Hide() {
  ::ShowWindow(impl_->window, SW_HIDE);
}

void ScoreWindow::SetCaption(ScoreLabel label, std::string_view text) {
  if (impl_->LabelAt(label).caption == text) return;
  impl_->ChangeLabel(label, [&](Label& l) {
    l.caption = std::string(text);
    l.text = CaptionText(text);
  });
}

bool ScoreWindow::BackgroundVisible(Background image) const {
  return impl_->backgrounds_visible[IndexOf(image)];
}

void ScoreWindow::SetBackgroundVisible(Background image, bool visible) {
  bool& shown = impl_->backgrounds_visible[IndexOf(image)];
  if (shown == visible) return;
  shown = visible;
  impl_->InvalidateAll();
}

screen::LabelBox ScoreWindow::Box(ScoreLabel label) const {
  return impl_->LabelAt(label).box;
}

void ScoreWindow::SetLabelWidth(ScoreLabel label, int width) {
  impl_->ChangeLabel(label, [&](Label& l) { l.box.width = width; });
}

void ScoreWindow::SetLabelTop(ScoreLabel label, int top) {
  impl_->ChangeLabel(label, [&](Label& l) { l.box.top = top; });
}

void ScoreWindow::SetLabelHeight(ScoreLabel label, int height) {
  impl_->ChangeLabel(label, [&](Label& l) { l.box.height = height; });
}

void ScoreWindow::SetLabelFontHeight(ScoreLabel label, int font_height) {
  impl_->ChangeLabel(label, [&](Label& l) { l.box.font_height = font_height; });
}

bool ScoreWindow::WindowVisible() const {
  return IsWindowVisible(impl_->window) != 0;
}

void ScoreWindow::ShowWindow() {
  impl_->SetScreenBounds();
  ::ShowWindow(impl_->window, SW_SHOW);
  SetWindowPos(impl_->window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

int ScoreWindow::ScreenWidth() const {
  const RECT area = PrimaryScreenArea();
  return area.right - area.left;
}

int ScoreWindow::ScreenHeight() const {
  const RECT area = PrimaryScreenArea();
  return area.bottom - area.top;
}

}  // namespace win
