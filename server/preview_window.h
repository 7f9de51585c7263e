// The operator's preview: one row per registered seat, in seat order, with a small picture of
// what its screen shows now and of what the results hotkey would make it show, its connection,
// and the warnings about its line of the result file. It only looks: opening, refreshing and
// closing it changes nothing that the screens get.
#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "on_air.h"
#include "preview_model.h"
#include "result_file_watch.h"
#include "screen_renderer.h"
#include "server_core.h"

class QGridLayout;
class QLabel;

namespace server {

class PreviewWindow : public QWidget {
 public:
  // `chosen_file` names the result file that the loading hotkey would read now; `pictures_folder`
  // (ending in a separator) may hold picture files that replace the built-in ones.
  PreviewWindow(const ServerCore& core, const OnAirLog& on_air, std::function<std::string()> chosen_file,
                QString pictures_folder, QWidget* parent = nullptr);
  ~PreviewWindow() override;

  // Reads the file again if it changed and redraws what changed.
  void Refresh();

  // The size of a tile: a 1920 x 1080 screen, scaled down.
  static constexpr int kTileWidth = 240;
  static constexpr int kTileHeight = 135;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  struct Tile {
    QLabel* picture = nullptr;
    std::optional<screen::ScreenState> drawn;  // what the picture shows
    bool drawn_once = false;
  };
  struct Row {
    QLabel* seat = nullptr;
    Tile on_air;
    Tile next;
    QLabel* warnings = nullptr;
  };

  void MakeRows(std::size_t count);
  void ShowSeat(Row& row, const SeatPreview& seat);
  void ShowTile(Tile& tile, const std::optional<screen::ScreenState>& state, bool sends_nothing);
  QString WarningText(const SeatWarning& warning) const;

  const ServerCore& core_;
  const OnAirLog& on_air_;
  std::function<std::string()> chosen_file_;
  QString pictures_folder_;
  std::optional<screen::ScreenPictures> pictures_;
  ResultFileWatch watch_;
  ResultTable table_;  // the chosen file as loaded, kept until it changes
  // Whether a label's text shrinks on the screen, by text, place and screen width.
  std::map<std::tuple<std::string, int, screen::LabelBox, int>, bool> shrinks_;
  std::string file_name_;

  QLabel* empty_note_ = nullptr;
  QGridLayout* grid_ = nullptr;
  std::vector<std::unique_ptr<Row>> rows_;
  QTimer refresh_timer_;
};

}  // namespace server
