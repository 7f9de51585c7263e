// The client program: the connection window first, then the hidden score window, which reads its
// colours through the connection window's settings file.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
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
  auto form1 = std::make_unique<TForm1>(program_path);
  auto form2 = std::make_unique<TForm2>(program_path, form1->SettingsFile());
  form1->SetScoreWindow(form2.get());
  QObject::connect(form1.get(), &TForm1::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);

  if (options->seat && !form1->SelectSeat(QString::fromStdString(*options->seat))) {
    std::fprintf(stderr, "scoreboard-client: no seat %s\n", options->seat->c_str());
    return 2;
  }
  if (options->connect_address) {
    form1->Edit1->setText(QString::fromStdString(*options->connect_address));
  }
  form1->show();
  if (options->connect_address) QTimer::singleShot(0, form1.get(), [&] { form1->btnConnect->click(); });

  const int status = app.exec();
  // The score window goes first; the connection window's destruction may still close the
  // connection, and its disconnect handling then leaves the score window alone.
  form2.reset();
  form1.reset();
  return status;
}
