// The operator's preview: one row per registered seat, in seat order, with a small picture of
// what its screen shows now and of what the results hotkey would make it show, its connection,
// and the warnings about its line of the result file. It only looks: opening, refreshing and
// closing it changes nothing that the screens get. What it says comes from PreviewPresenter.
#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "on_air.h"
#include "preview_presenter.h"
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
  // Names the screens' connections by their addresses.
  void SetAddressOf(std::function<std::string(ConnectionId)> address_of) {
    presenter_.SetAddressOf(std::move(address_of));
  }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  struct Row {
    QLabel* seat = nullptr;
    QLabel* on_air = nullptr;
    QLabel* next = nullptr;
    QLabel* warnings = nullptr;
  };

  void MakeRows(std::size_t count);
  void ShowRow(Row& row, const PreviewRow& shown);
  void ShowTile(QLabel* picture, const PreviewTile& tile);

  QString pictures_folder_;
  std::optional<screen::ScreenPictures> pictures_;
  ResultFileWatch watch_;
  PreviewPresenter presenter_;

  QLabel* empty_note_ = nullptr;
  QGridLayout* grid_ = nullptr;
  std::vector<std::unique_ptr<Row>> rows_;
  QTimer refresh_timer_;
};

}  // namespace server
