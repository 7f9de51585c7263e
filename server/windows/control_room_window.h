// The operator's preview on Windows: one row per registered seat, in seat order, with a small
// picture of what its screen shows now and of what the results hotkey would make it show, its
// connection, and the warnings about its line of the result file. It only looks: opening,
// refreshing and closing it changes nothing that the screens get. What it says comes from
// PreviewPresenter.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dib_picture.h"
#include "on_air.h"
#include "preview_presenter.h"
#include "result_file_watch.h"
#include "screen_layers_gdi.h"
#include "server_core.h"

namespace server {

class PreviewWindow {
 public:
  // `chosen_file` names the result file that the loading hotkey would read now; `pictures_folder`
  // (system code page, ending in a backslash) may hold picture files that replace the built-in
  // ones. The window belongs to `owner` and is titled `title` (GBK).
  PreviewWindow(HWND owner, const std::string& title, const ServerCore& core, const OnAirLog& on_air,
                std::function<std::string()> chosen_file, std::string pictures_folder);
  ~PreviewWindow();
  PreviewWindow(const PreviewWindow&) = delete;
  PreviewWindow& operator=(const PreviewWindow&) = delete;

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

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void Hide();
  void Paint(HDC dc, const RECT& area);
  void PaintRow(HDC dc, const Row& row, int top);
  void PaintTile(HDC dc, const Tile& tile, int left, int top);
  void ShowRow(std::size_t index, const PreviewRow& shown);
  bool ShowTile(Tile& tile, const PreviewTile& shown);
  int RowTop(std::size_t index) const;
  void InvalidateContent(int left, int top, int width, int height);
  void UpdateScrollRange();
  void ScrollTo(int position);

  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  HFONT heading_font_ = nullptr;
  bool com_initialised_ = false;
  std::string pictures_folder_;
  std::optional<win::ScreenLayers> pictures_;
  ResultFileWatch watch_;
  PreviewPresenter presenter_;
  std::vector<std::wstring> headings_;  // left to right
  std::wstring no_screens_;
  std::vector<Row> rows_;
  int scroll_ = 0;  // how far the content is scrolled up
};

}  // namespace server
