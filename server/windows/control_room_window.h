// The operator's control room on Windows: the identify and message controls in a band on top,
// then every seat's health, the preview of every screen (what it shows now and what the results
// hotkey would make it show, with the warnings about its line) and the last lines of the server's
// log, painted and scrolled below the band. What it says and does is ControlRoomPresenter's.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "control_room_presenter.h"
#include "dib_picture.h"
#include "result_file_watch.h"
#include "screen_layers_gdi.h"

namespace win {

class ControlRoomWindow {
 public:
  // `pictures_folder` (system code page, ending in a backslash) may hold picture files that
  // replace the built-in ones. The window belongs to `owner` and is titled `title` (GBK).
  ControlRoomWindow(HWND owner, const std::string& title, server::ServerSession& session,
                    std::string pictures_folder);
  ~ControlRoomWindow();
  ControlRoomWindow(const ControlRoomWindow&) = delete;
  ControlRoomWindow& operator=(const ControlRoomWindow&) = delete;

  // Shows the window in front, refreshed, and refreshes it every half second while it shows.
  void Show();
  // Reads the file again if it changed and redraws what changed.
  void Refresh();

 private:
  struct Tile {
    win::DibPicture picture;  // empty: the placeholder shows
    std::wstring placeholder;
  };
  struct Row {
    std::wstring status;
    Tile on_air;
    Tile next;
    std::wstring warnings;
  };
  struct ColouredLine {
    std::wstring text;
    COLORREF colour = 0;
  };

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void Hide();
  void MakeControls();
  void Command(int id, int notification);
  std::string TypedMessage() const;
  // Where the preview's rows begin in the content, below the health and the notices.
  int RowsTop() const;
  int LogTop() const;
  int ContentHeight() const;
  void Paint(HDC dc, const RECT& area);
  void PaintRow(HDC dc, const Row& row, int top);
  void PaintTile(HDC dc, const Tile& tile, int left, int top);
  bool ShowRow(std::size_t index, const server::PreviewRow& shown);
  bool ShowTile(Tile& tile, const server::PreviewTile& shown);
  int RowTop(std::size_t index) const;
  void UpdateScrollRange();
  void ScrollTo(int position);

  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  HFONT heading_font_ = nullptr;
  bool com_initialised_ = false;
  std::string pictures_folder_;
  std::optional<win::ScreenLayers> pictures_;
  server::ResultFileWatch watch_;
  server::ControlRoomPresenter presenter_;
  std::vector<std::wstring> headings_;  // left to right
  std::wstring no_screens_;
  std::wstring health_heading_;
  std::wstring log_heading_;
  HWND message_ = nullptr;
  HWND target_ = nullptr;
  std::vector<Row> rows_;
  std::vector<ColouredLine> health_;  // the seats, then the unregistered count
  std::vector<std::wstring> notices_;
  std::wstring refusal_;
  std::vector<std::wstring> log_;
  int scroll_ = 0;  // how far the content is scrolled up
};

}  // namespace win
