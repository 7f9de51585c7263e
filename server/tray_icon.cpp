/*
 * Keeps an icon index over the given icons and, while a one-second timer runs, steps it by one
 * with wrap-around; a double-click on the tray entry calls the restore callback. Without a system
 * tray no tray object exists, but the timer and index still run.
 */
#include "server/tray_icon.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace server {

TrayIcon::TrayIcon(QList<QIcon> icons, QMenu* menu, std::function<void()> on_restore)
    : icons_(std::move(icons)) {
  timer_.setInterval(1000);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Step(); });
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    tray_ = std::make_unique<QSystemTrayIcon>();
    tray_->setContextMenu(menu);
    QObject::connect(tray_.get(), &QSystemTrayIcon::activated,
                     [on_restore = std::move(on_restore)](QSystemTrayIcon::ActivationReason reason) {
                       if (reason == QSystemTrayIcon::DoubleClick) on_restore();
                     });
  }
  // With one icon, 1 % 1 picks index 0.
  SetIconIndex(1);
  if (tray_) tray_->show();
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::SetAnimate(bool animate) {
  if (animate == timer_.isActive()) return;
  if (animate)
    timer_.start();
  else
    timer_.stop();
}

void TrayIcon::SetIconIndex(int index) {
  if (icons_.isEmpty()) return;
  // Wraps by modulo: with three icons, stepping from 2 gives 3 % 3 = 0.
  index_ = index % static_cast<int>(icons_.size());
  if (tray_) tray_->setIcon(icons_[index_]);
}

bool TrayIcon::Shown() const {
  return tray_ && tray_->isVisible();
}

void TrayIcon::Step() {
  SetIconIndex(index_ + 1);
}

}  // namespace server
