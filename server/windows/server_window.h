// The server window on Windows: the list of connected screens, the name and result-file choices,
// the listener, the tray icon and the two global hotkeys, with the Win32 controls. It maps sockets
// to connection ids, feeds their events to the server core and carries out what the core returns.
#pragma once

#include <windows.h>
#include <winsock2.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "async_sockets.h"
#include "hotkeys.h"
#include "on_air.h"
#include "preview_window.h"
#include "server_core.h"
#include "server/web/web_side.h"
#include "tray_icon.h"

namespace server {

class ServerWindow {
 public:
  // `web_port`: where the web side serves the screens to browsers; nullopt leaves it off.
  explicit ServerWindow(std::optional<std::uint16_t> web_port = std::nullopt);
  ~ServerWindow();
  ServerWindow(const ServerWindow&) = delete;
  ServerWindow& operator=(const ServerWindow&) = delete;

  // Shows the window, centred on the desktop, and starts listening, as the program does once at
  // its start.
  void Show(int show_command);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);

  void CreateControls();
  void SetTexts();
  void RegisterHotKeys();
  void ToggleListening();
  void StartListening();
  void StopListening();
  void Close();
  void OnCommand(int control, int notification);
  void OnTrayEvent(LPARAM mouse_message);
  void OnHotKey(platform::HotKeyAtom atom);
  void OnTextChoiceChanged();
  void RestoreFromTray();
  void ShowPreview();
  // The folder of the program and its result files, in the system's code page, ending in a backslash.
  static std::string ProgramFolder();

  void Apply(const Effects& effects);
  void ShowSeatLines();
  void SetResultTableText(const std::string& gbk);
  ResultTextChoice TextChoice() const;
  bool Checked(HWND radio) const;

  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  HWND status_bar_ = nullptr;
  HWND result_table_view_ = nullptr;
  HWND screens_title_ = nullptr;
  HWND screens_list_ = nullptr;
  HWND listen_button_ = nullptr;
  HWND close_button_ = nullptr;
  HWND preview_button_ = nullptr;
  HWND text_choice_group_ = nullptr;
  HWND unit_name_radio_ = nullptr;
  HWND short_name_radio_ = nullptr;
  HWND score_only_radio_ = nullptr;
  HWND file_choice_group_ = nullptr;
  HWND first_file_radio_ = nullptr;
  HWND second_file_radio_ = nullptr;
  HMENU tray_menu_ = nullptr;
  std::unique_ptr<TrayIcon> tray_;
  std::unique_ptr<AsyncSockets> sockets_;

  ServerCore core_;
  OnAirLog on_air_;
  std::unique_ptr<web::WebSide> web_;
  std::unique_ptr<PreviewWindow> preview_;
  ResultTextChoice shown_choice_ = ResultTextChoice::SecondName;
  std::uint16_t port_ = 0;
  std::unique_ptr<platform::HotKeyRegistrar> hotkeys_;
  platform::HotKeyAtom splash_atom_ = 0;
  platform::HotKeyAtom results_atom_ = 0;
};

}  // namespace server
