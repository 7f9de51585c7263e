// The client's two windows made the way the program makes them, for a program file in a folder
// of the test's own.
#pragma once

#include <QFile>
#include <QPushButton>

#include <memory>

#include "client/connection_window.h"
#include "client/score_window.h"
#include "widget_support.h"

namespace client::testing_support {

struct ClientWindows {
  explicit ClientWindows(const std::string& program_path) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(program_path));
    connection = std::make_unique<client::ConnectionWindow>(path);
    score = std::make_unique<client::ScoreWindow>(path, connection->SettingsFile());
    connection->SetScoreWindow(score.get());
  }
  // The program's end: the score window goes first.
  ~ClientWindows() {
    score.reset();
    connection.reset();
  }
  std::unique_ptr<client::ConnectionWindow> connection;
  std::unique_ptr<client::ScoreWindow> score;
};

inline QPushButton* ConnectButton(const client::ConnectionWindow& window) {
  return Find<QPushButton>(window, "connect_button");
}

}  // namespace client::testing_support
