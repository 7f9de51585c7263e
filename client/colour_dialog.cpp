#include "colour_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "error_box.h"
#include "settings_keys.h"
#include "score_window.h"

namespace {

QFont DialogFont() {
  QFont font;
  font.setFamilies({"SimSun", QString::fromUtf8("宋体"), "WenQuanYi Zen Hei"});
  font.setPixelSize(12);
  return font;
}

}  // namespace

TForm3::TForm3(QWidget* main_window, platform::ProfileFile& settings, TForm2& score_window)
    : QDialog(main_window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                               Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      settings_(settings),
      score_window_(score_window) {
  setObjectName("Form3");
  setWindowTitle(QStringLiteral("设置"));
  setFont(DialogFont());
  setFixedSize(294, 128);

  RzColorEdit1 = new TRzColorEdit(this);
  RzColorEdit1->setObjectName("RzColorEdit1");
  RzColorEdit1->setGeometry(104, 18, 169, 20);
  RzColorEdit1->SetMarginColor(colour::clMenu);
  RzColorEdit2 = new TRzColorEdit(this);
  RzColorEdit2->setObjectName("RzColorEdit2");
  RzColorEdit2->setGeometry(104, 44, 169, 20);
  RzColorEdit2->SetMarginColor(colour::clWindow);
  Label1 = new QLabel(QStringLiteral("单位字体颜色"), this);
  Label1->setGeometry(16, 22, 72, 12);
  Label2 = new QLabel(QStringLiteral("分数字体颜色"), this);
  Label2->setGeometry(16, 48, 72, 12);
  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("保存"), this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setGeometry(56, 84, 75, 25);
  BitBtn2 =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("取消"), this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setGeometry(169, 84, 75, 25);
  // Neither button is the default: Enter presses a button only while it has the focus.
  for (QPushButton* button : {BitBtn1, BitBtn2}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  setTabOrder(RzColorEdit1, RzColorEdit2);
  setTabOrder(RzColorEdit2, BitBtn1);
  setTabOrder(BitBtn1, BitBtn2);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { client::RunHandler([this] { BitBtn1Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { client::RunHandler([this] { BitBtn2Click(); }); });

  if (main_window) {
    const QRect main = main_window->frameGeometry();
    move(main.center() - QPoint(width() / 2, height() / 2));
  }
}

void TForm3::BitBtn1Click() {
  settings_.WriteString(client::SettingsSection(), client::UnitColourKey(),
                        colour::ColourToText(RzColorEdit1->SelectedColor()));
  settings_.WriteString(client::SettingsSection(), client::ScoreColourKey(),
                        colour::ColourToText(RzColorEdit2->SelectedColor()));
  score_window_.Label1->SetFontColour(RzColorEdit1->SelectedColor());
  score_window_.Label2->SetFontColour(RzColorEdit2->SelectedColor());
  score_window_.Label3->SetFontColour(RzColorEdit2->SelectedColor());
  close();
}

void TForm3::BitBtn2Click() {
  close();
}

void TForm3::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:  // presses neither button
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (auto* button = qobject_cast<QPushButton*>(focusWidget())) button->click();
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}
