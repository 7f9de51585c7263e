// The score window with Qt widgets: one piece per layer of the screen's stack.
#include "client/score_window.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <optional>

#include "error_box.h"
#include "gbk_text.h"
#include "logo_geometry.h"
#include "picture_loader.h"
#include "screen_renderer.h"
#include "screen_state.h"
#include "score_colours.h"
#include "settings_path.h"

using namespace client;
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

CaptionLabel* MakeLabel(QWidget* parent, const char* name, ScoreLabel role, colour::Colour c) {
  const LabelState design = DesignLabel(role);
  auto* label = new CaptionLabel(parent);
  label->setObjectName(name);
  label->setGeometry(design.left, design.box.top, design.box.width, design.box.height);
  label->SetFontHeight(design.box.font_height);
  label->SetFontColour(c);
  return label;
}

BackgroundPicture* MakeBackground(QWidget* parent, const char* name, const char* picture) {
  auto* background = new BackgroundPicture(parent);
  background->setObjectName(name);
  background->SetPicture(pictures::LoadJpeg(picture, PrimaryScreenSize()));
  return background;
}

}  // namespace

ScoreWindow::ScoreWindow(const QString& program_path, const settings::ProfileFile* settings)
    // A tool window: the screen is part of the program, not a task of its own, so it has no
    // taskbar button and no Alt+Tab entry (a utility window on X11, a tool window on Windows).
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      state_(PrimaryScreenSize().width(), PrimaryScreenSize().height()) {
  setObjectName("score_window");
  // Borderless and out of the taskbar: the title shows nowhere but in window-manager tools.
  setWindowTitle(QStringLiteral("Scoreboard screen"));
  resize(624, 453);

  unit_and_score_picture_ = MakeBackground(this, "unit_and_score_picture", pictures::kUnitScorePicture);
  unit_name_label_ = MakeLabel(this, "unit_name_label", ScoreLabel::kUnitName, colour::clBlack);
  score_label_ = MakeLabel(this, "score_label", ScoreLabel::kScore, colour::clWindowText);
  score_alone_picture_ = MakeBackground(this, "score_alone_picture", pictures::kScorePicture);
  lone_score_label_ = MakeLabel(this, "lone_score_label", ScoreLabel::kScoreAlone, colour::clWindowText);
  splash_picture_ = MakeBackground(this, "splash_picture", pictures::kSplashPicture);
  logo_ = new LogoPicture(this);
  logo_->setObjectName("logo");
  logo_->setGeometry(200, 191, 206, 77);
  logo_->SetPicture(pictures::LoadGifFirstFrame(pictures::kLogoPicture));
  logo_->OnMouseDown = [this](Qt::MouseButtons buttons, int x, int y) {
    RunHandler([&] { StartLogoDrag(buttons, x, y); });
  };
  logo_->OnMouseMove = [this](Qt::MouseButtons buttons, int x, int y) {
    RunHandler([&] { DragLogo(buttons, x, y); });
  };

  RunHandler([&] { ReadSettingsAndPictures(program_path, settings); });
}

void ScoreWindow::ReadSettingsAndPictures(const QString& program_path,
                                          const settings::ProfileFile* settings) {
  const QSize screen = PrimaryScreenSize();
  SetScreenBounds();

  const Rect logo = CentredLogo(screen.width(), screen.height());
  logo_->setGeometry(logo.left, logo.top, logo.width, logo.height);

  if (settings) ApplyColours(ReadScoreColours(*settings));

  // Picture files beside the program replace the built-in pictures. A file that is there but
  // cannot be loaded ends the creation there and is reported; the pictures read before it stay.
  const std::string folder = FolderOf(QFile::encodeName(program_path).toStdString());
  ScreenPictures pictures{unit_and_score_picture_->Picture(), score_alone_picture_->Picture(),
                          splash_picture_->Picture(), logo_->Picture()};
  bool logo_replaced = false;
  const auto apply = [&] {
    unit_and_score_picture_->SetPicture(pictures.unit_and_score);
    score_alone_picture_->SetPicture(pictures.score_alone);
    splash_picture_->SetPicture(pictures.splash);
    if (!logo_replaced) return;
    // A logo file keeps its own proportions.
    const Rect placed = CentredLogo(screen.width(), screen.height(), pictures.logo.width(), pictures.logo.height());
    logo_->SetPicture(pictures.logo);
    logo_->setGeometry(placed.left, placed.top, placed.width, placed.height);
  };
  try {
    logo_replaced = ReadPictureFiles(QFile::decodeName(QByteArray::fromStdString(folder)), screen, pictures);
  } catch (...) {
    apply();
    throw;
  }
  apply();
}

