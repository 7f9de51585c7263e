// The server's tray icon: steps through its icons once a second while animated, restores the
// window on a double-click and opens its menu on a right click. Where the desktop has no system
// tray it keeps its state all the same and shows nothing.
#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace server {

class TrayIcon {
 public:
  TrayIcon(QList<QIcon> icons, QMenu* menu, std::function<void()> on_restore);
  ~TrayIcon();

  bool Animate() const { return timer_.isActive(); }
  void SetAnimate(bool animate);
  int IconIndex() const { return index_; }
  void SetIconIndex(int index);
  // True when an icon is actually shown in a system tray.
  bool Shown() const;

 private:
  void Step();

  QList<QIcon> icons_;
  int index_ = 0;
  QTimer timer_;
  std::unique_ptr<QSystemTrayIcon> tray_;
};

}  // namespace server
