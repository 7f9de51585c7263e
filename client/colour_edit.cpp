/*
 * Shows a colour as a swatch inside a margin, with an arrow button at the right. A click anywhere
 * on the widget, the arrow button, F4 or Alt+Down opens a popup frame holding a grid of cells
 * built from colour::Palette(). Clicking a cell selects its colour and closes the popup. The popup
 * deletes itself on close and the QPointer then reads null, so each opening builds a fresh popup.
 */
#include "client/colour_edit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

namespace client {

namespace {

constexpr int kButtonWidth = 17;
constexpr int kCellSize = 18;
constexpr int kColumns = 8;

// The top byte is forced to 0xFF, so the QColor is fully opaque whatever ToRgb leaves there.
QColor Paint(colour::Colour c) {
  return QColor::fromRgb(static_cast<QRgb>(colour::ToRgb(c) | 0xFF000000u));
}

// One palette cell: a filled square with its hint.
class PaletteCell : public QToolButton {
 public:
  PaletteCell(QWidget* parent, colour::Colour c) : QToolButton(parent), colour_(c) {
    setFixedSize(kCellSize, kCellSize);
    setAutoRaise(true);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QToolButton::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::gray);
    painter.setBrush(Paint(colour_));
    // drawRect with a pen covers one pixel more than the rect. The 13-pixel square therefore spans
    // pixels 2 to 15 of the 18-pixel cell, leaving 2 pixels on each side for the hover frame.
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
  }

 private:
  colour::Colour colour_;
};

}  // namespace

// The edit takes focus itself, while the arrow button never does, so Tab skips the button and the
// focus ring stays on the swatch.
ColourEdit::ColourEdit(QWidget* parent) : QWidget(parent), button_(new QToolButton(this)) {
  setFocusPolicy(Qt::StrongFocus);
  button_->setArrowType(Qt::DownArrow);
  button_->setFocusPolicy(Qt::NoFocus);
  connect(button_, &QToolButton::clicked, this, [this] { DropDown(); });
}

void ColourEdit::SetSelectedColour(colour::Colour c) {
  selected_ = c;
  update();
}

void ColourEdit::SetMarginColour(colour::Colour c) {
  margin_ = c;
  update();
}

QRect ColourEdit::SwatchRect() const {
  // The swatch is inset 3 pixels and stops short of the button. For a 169×20 edit it is 146×14 at
  // (3, 3).
  return QRect(3, 3, width() - kButtonWidth - 6, height() - 6);
}

void ColourEdit::paintEvent(QPaintEvent*) {
  // The button is placed on every paint, so it follows resizes without a resizeEvent. For a width
  // of 169 it sits at x = 151.
  button_->setGeometry(width() - kButtonWidth - 1, 1, kButtonWidth, height() - 2);
  QPainter painter(this);
  painter.fillRect(rect(), Paint(margin_));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.setPen(Qt::black);
  painter.setBrush(Paint(selected_));
  painter.drawRect(SwatchRect().adjusted(0, 0, -1, -1));
  if (hasFocus()) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    // The dotted focus ring is drawn 2 pixels outside the swatch's outline.
    painter.drawRect(SwatchRect().adjusted(-2, -2, 1, 1));
  }
}

void ColourEdit::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  // The edit takes the focus before the palette opens, so the focus ring is shown once the popup
  // closes.
  setFocus(Qt::MouseFocusReason);
  DropDown();
}

void ColourEdit::keyPressEvent(QKeyEvent* event) {
  const bool alt_down = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
  if (event->key() == Qt::Key_F4 || alt_down)
    DropDown();
  else
    QWidget::keyPressEvent(event);
}

QFrame* ColourEdit::DropDown() {
  // A palette that is already visible is returned as it is rather than opened a second time.
  if (QFrame* open = Palette()) return open;
  palette_ = new QFrame(this, Qt::Popup);
  palette_->setObjectName("ColourPalette");
  // Closing the popup, whether by Pick or by a click outside it, deletes it and nulls palette_.
  palette_->setAttribute(Qt::WA_DeleteOnClose);
  palette_->setFrameShape(QFrame::Panel);
  palette_->setFrameShadow(QFrame::Raised);
  auto* grid = new QGridLayout(palette_);
  grid->setContentsMargins(3, 3, 3, 3);
  grid->setSpacing(1);
  const auto& cells = colour::Palette();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    auto* cell = new PaletteCell(palette_, cells[i].colour);
    // Cells fill row by row. For example, index 13 gives row 1, column 5.
    const int row = static_cast<int>(i) / kColumns;
    const int column = static_cast<int>(i) % kColumns;
    cell->setObjectName(QStringLiteral("Cell%1_%2").arg(row).arg(column));
    cell->setToolTip(QString::fromUtf8(cells[i].hint));
    const colour::Colour c = cells[i].colour;
    connect(cell, &QToolButton::clicked, this, [this, c] { Pick(c); });
    grid->addWidget(cell, row, column);
  }
  palette_->adjustSize();
  // The popup's top-left corner is placed at the edit's bottom-left corner, in screen coordinates.
  palette_->move(mapToGlobal(QPoint(0, height())));
  palette_->show();
  return palette_;
}

void ColourEdit::Pick(colour::Colour c) {
  SetSelectedColour(c);
  if (palette_) palette_->close();  // and deletes itself
}

}  // namespace client