void ScoreWindow::ApplyColours(const ScoreColours& colours) {
  unit_name_label_->SetFontColour(colours.unit_name);
  score_label_->SetFontColour(colours.score);
  lone_score_label_->SetFontColour(colours.score_alone);
}

colour::Colour ScoreWindow::UnitColour() const {
  return unit_name_label_->FontColour();
}

colour::Colour ScoreWindow::ScoreColour() const {
  return score_label_->FontColour();
}

void ScoreWindow::SetColours(colour::Colour unit, colour::Colour score) {
  ApplyColours(ChosenColours(unit, score));
}

void ScoreWindow::StartLogoDrag(Qt::MouseButtons buttons, int x, int y) {
  if (!(buttons & Qt::LeftButton)) return;
  drag_from_ = logo_->pos() + QPoint(x, y);
}

void ScoreWindow::DragLogo(Qt::MouseButtons buttons, int x, int y) {
  if (!(buttons & Qt::LeftButton)) return;
  const QPoint at = logo_->pos() + QPoint(x, y);
  const QSize screen = PrimaryScreenSize();
  const int top = PlaceWithinScreen(logo_->y(), at.y() - drag_from_.y(), logo_->height(), screen.height());
  const int left = PlaceWithinScreen(logo_->x(), at.x() - drag_from_.x(), logo_->width(), screen.width());
  logo_->move(left, top);
  drag_from_ = at;
}

void ScoreWindow::ClearCaptions() {
  ScreenState next = state_;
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
  if (!event->spontaneous()) state_.SetWindowVisible(false);
}

// Without a window manager a full-screen request alone does not size the window: the bounds are
// set explicitly, and the backgrounds follow them at once (a hidden window gets no resize event).
void ScoreWindow::SetScreenBounds() {
  const QRect area = PrimaryScreenArea();
  setGeometry(area);
  state_.SetScreenSize(area.width(), area.height());
  for (BackgroundPicture* background : {unit_and_score_picture_, score_alone_picture_, splash_picture_})
    background->setGeometry(rect());
}

void ScoreWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (BackgroundPicture* background : {unit_and_score_picture_, score_alone_picture_, splash_picture_})
    background->setGeometry(rect());
  for (CaptionLabel* label : {unit_name_label_, score_label_, lone_score_label_}) label->FitToScreen();
}

CaptionLabel* ScoreWindow::LabelOf(ScoreLabel label) const {
  switch (label) {
    case ScoreLabel::kUnitName:
      return unit_name_label_;
    case ScoreLabel::kScore:
      return score_label_;
    case ScoreLabel::kScoreAlone:
      return lone_score_label_;
  }
  return lone_score_label_;
}

BackgroundPicture* ScoreWindow::BackgroundOf(Background image) const {
  switch (image) {
    case Background::kUnitAndScore:
      return unit_and_score_picture_;
    case Background::kSplash:
      return splash_picture_;
    case Background::kScoreAlone:
      return score_alone_picture_;
  }
  return splash_picture_;
}

// In the order of the reply handling: captions, then backgrounds, then each label's bounds and font.
void ScoreWindow::Show(const ScreenState& next) {
  for (const ScoreLabel which : kScoreLabels) {
    if (next.Label(which).caption != state_.Label(which).caption)
      LabelOf(which)->SetCaption(platform::FromGbk(next.Label(which).caption));
  }
  for (const Background image : kBackgrounds) {
    if (next.BackgroundVisible(image) != state_.BackgroundVisible(image))
      BackgroundOf(image)->setVisible(next.BackgroundVisible(image));
  }
  for (const ScoreLabel which : kScoreLabels) ShowLabel(which, next.Label(which));
  const bool to_show = next.WindowVisible() && !isVisible();
  state_ = next;
  if (to_show) {
    SetScreenBounds();
    show();
    raise();
  }
}

void ScoreWindow::ShowLabel(ScoreLabel which, const LabelState& next) {
  CaptionLabel* label = LabelOf(which);
  const QRect bounds(next.left, next.box.top, next.box.width, next.box.height);
  if (label->geometry() != bounds) label->setGeometry(bounds);
  if (label->FontHeight() != next.box.font_height) label->SetFontHeight(next.box.font_height);
}
