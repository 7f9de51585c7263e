// The score window on Windows: borderless, above every other window, covering the primary screen,
// painted with GDI from the shared screen logic. Over one of three full-window pictures it shows a
// unit name with its score, a score alone, or only the splash; the logo lies above everything and
// follows a drag with the left button. It shows the screen::ScreenState that the reply handling
// hands it through screen::ScoreView, repainting what changed.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "colour_text.h"
#include "profile_file.h"
#include "picture_file_reading.h"
#include "score_view.h"

namespace win {

class ScoreWindow : public screen::ScoreView {
 public:
  // Reads the label colours through the connection window's open `settings` file (may be null)
  // and the picture files that replace the built-in ones in `program_folder` (ending in a
  // backslash). A picture file that cannot be used keeps its built-in picture; the others are
  // read all the same, and PictureProblems() tells what was refused.
  ScoreWindow(HINSTANCE instance, const std::wstring& program_folder, const settings::ProfileFile* settings);
  ~ScoreWindow() override;
  ScoreWindow(const ScoreWindow&) = delete;
  ScoreWindow& operator=(const ScoreWindow&) = delete;

  HWND Handle() const;

  // The picture files beside the program that could not be used.
  const screen::PictureReport& PictureProblems() const;

  // The font colours in use: the unit name's, and the score's.
  colour::Colour UnitColour() const;
  colour::Colour ScoreColour() const;
  // The colour dialog's choice: the score alone takes the score colour from now on.
  void SetColours(colour::Colour unit, colour::Colour score);

  // Disconnected: no captions until the next reply.
  void ClearCaptions();
  void Hide();
  bool WindowVisible() const;

  // screen::ScoreView
  const screen::ScreenState& Shown() const override;
  void Show(const screen::ScreenState& next) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace win
