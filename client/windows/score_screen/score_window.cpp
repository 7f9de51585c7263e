// The score window on Windows: a borderless window over the screen logic, painted with the shared GDI stack.
#include "client/windows/score_screen/score_window.h"

#include <objbase.h>
#include <windowsx.h>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "built_in_marks.h"
#include "dib_picture.h"
#include "label_colour.h"
#include "logo_geometry.h"
#include "picture_files_win32.h"
#include "platform/windows/window_object.h"
#include "score_type_gdi.h"
#include "screen_draw_gdi.h"
#include "screen_layers_gdi.h"
#include "screen_state.h"
#include "score_colours.h"

namespace win {
namespace {

using screen::Background;
using screen::ScoreLabel;

constexpr wchar_t kClassName[] = L"ScoreboardScreen";

// What a label's caption is drawn as: the text, the font height that fits it on the screen, and
// how far below the label's top it is painted to keep clear of the built-in pictures' marks.
struct DrawnLabel {
  std::wstring text;
  int paint_height = 0;
  int drop = 0;
};

RECT RectOf(const screen::LabelState& label) {
  return {label.left, label.box.top, label.left + label.box.width, label.box.top + label.box.height};
}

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
  screen::ScreenState state{624, 453};  // what the window shows
  std::array<DrawnLabel, 3> drawn;
  // As the settings file and the colour dialog give them.
  client::ScoreColours colours;
  ScreenLayers layers;  // the pictures, and the stack they are painted in
  screen::Rect logo{200, 191, 206, 77};
  bool dragging = false;
  POINT drag_from{};  // the last mouse position of a logo drag, in the window's coordinates
  screen::PictureReport picture_report;

  ~Impl() {
    if (window) DestroyWindow(window);
    DeleteDC(canvas);
    if (com_initialised) CoUninitialize();
  }

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);

  DrawnLabel& DrawnAt(ScoreLabel label) { return drawn[IndexOf(label)]; }

  void Invalidate(const RECT& area) {
    if (window && !IsRectEmpty(&area)) InvalidateRect(window, &area, FALSE);
  }
  void InvalidateAll() {
    if (window) InvalidateRect(window, nullptr, FALSE);
  }
  // Where a label paints: its bounds, lowered by its text's drop.
  RECT PaintedRect(ScoreLabel which) {
    RECT painted = RectOf(state.Label(which));
    OffsetRect(&painted, 0, DrawnAt(which).drop);
    return painted;
  }
  RECT TextAreaOf(ScoreLabel which) {
    const DrawnLabel& label = DrawnAt(which);
    return TextArea(canvas, label.text, label.paint_height, PaintedRect(which));
  }
  // What the text keeps clear of: the built-in panel and the built-in logo's marks where it lies
  // now; a hall's own pictures ask nothing.
  screen::Clearance TextClearance() const {
    const bool logo_shown = layers.BuiltInLogo() && logo.width > 0 && logo.height > 0;
    return screen::BuiltInClearance(width, height, layers.BuiltInScorePictures(),
                                    logo_shown ? std::optional<screen::Rect>(logo) : std::nullopt);
  }
  // Changes a label and repaints where its text was and where it is now.
  template <typename Change>
  void ChangeLabel(ScoreLabel which, Change change) {
    Invalidate(TextAreaOf(which));
    change();
    const screen::LabelState& label = state.Label(which);
    DrawnLabel& shown = DrawnAt(which);
    const screen::PlacedText placed =
        PlaceCaption(canvas, shown.text, label.box.font_height, RectOf(label), width, TextClearance());
    shown.paint_height = placed.font_height;
    shown.drop = placed.drop;
    Invalidate(TextAreaOf(which));
  }
  // Lays every label out again: the screen, the pictures or the logo's place changed.
  void RelayLabels() {
    for (const ScoreLabel which : screen::kScoreLabels) ChangeLabel(which, [] {});
  }
  void Show(const screen::ScreenState& next);

  RECT LogoRect() const { return {logo.left, logo.top, logo.left + logo.width, logo.top + logo.height}; }
  void StartLogoDrag(WPARAM buttons, POINT at);
  void DragLogo(WPARAM buttons, POINT at);

  void SetScreenBounds();
  void ReadPictureFiles(const std::wstring& program_folder);

  void Paint(HDC target, const RECT& area);
};

LRESULT CALLBACK ScoreWindow::Impl::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto* impl = win::WindowOwner(window, message, l, &Impl::window);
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
      RelayLabels();
      InvalidateAll();
      return 0;
    case WM_SHOWWINDOW:
      // Hidden by the hotkey, a lost connection or a close request: the next reply shows it again.
      if (l == 0) state.SetWindowVisible(w != 0);
      return DefWindowProcW(window, message, w, l);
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
    // The text keeps clear of the built-in logo's marks wherever it is dragged.
    if (layers.BuiltInLogo()) RelayLabels();
  }
  drag_from = at;
}

