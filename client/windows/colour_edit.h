// A colour drop-down edit on Windows: a swatch of the selected colour and a drop button that opens
// a palette of forty colours, eight columns by five rows, each cell with a hint. Picking a cell
// selects its colour; a selection from elsewhere (a system colour, say) stays shown until a cell
// is picked.
#pragma once

#include <windows.h>

#include "colour_text.h"

namespace win {

class ColourEdit {
 public:
  ColourEdit(HWND parent, int x, int y, int width, int height);
  ~ColourEdit();
  ColourEdit(const ColourEdit&) = delete;
  ColourEdit& operator=(const ColourEdit&) = delete;

  HWND Handle() const { return window_; }
  colour::Colour SelectedColour() const { return selected_; }
  void SetSelectedColour(colour::Colour c);
  // The colour of the margin around the swatch.
  void SetMarginColour(colour::Colour c);

 private:
  static LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK PaletteProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  void Paint();
  void DropDown();
  void ClosePalette();
  void PaintPalette();
  int CellAt(int x, int y) const;

  HWND window_ = nullptr;
  HWND palette_ = nullptr;
  HWND hints_ = nullptr;
  colour::Colour selected_ = colour::clBlack;
  colour::Colour margin_ = colour::clWindow;
};

// A colour as GDI paints it.
COLORREF ToColorRef(colour::Colour c);

}  // namespace win
