/*
 * Keeps one shell tray icon for the window and swaps its picture among the icons it owns. The
 * constructor adds it, SetIconIndex and Step change its picture, and the destructor stops the
 * timer, removes it and destroys every icon. While animated, a one-second window timer runs, and
 * the window is to call Step on each tick.
 */
#include "server/windows/tray_icon.h"

#include <shellapi.h>

namespace win {
namespace {

// Window plus ID 1 names the icon, so add, modify and delete all reach the same one.
NOTIFYICONDATAA IconData(HWND window, UINT message, HICON icon) {
  NOTIFYICONDATAA data{};
  data.cbSize = sizeof data;
  data.hWnd = window;
  data.uID = 1;
  data.uFlags = NIF_MESSAGE | NIF_ICON;
  data.uCallbackMessage = message;
  data.hIcon = icon;
  return data;
}

}  // namespace

TrayIcon::TrayIcon(HWND window, UINT message, UINT_PTR timer_id, std::vector<HICON> icons)
    : window_(window), message_(message), timer_id_(timer_id), icons_(std::move(icons)) {
  // With two or more icons it starts on index 1; with none the icon is added without a picture.
  index_ = icons_.size() > 1 ? 1 : 0;
  NOTIFYICONDATAA data = IconData(window_, message_, icons_.empty() ? nullptr : icons_[index_]);
  // When the shell refuses, shown_ stays false: later changes only move index_.
  shown_ = Shell_NotifyIconA(NIM_ADD, &data) != FALSE;
}

TrayIcon::~TrayIcon() {
  SetAnimate(false);
  if (shown_) {
    NOTIFYICONDATAA data = IconData(window_, message_, nullptr);
    Shell_NotifyIconA(NIM_DELETE, &data);
  }
  for (HICON icon : icons_) DestroyIcon(icon);
}

void TrayIcon::SetAnimate(bool animate) {
  if (animate == animate_) return;
  animate_ = animate;
  if (animate)
    SetTimer(window_, timer_id_, 1000, nullptr);
  else
    KillTimer(window_, timer_id_);
}

void TrayIcon::SetIconIndex(int index) {
  if (icons_.empty()) return;
  // Wraps round: with two icons, Step from 1 gives 2 % 2 = 0.
  index_ = index % static_cast<int>(icons_.size());
  if (!shown_) return;
  NOTIFYICONDATAA data = IconData(window_, message_, icons_[index_]);
  data.uFlags = NIF_ICON;
  Shell_NotifyIconA(NIM_MODIFY, &data);
}

void TrayIcon::Step() {
  SetIconIndex(index_ + 1);
}

}  // namespace win
