// The score window: borderless, above every other window, covering the primary screen. Over one
// of three full-window pictures it shows a unit name with its score, a score alone, or only the
// splash; a logo lies above everything and can be dragged with the left button. It shows the
// screen::ScreenState it is handed on one painted surface, repainting only what differs from the
// last one.
#pragma once

#include <QWidget>

#include "colour_text.h"
#include "picture_file_reading.h"
#include "profile_file.h"
#include "score_colours.h"
#include "score_view.h"
#include "screen_surface.h"

namespace client {

class ScoreWindow : public QWidget, public screen::ScoreView {
 public:
  // Reads the label colours through the connection window's open `settings` file and looks for
  // picture files in the folder of `program_path`.
  ScoreWindow(const QString& program_path, const settings::ProfileFile* settings);

  // The font colours in use: the unit name's, and the score's.
  colour::Colour UnitColour() const;
  colour::Colour ScoreColour() const;
  // Each label's font colour.
  colour::Colour FontColour(screen::ScoreLabel label) const;
  // The colour dialog's choice: the score alone takes the score colour from now on.
  void SetColours(colour::Colour unit, colour::Colour score);

  // Disconnected: no captions until the next reply.
  void ClearCaptions();

  // The logo follows a drag with the left button; positions are in the logo's own coordinates.
  void StartLogoDrag(Qt::MouseButtons buttons, int x, int y);
  void DragLogo(Qt::MouseButtons buttons, int x, int y);

  // The picture files beside the program that could not be used.
  const screen::PictureReport& PictureProblems() const { return picture_report_; }

  // What the window paints: its pictures, the labels' fonts, the logo's place.
  const screen::ScreenSurface& Surface() const { return surface_; }

  // screen::ScoreView
  const screen::ScreenState& Shown() const override { return surface_.State(); }
  void Show(const screen::ScreenState& next) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ReadSettingsAndPictures(const QString& program_path, const settings::ProfileFile* settings);
  void ApplyColours(const client::ScoreColours& colours);
  void SetScreenBounds();

  client::ScoreColours colours_;
  screen::ScreenSurface surface_;
  screen::PictureReport picture_report_;
  bool logo_held_ = false;  // the last press was on the logo: moves drag it until the release
  QPoint drag_from_;        // the last mouse position of a logo drag, in the window's coordinates
};

}  // namespace client
