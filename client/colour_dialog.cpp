/*
 * Builds a fixed-size settings dialog whose two colour edits start with the score window's current
 * unit and score colours. The save button writes both colours to the settings file, then hands
 * them to the score window and closes; the cancel button only closes. The keyboard is handled by
 * the dialog itself: Escape does nothing, and Enter clicks a button only when that button has the
 * focus.
 */
#include "client/colour_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "client/score_window.h"
#include "client/error_box.h"
#include "score_colours.h"
#include "platform/qt/widget_font.h"

namespace client {

ColourDialog::ColourDialog(QWidget* main_window, settings::ProfileFile& settings, ScoreWindow& score_window)
    : QDialog(main_window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                               Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      settings_(settings),
      score_window_(score_window) {
  setObjectName("colour_dialog");
  setWindowTitle(QStringLiteral("设置"));
  setFont(platform::WidgetFont());
  // Every child below is placed with absolute geometry and no layout, so a new size means moving
  // the children by hand.
  setFixedSize(294, 128);

  unit_colour_edit_ = new ColourEdit(this);
  unit_colour_edit_->setObjectName("unit_colour_edit");
  unit_colour_edit_->setGeometry(104, 18, 169, 20);
  unit_colour_edit_->SetMarginColour(colour::clMenu);
  score_colour_edit_ = new ColourEdit(this);
  score_colour_edit_->setObjectName("score_colour_edit");
  score_colour_edit_->setGeometry(104, 44, 169, 20);
  score_colour_edit_->SetMarginColour(colour::clWindow);
  auto* unit_caption = new QLabel(QStringLiteral("单位字体颜色"), this);
  unit_caption->setGeometry(16, 22, 72, 12);
  auto* score_caption = new QLabel(QStringLiteral("分数字体颜色"), this);
  score_caption->setGeometry(16, 48, 72, 12);
  auto* save_button =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("保存"), this);
  save_button->setObjectName("save_button");
  save_button->setGeometry(56, 84, 75, 25);
  auto* cancel_button =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("取消"), this);
  cancel_button->setObjectName("cancel_button");
  cancel_button->setGeometry(169, 84, 75, 25);
  // Neither button is the default: Enter presses a button only while it has the focus.
  for (QPushButton* button : {save_button, cancel_button}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  // The Tab order runs unit edit, score edit, save, cancel; tabbing onto a button is what lets
  // Enter click it in keyPressEvent.
  setTabOrder(unit_colour_edit_, score_colour_edit_);
  setTabOrder(score_colour_edit_, save_button);
  setTabOrder(save_button, cancel_button);

  // Save runs through client::RunHandler rather than being connected directly.
  connect(save_button, &QPushButton::clicked, this, [this] { client::RunHandler([this] { Save(); }); });
  connect(cancel_button, &QPushButton::clicked, this, &QDialog::close);

  // Because the edits start from the live colours, closing without saving leaves both the file and
  // the score window as they were.
  unit_colour_edit_->SetSelectedColour(score_window.UnitColour());
  score_colour_edit_->SetSelectedColour(score_window.ScoreColour());

  // The dialog is centred on the main window's frame. For example, a frame centred at (500, 400)
  // puts the dialog's top-left corner at (353, 336), since 294 / 2 = 147 and 128 / 2 = 64.
  if (main_window) {
    const QRect main = main_window->frameGeometry();
    move(main.center() - QPoint(width() / 2, height() / 2));
  }
}

// The file is written first. If SaveScoreColours throws, SetColours and close are skipped, so the
// score window keeps its old colours and the dialog stays open.
void ColourDialog::Save() {
  client::SaveScoreColours(settings_, UnitColour(), ScoreColour());
  score_window_.SetColours(UnitColour(), ScoreColour());
  close();
}

void ColourDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:  // presses neither button
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter on a colour edit is still accepted without effect. It never reaches QDialog, so it
      // cannot trigger a default button.
      if (auto* button = qobject_cast<QPushButton*>(focusWidget())) button->click();
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

}  // namespace client
