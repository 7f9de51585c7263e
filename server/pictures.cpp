/*
 * Draws every picture in code on a transparent 16 x 16 pixmap from Blank and wraps it in a QIcon;
 * the close button reuses the exit picture.
 */
#include "pictures.h"

#include <QPainter>
#include <QPixmap>

namespace server {
namespace {

QPixmap Blank() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// A screen with a score on it: the tray shows the server at a glance.
QIcon ScreenIcon(const QColor& face, const QColor& bars) {
  QPixmap pixmap = Blank();
  QPainter painter(&pixmap);
  painter.setPen(QColor(40, 40, 40));
  painter.setBrush(face);
  // The screen's frame, with three bars of different heights inside it and two dark strips below
  // it as its stand.
  painter.drawRect(1, 2, 13, 9);
  painter.fillRect(4, 5, 2, 4, bars);
  painter.fillRect(7, 4, 2, 5, bars);
  painter.fillRect(10, 6, 2, 3, bars);
  painter.fillRect(6, 12, 4, 1, QColor(40, 40, 40));
  painter.fillRect(4, 13, 8, 2, QColor(40, 40, 40));
  return QIcon(pixmap);
}

}  // namespace

QList<QIcon> TrayIcons() {
  // Index 0 has a yellow face with red bars and index 1 a blue face with white bars.
  return {ScreenIcon(QColor(255, 214, 0), QColor(200, 0, 0)), ScreenIcon(QColor(120, 170, 255), Qt::white)};
}

QIcon ExitPicture() {
  QPixmap pixmap = Blank();
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(190, 0, 0), 2));
  painter.drawLine(4, 4, 12, 12);
  painter.drawLine(12, 4, 4, 12);
  return QIcon(pixmap);
}

QIcon ListenButtonPicture() {
  QPixmap pixmap = Blank();
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0, 120, 0), 2));
  // Qt counts arc angles in sixteenths of a degree: the arc runs from 120 degrees round 300 of
  // them to 60, leaving a gap at the top where the vertical line stands.
  painter.drawArc(3, 3, 10, 10, 120 * 16, 300 * 16);
  painter.drawLine(8, 2, 8, 8);
  return QIcon(pixmap);
}

QIcon CloseButtonPicture() {
  return ExitPicture();
}

}  // namespace server
