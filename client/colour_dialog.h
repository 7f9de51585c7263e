// The colour dialog: the screen operator picks the font colours of the unit name and of the
// score; a save writes them to the settings file and applies them to the score window at once.
#pragma once

#include <QDialog>

#include "colour_edit.h"
#include "profile_file.h"

class QLabel;
class QPushButton;
class TForm2;

class TForm3 : public QDialog {
 public:
  TForm3(QWidget* main_window, platform::ProfileFile& settings, TForm2& score_window);

  TRzColorEdit* RzColorEdit1;
  TRzColorEdit* RzColorEdit2;
  QLabel* Label1;
  QLabel* Label2;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;

  void BitBtn1Click();
  void BitBtn2Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  platform::ProfileFile& settings_;
  TForm2& score_window_;
};
