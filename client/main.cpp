// The client program: the connection window first, then the hidden score window, which reads its
// colours through the connection window's settings file.
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client_options.h"
#include "connection_window.h"
#include "score_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);

  std::vector<std::string> args;
  for (const QString& arg : app.arguments().mid(1)) args.push_back(arg.toStdString());
  std::string error;
  const std::optional<client::ClientOptions> options = client::ParseClientOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "scoreboard-client: %s\nusage: scoreboard-client [--connect ADDRESS] [--seat N]\n",
                 error.c_str());
    return 2;
  }

  const QString program_path = QCoreApplication::applicationFilePath();
  auto connection_window = std::make_unique<ConnectionWindow>(program_path);
  auto score_window = std::make_unique<ScoreWindow>(program_path, connection_window->SettingsFile());
  connection_window->SetScoreWindow(score_window.get());
  QObject::connect(connection_window.get(), &ConnectionWindow::Closed, &app, &QCoreApplication::quit,
                   Qt::QueuedConnection);

  if (options->seat && !connection_window->SelectSeat(QString::fromStdString(*options->seat))) {
    std::fprintf(stderr, "scoreboard-client: no seat %s\n", options->seat->c_str());
    return 2;
  }
  if (options->connect_address)
    connection_window->EnterAddress(QString::fromStdString(*options->connect_address));
  connection_window->show();
  if (options->connect_address)
    QTimer::singleShot(0, connection_window.get(), [&] { connection_window->ToggleConnection(); });

  const int status = app.exec();
  // The score window goes first; the connection window's destruction may still close the
  // connection, and its disconnect handling then leaves the score window alone.
  score_window.reset();
  connection_window.reset();
  return status;
}
