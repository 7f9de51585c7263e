// The server's tray icon on Windows (Shell_NotifyIconA): steps through its icons once a second
// while animated, and tells the window of a left double-click and a right-button release. Where
// the shell has no tray it keeps its state all the same.
#pragma once

#include <windows.h>

#include <vector>

namespace win {

class TrayIcon {
 public:
  // Mouse events on the icon come to `window` as `message`, and the animation ticks as timer
  // `timer_id`; the window hands both back here.
  TrayIcon(HWND window, UINT message, UINT_PTR timer_id, std::vector<HICON> icons);
  ~TrayIcon();
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  bool Animate() const { return animate_; }
  void SetAnimate(bool animate);
  int IconIndex() const { return index_; }
  void SetIconIndex(int index);
  bool Shown() const { return shown_; }
  void Step();

 private:
  HWND window_;
  UINT message_;
  UINT_PTR timer_id_;
  std::vector<HICON> icons_;
  int index_ = 0;
  bool animate_ = false;
  bool shown_ = false;
};

}  // namespace win
