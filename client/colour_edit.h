// A colour drop-down edit: a swatch of the selected colour and a button that opens a palette of
// forty colours, eight columns by five rows, each cell with a hint. Picking a cell selects its
// colour; a selection from elsewhere (a system colour, say) stays shown until a cell is picked.
#pragma once

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include "colour_text.h"

class QToolButton;

namespace client {

class ColourEdit : public QWidget {
 public:
  explicit ColourEdit(QWidget* parent);

  colour::Colour SelectedColour() const { return selected_; }
  void SetSelectedColour(colour::Colour c);

  // The colour of the margin around the swatch.
  void SetMarginColour(colour::Colour c);

  // Opens the palette below the edit; returns it (null when closed).
  QFrame* DropDown();
  QFrame* Palette() const { return palette_ && palette_->isVisible() ? palette_.data() : nullptr; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Pick(colour::Colour c);
  QRect SwatchRect() const;

  colour::Colour selected_ = colour::clBlack;
  colour::Colour margin_ = colour::clWindow;
  QToolButton* button_;
  QPointer<QFrame> palette_;
};

}  // namespace client
