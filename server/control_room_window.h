// The operator's control room on Linux: the identify and message controls, every seat's health,
// the preview of every screen (what it shows now and what the results hotkey would make it show,
// with the warnings about its line), and the last lines of the server's log. What it says and
// does is ControlRoomPresenter's; this window lays it out with Qt widgets.
#pragma once

#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "control_room_presenter.h"
#include "result_file_watch.h"
#include "screen_renderer.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace server {

class ControlRoomWindow : public QWidget {
 public:
  // `pictures_folder` (ending in a separator) may hold picture files that replace the built-in ones.
  ControlRoomWindow(ServerSession& session, QString pictures_folder, QWidget* parent = nullptr);
  ~ControlRoomWindow() override;

  // Reads the file again if it changed and redraws what changed.
  void Refresh();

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

  QWidget* MakeControls();
  void MakeRows(std::size_t count);
  void ShowRow(Row& row, const PreviewRow& shown);
  void ShowTile(QLabel* picture, const PreviewTile& tile);
  void ShowHealth(const ControlRoomPage& page);

  QString pictures_folder_;
  std::optional<screen::ScreenPictures> pictures_;
  ResultFileWatch watch_;
  ControlRoomPresenter presenter_;

  QLineEdit* message_ = nullptr;
  QComboBox* target_ = nullptr;
  QLabel* refusal_ = nullptr;
  QLabel* notices_ = nullptr;
  QLabel* health_ = nullptr;
  QPlainTextEdit* log_ = nullptr;
  QLabel* empty_note_ = nullptr;
  QGridLayout* grid_ = nullptr;
  std::vector<std::unique_ptr<Row>> rows_;
  QTimer refresh_timer_;
};

}  // namespace server
