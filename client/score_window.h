// The score window: borderless, above every other window, covering the primary screen. Over one
// of three full-window pictures it shows a unit name with its score, a score alone, or only the
// splash; a logo lies above everything and can be dragged with the left button. It shows the
// screen::ScreenState it is handed, changing only the pieces that differ from the last one.
#pragma once

#include <QWidget>

#include "colour_text.h"
#include "profile_file.h"
#include "score_colours.h"
#include "score_widgets.h"
#include "score_view.h"

class ScoreWindow : public QWidget, public screen::ScoreView {
 public:
  // Reads the label colours through the connection window's open `settings` file and looks for
  // picture files in the folder of `program_path`.
  ScoreWindow(const QString& program_path, const settings::ProfileFile* settings);

  // The font colours in use: the unit name's, and the score's.
  colour::Colour UnitColour() const;
  colour::Colour ScoreColour() const;
  // The colour dialog's choice: the score alone takes the score colour from now on.
  void SetColours(colour::Colour unit, colour::Colour score);

  // Disconnected: no captions until the next reply.
  void ClearCaptions();

  // The logo follows a drag with the left button; positions are in the logo's own coordinates.
  void StartLogoDrag(Qt::MouseButtons buttons, int x, int y);
  void DragLogo(Qt::MouseButtons buttons, int x, int y);

  const CaptionLabel* Label(screen::ScoreLabel label) const { return LabelOf(label); }
  const BackgroundPicture* Picture(screen::Background image) const { return BackgroundOf(image); }
  const LogoPicture* Logo() const { return logo_; }

  // screen::ScoreView
  const screen::ScreenState& Shown() const override { return state_; }
  void Show(const screen::ScreenState& next) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ReadSettingsAndPictures(const QString& program_path, const settings::ProfileFile* settings);
  void ApplyColours(const client::ScoreColours& colours);
  CaptionLabel* LabelOf(screen::ScoreLabel label) const;
  BackgroundPicture* BackgroundOf(screen::Background image) const;
  void SetScreenBounds();
  void ShowLabel(screen::ScoreLabel which, const screen::LabelState& next);

  screen::ScreenState state_;  // what the pieces below show

  // Painted in this order, each over the ones before.
  BackgroundPicture* unit_and_score_picture_;
  CaptionLabel* unit_name_label_;
  CaptionLabel* score_label_;
  BackgroundPicture* score_alone_picture_;
  CaptionLabel* lone_score_label_;
  BackgroundPicture* splash_picture_;
  LogoPicture* logo_;

  QPoint drag_from_;  // the last mouse position of a logo drag, in the window's coordinates
};
