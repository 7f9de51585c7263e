// System-wide hotkeys on Windows: global atoms, RegisterHotKey and WM_HOTKEY. Each registrar owns
// a hidden message-only window that the hotkeys are registered on; WM_HOTKEY reaches it through
// the message loop of the thread that created the registrar, the program's GUI thread.
#include <windows.h>

#include <set>
#include <utility>

#include "hotkeys.h"

namespace platform {
namespace {

constexpr wchar_t kWindowClass[] = L"ScoreboardHotKeyWindow";

HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

class Win32HotKeyRegistrar final : public HotKeyRegistrar {
 public:
  explicit Win32HotKeyRegistrar(Handler on_hotkey) : on_hotkey_(std::move(on_hotkey)) {
    HINSTANCE instance = ThisModule();
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &WindowProc;
    window_class.hInstance = instance;
    window_class.lpszClassName = kWindowClass;
    RegisterClassExW(&window_class);  // fails harmlessly when an earlier registrar registered it
    window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, this);
  }

  ~Win32HotKeyRegistrar() override {
    if (window_ == nullptr) return;
    for (const HotKeyAtom atom : registered_) UnregisterHotKey(window_, static_cast<int>(atom));
    DestroyWindow(window_);
  }

  Win32HotKeyRegistrar(const Win32HotKeyRegistrar&) = delete;
  Win32HotKeyRegistrar& operator=(const Win32HotKeyRegistrar&) = delete;

  bool Register(HotKeyAtom atom, std::uint16_t modifiers, std::uint16_t vk) override {
    // A second registration of one identifier on one window is refused, as on X11.
    if (window_ == nullptr || registered_.contains(atom)) return false;
    // Only our three modifier bits: the Windows key is never part of a hotkey.
    if (!RegisterHotKey(window_, static_cast<int>(atom), modifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT), vk))
      return false;
    registered_.insert(atom);
    return true;
  }

  void Unregister(HotKeyAtom atom) override {
    if (window_ == nullptr) return;
    UnregisterHotKey(window_, static_cast<int>(atom));
    registered_.erase(atom);
  }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == WM_HOTKEY) {
      auto* self = reinterpret_cast<Win32HotKeyRegistrar*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      if (self != nullptr && self->on_hotkey_) self->on_hotkey_(static_cast<HotKeyAtom>(wparam));
      return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  Handler on_hotkey_;
  HWND window_ = nullptr;
  std::set<HotKeyAtom> registered_;
};

}  // namespace

HotKeyAtom AddHotKeyAtom(const std::string& name) {
  return GlobalAddAtomA(name.c_str());
}

std::unique_ptr<HotKeyRegistrar> CreateHotKeyRegistrar(HotKeyRegistrar::Handler on_hotkey) {
  return std::make_unique<Win32HotKeyRegistrar>(std::move(on_hotkey));
}

}  // namespace platform
