#include "score_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <optional>

#include "error_box.h"
#include "gbk_text.h"
#include "logo_geometry.h"
#include "picture_loader.h"
#include "screen_state.h"
#include "settings_keys.h"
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
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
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

  if (settings) {
    try {
      ReadColours(*settings);
    } catch (...) {
      // The colours applied so far stay.
    }
  }

  // Picture files beside the program replace the built-in pictures. A file that is there but
  // cannot be loaded ends the creation here and is reported.
  const std::string folder = FolderOf(QFile::encodeName(program_path).toStdString());
  const auto beside = [&](const char* name) {
    return QFile::decodeName(QByteArray::fromStdString(folder)) + name;
  };
  if (QFile::exists(beside("分值.jpg"))) {
    unit_and_score_picture_->SetPicture(pictures::LoadJpeg(beside("分值.jpg"), screen));
    score_alone_picture_->SetPicture(pictures::LoadJpeg(beside("分值.jpg"), screen));
  }
  if (QFile::exists(beside("竞赛.jpg")))
    splash_picture_->SetPicture(pictures::LoadJpeg(beside("竞赛.jpg"), screen));
  // A logo file (a PNG, or else a GIF) replaces the built-in logo and keeps its own proportions.
  for (const char* name : {"标志.png", "标志.gif"}) {
    if (!QFile::exists(beside(name))) continue;
    const QImage picture = pictures::LoadLogo(beside(name));
    const Rect placed = CentredLogo(screen.width(), screen.height(), picture.width(), picture.height());
    logo_->SetPicture(picture);
    logo_->setGeometry(placed.left, placed.top, placed.width, placed.height);
    break;
  }
}

void ScoreWindow::ReadColours(const settings::ProfileFile& settings) {
  const auto read = [&](const std::string& key) {
    const std::optional<colour::Colour> c =
        colour::ColourFromText(settings.ReadString(SettingsSection(), key, kDefaultColourText));
    if (!c) throw std::invalid_argument("设置文件里的字体颜色无法识别");
    return *c;
  };
  const colour::Colour unit = read(UnitColourKey());
  unit_name_label_->SetFontColour(unit);
  lone_score_label_->SetFontColour(unit);
  score_label_->SetFontColour(read(ScoreColourKey()));
}

colour::Colour ScoreWindow::UnitColour() const {
  return unit_name_label_->FontColour();
}

colour::Colour ScoreWindow::ScoreColour() const {
  return score_label_->FontColour();
}

void ScoreWindow::SetColours(colour::Colour unit, colour::Colour score) {
  unit_name_label_->SetFontColour(unit);
  score_label_->SetFontColour(score);
  lone_score_label_->SetFontColour(score);
}

void ScoreWindow::StartLogoDrag(Qt::MouseButtons buttons, int x, int y) {
  if (!(buttons & Qt::LeftButton)) return;
  drag_from_ = logo_->pos() + QPoint(x, y);
}

void ScoreWindow::DragLogo(Qt::MouseButtons buttons, int x, int y) {
  if (!(buttons & Qt::LeftButton)) return;
  const QPoint at = logo_->pos() + QPoint(x, y);
  const int top = PlaceWithinScreen(logo_->y(), at.y() - drag_from_.y(), logo_->height(), ScreenHeight());
  const int left = PlaceWithinScreen(logo_->x(), at.x() - drag_from_.x(), logo_->width(), ScreenWidth());
  logo_->move(left, top);
  drag_from_ = at;
}

void ScoreWindow::ClearCaptions() {
  unit_name_label_->SetCaption({});
  score_label_->SetCaption({});
  lone_score_label_->SetCaption({});
}

void ScoreWindow::closeEvent(QCloseEvent* event) {
  // The window has no way to be closed: a close request only hides it.
  event->ignore();
  hide();
}

// Without a window manager a full-screen request alone does not size the window: the bounds are
// set explicitly, and the backgrounds follow them at once (a hidden window gets no resize event).
void ScoreWindow::SetScreenBounds() {
  setGeometry(PrimaryScreenArea());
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

void ScoreWindow::SetCaption(ScoreLabel label, std::string_view text) {
  LabelOf(label)->SetCaption(platform::FromGbk(text));
}

bool ScoreWindow::BackgroundVisible(Background image) const {
  return !BackgroundOf(image)->isHidden();
}

void ScoreWindow::SetBackgroundVisible(Background image, bool visible) {
  BackgroundOf(image)->setVisible(visible);
}

LabelBox ScoreWindow::Box(ScoreLabel label) const {
  const CaptionLabel* l = LabelOf(label);
  return LabelBox{l->width(), l->y(), l->height(), l->FontHeight()};
}

void ScoreWindow::SetLabelWidth(ScoreLabel label, int width) {
  CaptionLabel* l = LabelOf(label);
  l->resize(width, l->height());
}

void ScoreWindow::SetLabelTop(ScoreLabel label, int top) {
  CaptionLabel* l = LabelOf(label);
  l->move(l->x(), top);
}

void ScoreWindow::SetLabelHeight(ScoreLabel label, int height) {
  CaptionLabel* l = LabelOf(label);
  l->resize(l->width(), height);
}

void ScoreWindow::SetLabelFontHeight(ScoreLabel label, int font_height) {
  LabelOf(label)->SetFontHeight(font_height);
}

void ScoreWindow::ShowWindow() {
  SetScreenBounds();
  show();
  raise();
}

int ScoreWindow::ScreenWidth() const {
  return PrimaryScreenSize().width();
}
int ScoreWindow::ScreenHeight() const {
  return PrimaryScreenSize().height();
}
