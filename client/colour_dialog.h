// The colour dialog: the screen operator picks the font colours of the unit name and of the
// score; a save writes them to the settings file and applies them to the score window at once.
#pragma once

#include <QDialog>

#include "client/colour_edit.h"
#include "profile_file.h"

class QPushButton;

namespace client {

class ScoreWindow;

class ColourDialog : public QDialog {
 public:
  // Opens with the colours that `score_window` uses now.
  ColourDialog(QWidget* main_window, settings::ProfileFile& settings, ScoreWindow& score_window);

  colour::Colour UnitColour() const { return unit_colour_edit_->SelectedColour(); }
  colour::Colour ScoreColour() const { return score_colour_edit_->SelectedColour(); }

  // Writes both colours, then gives them to the score window and closes. A write that fails
  // stops the save there: the error is shown and the dialog stays open.
  void Save();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  settings::ProfileFile& settings_;
  ScoreWindow& score_window_;
  ColourEdit* unit_colour_edit_;
  ColourEdit* score_colour_edit_;
};

}  // namespace client