// The window covers the primary screen where that screen lies.
void ScoreWindow::Impl::SetScreenBounds() {
  const RECT area = PrimaryScreenArea();
  SetWindowPos(window, HWND_TOPMOST, area.left, area.top, area.right - area.left, area.bottom - area.top,
               SWP_NOACTIVATE);
  state.SetScreenSize(area.right - area.left, area.bottom - area.top);
  RECT client{};
  GetClientRect(window, &client);
  if (client.right != width || client.bottom != height) {
    width = client.right;
    height = client.bottom;
    RelayLabels();
    InvalidateAll();
  }
}

// Picture files beside the program replace the built-in pictures, each on its own. One that cannot
// be used keeps its built-in picture and is told by the program, never in a box: a box would wait
// on an unattended screen for a person who is not there.
void ScoreWindow::Impl::ReadPictureFiles(const std::wstring& program_folder) {
  const RECT screen = PrimaryScreenArea();
  const int screen_width = screen.right - screen.left;
  const int screen_height = screen.bottom - screen.top;
  picture_report = win::ReadPictureFiles(layers, program_folder, screen_width, screen_height);
  // A logo file keeps its own proportions.
  if (picture_report.LogoReplaced())
    logo = screen::CentredLogo(screen_width, screen_height, layers.Logo().width, layers.Logo().height);
  RelayLabels();
  InvalidateAll();
}

void ScoreWindow::Impl::Paint(HDC target, const RECT& area) {
  if (back_buffer.Width() != width || back_buffer.Height() != height) back_buffer = DibPicture(width, height);
  if (back_buffer.Empty()) return;
  SelectedBitmap selected(canvas, back_buffer.Bitmap());
  PaintedScreen screen;
  screen.width = width;
  screen.height = height;
  for (const Background image : screen::kBackgrounds)
    screen.backgrounds_visible[IndexOf(image)] = state.BackgroundVisible(image);
  for (const ScoreLabel which : screen::kScoreLabels) {
    const DrawnLabel& label = DrawnAt(which);
    screen.labels[IndexOf(which)] = PaintedLabel{PaintedRect(which), label.text, label.paint_height,
                                                 ToColorRef(screen::LabelColour(colours, which))};
  }
  screen.logo = LogoRect();
  layers.Paint(canvas, area, screen);
  BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, canvas, area.left,
         area.top, SRCCOPY);
}

ScoreWindow::ScoreWindow(HINSTANCE instance, const std::wstring& program_folder,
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

  for (const ScoreLabel which : screen::kScoreLabels)
    impl.DrawnAt(which).paint_height = screen::DesignLabel(which).box.font_height;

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
    throw std::runtime_error("无法建立比分窗口（错误 " + std::to_string(GetLastError()) + "）");

  impl.SetScreenBounds();
  impl.logo = screen::CentredLogo(screen_width, screen_height);
  if (settings) {
    impl.colours = client::ReadScoreColours(*settings);
  }
  impl.ReadPictureFiles(program_folder);
}

ScoreWindow::~ScoreWindow() = default;

HWND ScoreWindow::Handle() const {
  return impl_->window;
}

const screen::PictureReport& ScoreWindow::PictureProblems() const {
  return impl_->picture_report;
}

colour::Colour ScoreWindow::UnitColour() const {
  return impl_->colours.unit_name;
}

colour::Colour ScoreWindow::ScoreColour() const {
  return impl_->colours.score;
}

void ScoreWindow::SetColours(colour::Colour unit, colour::Colour score) {
  const client::ScoreColours colours = client::ChosenColours(unit, score);
  for (const ScoreLabel which : screen::kScoreLabels)
    impl_->ChangeLabel(
        which, [&] { screen::LabelColour(impl_->colours, which) = screen::LabelColour(colours, which); });
}

void ScoreWindow::ClearCaptions() {
  screen::ScreenState next = impl_->state;
  next.ClearCaptions();
  impl_->Show(next);
}

void ScoreWindow::Hide() {
  ::ShowWindow(impl_->window, SW_HIDE);
}

bool ScoreWindow::WindowVisible() const {
  return IsWindowVisible(impl_->window) != 0;
}

const screen::ScreenState& ScoreWindow::Shown() const {
  return impl_->state;
}

void ScoreWindow::Show(const screen::ScreenState& next) {
  impl_->Show(next);
}

void ScoreWindow::Impl::Show(const screen::ScreenState& next) {
  for (const ScoreLabel which : screen::kScoreLabels) {
    const screen::LabelState& now = state.Label(which);
    const screen::LabelState& then = next.Label(which);
    if (now.caption == then.caption && now.box == then.box) continue;
    ChangeLabel(which, [&] {
      if (now.caption != then.caption) DrawnAt(which).text = CaptionText(then.caption);
      state.SetCaption(which, then.caption);
      state.SetBox(which, then.box);
    });
  }
  for (const Background image : screen::kBackgrounds) {
    if (state.BackgroundVisible(image) == next.BackgroundVisible(image)) continue;
    state.SetBackgroundVisible(image, next.BackgroundVisible(image));
    InvalidateAll();
  }
  if (next.WindowVisible() && !IsWindowVisible(window)) {
    SetScreenBounds();
    ::ShowWindow(window, SW_SHOW);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
}

}  // namespace win
