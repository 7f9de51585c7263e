// The colour dialog on Windows: the screen operator picks the font colours of the unit name and of
// the score; a save writes them to the settings file and applies them to the score window at once.
#pragma once

#include <windows.h>

#include <memory>

#include "client/windows/colour_edit.h"
#include "profile_file.h"

namespace win {

class ScoreWindow;

class ColourDialog {
 public:
  // Opens with the colours that `score_window` uses now, centred on `main_window`.
  ColourDialog(HWND main_window, settings::ProfileFile& settings, ScoreWindow& score_window);
  ~ColourDialog();
  ColourDialog(const ColourDialog&) = delete;
  ColourDialog& operator=(const ColourDialog&) = delete;

  // Shows the dialog modally: returns once it is closed.
  void Run();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  // Writes both colours, then gives them to the score window and closes. A write that fails
  // stops the save there: the error is shown and the dialog stays open.
  void Save();

  HWND main_window_;
  settings::ProfileFile& settings_;
  ScoreWindow& score_window_;
  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  std::unique_ptr<ColourEdit> unit_colour_edit_;
  std::unique_ptr<ColourEdit> score_colour_edit_;
  bool open_ = false;
};

}  // namespace win
