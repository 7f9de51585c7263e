// The score window with Qt: one widget painting the screen's surface.
#include "client/score_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include "client/error_box.h"
#include "label_colour.h"
#include "logo_geometry.h"
#include "screen_renderer.h"
#include "screen_state.h"
#include "settings_path.h"

namespace client {

using namespace screen;

namespace {

// Where the primary screen lies on the desktop: beside another screen its corner is not 0,0.
QRect PrimaryScreenArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 624, 453);
}

QSize PrimaryScreenSize() {
  return PrimaryScreenArea().size();
}

QColor PenColour(colour::Colour c) {
  return QColor::fromRgb(static_cast<QRgb>(colour::ToRgb(c) | 0xFF000000u));
}

LabelColours PenColours(const ScoreColours& colours) {
  return LabelColours{PenColour(colours.unit_name), PenColour(colours.score), PenColour(colours.score_alone)};
}

}  // namespace

ScoreWindow::ScoreWindow(const QString& program_path, const settings::ProfileFile* settings)
    // A tool window: the screen is part of the program, not a task of its own, so it has no
    // taskbar button and no Alt+Tab entry (a utility window on X11, a tool window on Windows).
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      surface_(ScreenState(PrimaryScreenSize().width(), PrimaryScreenSize().height()),
               BuiltInPictures(PrimaryScreenSize()), PenColours(colours_)) {
  setObjectName("score_window");
  // Borderless and out of the taskbar: the title shows nowhere but in window-manager tools.
  setWindowTitle(QStringLiteral("Scoreboard screen"));
  // The surface paints every pixel, the window's colour included.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(624, 453);
  RunHandler([&] { ReadSettingsAndPictures(program_path, settings); });
}

void ScoreWindow::ReadSettingsAndPictures(const QString& program_path,
                                          const settings::ProfileFile* settings) {
  SetScreenBounds();
  if (settings) ApplyColours(ReadScoreColours(*settings));

  // Picture files beside the program replace the built-in pictures, each on its own. One that
  // cannot be used keeps its built-in picture and is told by the program, never in a box: a box
  // would wait on an unattended screen for a person who is not there.
  const std::string folder = FolderOf(QFile::encodeName(program_path).toStdString());
  ScreenPictures pictures = surface_.Pictures();
  picture_report_ =
      ReadPictureFiles(QFile::decodeName(QByteArray::fromStdString(folder)), PrimaryScreenSize(), pictures);
  update(surface_.SetPictures(pictures));
}

void ScoreWindow::ApplyColours(const ScoreColours& colours) {
  colours_ = colours;
  update(surface_.SetColours(PenColours(colours)));
}

colour::Colour ScoreWindow::UnitColour() const {
  return colours_.unit_name;
}

colour::Colour ScoreWindow::ScoreColour() const {
  return colours_.score;
}

colour::Colour ScoreWindow::FontColour(ScoreLabel label) const {
  return LabelColour(colours_, label);
}

void ScoreWindow::SetColours(colour::Colour unit, colour::Colour score) {
  ApplyColours(ChosenColours(unit, score));
}

void ScoreWindow::StartLogoDrag(Qt::MouseButtons buttons, int x, int y) {
  if (!(buttons & Qt::LeftButton)) return;
  drag_from_ = surface_.LogoPlace().topLeft() + QPoint(x, y);
}

void ScoreWindow::DragLogo(Qt::MouseButtons buttons, int x, int y) {
  if (!(buttons & Qt::LeftButton)) return;
  const QRect logo = surface_.LogoPlace();
  const QPoint at = logo.topLeft() + QPoint(x, y);
  const QSize screen = PrimaryScreenSize();
  const int top = PlaceWithinScreen(logo.y(), at.y() - drag_from_.y(), logo.height(), screen.height());
  const int left = PlaceWithinScreen(logo.x(), at.x() - drag_from_.x(), logo.width(), screen.width());
  update(surface_.PlaceLogo(QRect(QPoint(left, top), logo.size())));
  drag_from_ = at;
}

// The logo takes the presses on it, and the moves after them until the buttons are released, as
// a control of its own would.
void ScoreWindow::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint() - surface_.LogoPlace().topLeft();
  logo_held_ = surface_.LogoPlace().contains(event->position().toPoint());
  if (logo_held_) RunHandler([&] { StartLogoDrag(event->buttons(), at.x(), at.y()); });
}

void ScoreWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!logo_held_) return;
  const QPoint at = event->position().toPoint() - surface_.LogoPlace().topLeft();
  RunHandler([&] { DragLogo(event->buttons(), at.x(), at.y()); });
}

void ScoreWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->buttons() == Qt::NoButton) logo_held_ = false;
}

void ScoreWindow::ClearCaptions() {
  ScreenState next = Shown();
  next.ClearCaptions();
  Show(next);
}

void ScoreWindow::closeEvent(QCloseEvent* event) {
  // The window has no way to be closed: a close request only hides it.
  event->ignore();
  hide();
}

// Hidden by the hotkey, a lost connection or a close request: the next reply shows it again.
void ScoreWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (event->spontaneous()) return;
  ScreenState hidden = Shown();
  hidden.SetWindowVisible(false);
  surface_.Show(hidden);
}

// Without a window manager a full-screen request alone does not size the window: the bounds are
// set explicitly, and the surface follows them at once (a hidden window gets no resize event).
void ScoreWindow::SetScreenBounds() {
  const QRect area = PrimaryScreenArea();
  setGeometry(area);
  ScreenState sized = Shown();
  sized.SetScreenSize(area.width(), area.height());
  update(surface_.Show(sized));
}

void ScoreWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  surface_.Paint(painter, event->region());
}

void ScoreWindow::Show(const ScreenState& next) {
  const bool to_show = next.WindowVisible() && !isVisible();
  update(surface_.Show(next));
  if (to_show) {
    SetScreenBounds();
    show();
    raise();
  }
}

}  // namespace client
