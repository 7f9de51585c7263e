// The object behind a Win32 window: bound to the window's user data at WM_NCCREATE, found there
// for every later message.
#pragma once

#include <windows.h>

namespace win {

// The owner is CreateWindowEx's last argument; binding sets its `window_field`. Before that
// (WM_GETMINMAXINFO comes first), and once the owner has let go of the window (its field no longer
// names it), there is none and the caller answers with the default procedure.
template <typename Owner>
Owner* WindowOwner(HWND window, UINT message, LPARAM lparam, HWND Owner::*window_field) {
  if (message == WM_NCCREATE) {
    // CREATESTRUCTA and CREATESTRUCTW both open with lpCreateParams.
    auto* owner = static_cast<Owner*>(reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
    owner->*window_field = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  }
  auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (owner == nullptr || owner->*window_field != window) return nullptr;
  return owner;
}

}  // namespace win
