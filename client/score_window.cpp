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
#include "settings_keys.h"
#include "settings_path.h"

using namespace client;

namespace {

QSize PrimaryScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().size() : QSize(624, 453);
}

TLabel* MakeLabel(QWidget* parent, const char* name, QRect bounds, int font_height, colour::Colour c) {
  auto* label = new TLabel(parent);
  label->setObjectName(name);
  label->setGeometry(bounds);
  label->SetFontHeight(font_height);
  label->SetFontColour(c);
  return label;
}

TRzBackground* MakeBackground(QWidget* parent, const char* name, const char* picture) {
  auto* background = new TRzBackground(parent);
  background->setObjectName(name);
  background->SetPicture(pictures::LoadJpeg(picture, PrimaryScreenSize()));
  return background;
}

}  // namespace

TForm2::TForm2(const QString& program_path, const platform::ProfileFile* settings)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("Form2");
  setWindowTitle(QStringLiteral("Form2"));
  resize(624, 453);

  Image1 = MakeBackground(this, "Image1", pictures::kUnitScorePicture);
  Label1 = MakeLabel(this, "Label1", QRect(8, 32, 608, 72), -72, colour::clBlack);
  Label2 = MakeLabel(this, "Label2", QRect(-16, 75, 624, 260), 260, colour::clWindowText);
  Image3 = MakeBackground(this, "Image3", pictures::kScorePicture);
  Label3 = MakeLabel(this, "Label3", QRect(-16, 31, 624, 297), -297, colour::clWindowText);
  Image2 = MakeBackground(this, "Image2", pictures::kSplashPicture);
  Image4 = new TImage(this);
  Image4->setObjectName("Image4");
  Image4->setGeometry(200, 191, 206, 77);
  Image4->SetPicture(pictures::LoadGifFirstFrame(pictures::kLogoPicture));
  Image4->OnMouseDown = [this](Qt::MouseButtons buttons, int x, int y) {
    RunHandler([&] { Image4MouseDown(buttons, x, y); });
  };
  Image4->OnMouseMove = [this](Qt::MouseButtons buttons, int x, int y) {
    RunHandler([&] { Image4MouseMove(buttons, x, y); });
  };

  RunHandler([&] { FormCreate(program_path, settings); });
}

void TForm2::FormCreate(const QString& program_path, const platform::ProfileFile* settings) {
  const QSize screen = PrimaryScreenSize();
  SetScreenBounds();

  const Rect logo = CentredLogo(screen.width(), screen.height());
  Image4->setGeometry(logo.left, logo.top, logo.width, logo.height);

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
    Image1->SetPicture(pictures::LoadJpeg(beside("分值.jpg"), screen));
    Image3->SetPicture(pictures::LoadJpeg(beside("分值.jpg"), screen));
  }
  if (QFile::exists(beside("竞赛.jpg"))) Image2->SetPicture(pictures::LoadJpeg(beside("竞赛.jpg"), screen));
}

void TForm2::ReadColours(const platform::ProfileFile& settings) {
  const auto read = [&](const std::string& key) {
    const std::optional<colour::Colour> c =
        colour::ColourFromText(settings.ReadString(SettingsSection(), key, kDefaultColourText));
    if (!c) throw std::invalid_argument("not a colour text");
    return *c;
  };
  const colour::Colour unit = read(UnitColourKey());
  Label1->SetFontColour(unit);
  Label3->SetFontColour(unit);
  Label2->SetFontColour(read(ScoreColourKey()));
}

void TForm2::Image4MouseDown(Qt::MouseButtons buttons, int x, int y) {
  if (!(buttons & Qt::LeftButton)) return;
  DragX = Image4->x() + x;
  DragY = Image4->y() + y;
}

void TForm2::Image4MouseMove(Qt::MouseButtons buttons, int x, int y) {
  if (!(buttons & Qt::LeftButton)) return;
  const int px = Image4->x() + x;
  const int py = Image4->y() + y;
  const int top = PlaceWithinScreen(Image4->y(), py - DragY, Image4->height(), ScreenHeight());
  const int left = PlaceWithinScreen(Image4->x(), px - DragX, Image4->width(), ScreenWidth());
  Image4->move(left, top);
  DragX = px;
  DragY = py;
}

void TForm2::ClearCaptions() {
  Label1->SetCaption({});
  Label2->SetCaption({});
  Label3->SetCaption({});
}

void TForm2::closeEvent(QCloseEvent* event) {
  // The window has no way to be closed: a close request only hides it.
  event->ignore();
  hide();
}

// Without a window manager a full-screen request alone does not size the window: the bounds are
// set explicitly, and the backgrounds follow them at once (a hidden window gets no resize event).
void TForm2::SetScreenBounds() {
  const QSize screen = PrimaryScreenSize();
  setGeometry(0, 0, screen.width(), screen.height());
  for (TRzBackground* background : {Image1, Image3, Image2}) background->setGeometry(rect());
}

void TForm2::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (TRzBackground* background : {Image1, Image3, Image2}) background->setGeometry(rect());
}

TLabel* TForm2::LabelOf(ScoreLabel label) const {
  switch (label) {
    case ScoreLabel::Label1:
      return Label1;
    case ScoreLabel::Label2:
      return Label2;
    case ScoreLabel::Label3:
      return Label3;
  }
  return Label3;
}

TRzBackground* TForm2::BackgroundOf(Background image) const {
  switch (image) {
    case Background::Image1:
      return Image1;
    case Background::Image2:
      return Image2;
    case Background::Image3:
      return Image3;
  }
  return Image2;
}

void TForm2::SetCaption(ScoreLabel label, std::string_view text) {
  LabelOf(label)->SetCaption(FromGbk(text));
}

bool TForm2::BackgroundVisible(Background image) const {
  return !BackgroundOf(image)->isHidden();
}

void TForm2::SetBackgroundVisible(Background image, bool visible) {
  BackgroundOf(image)->setVisible(visible);
}

LabelBox TForm2::Box(ScoreLabel label) const {
  const TLabel* l = LabelOf(label);
  return LabelBox{l->width(), l->y(), l->height(), l->FontHeight()};
}

void TForm2::SetLabelWidth(ScoreLabel label, int width) {
  TLabel* l = LabelOf(label);
  l->resize(width, l->height());
}

void TForm2::SetLabelTop(ScoreLabel label, int top) {
  TLabel* l = LabelOf(label);
  l->move(l->x(), top);
}

void TForm2::SetLabelHeight(ScoreLabel label, int height) {
  TLabel* l = LabelOf(label);
  l->resize(l->width(), height);
}

void TForm2::SetLabelFontHeight(ScoreLabel label, int font_height) {
  LabelOf(label)->SetFontHeight(font_height);
}

void TForm2::ShowWindow() {
  SetScreenBounds();
  show();
  raise();
}

int TForm2::ScreenWidth() const {
  return PrimaryScreenSize().width();
}
int TForm2::ScreenHeight() const {
  return PrimaryScreenSize().height();
}
