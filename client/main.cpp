// The client program: the connection window first, then the hidden score window, which reads its
// colours through the connection window's settings file. The command line is read before Qt
// starts, so that --help, --version, --autostart and a bad command line need no display.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client_options.h"
#include "client/command_line_answer.h"
#include "client/connection_window.h"
#include "console_text.h"
#include "day_log_file.h"
#include "display.h"
#include "client/error_box.h"
#include "program_path.h"
#include "client/score_window.h"

namespace {

constexpr char kProgram[] = "scoreboard-client";

// A bad command line: the usage on standard error, and in an error box too when the program was
// started from a desktop, where nobody reads standard error.
int RefuseCommandLine(int argc, char** argv, const std::string& error) {
  const std::string text = client::RefusalText(error);
  platform::WriteToConsole(platform::ConsoleStream::kError, std::string(kProgram) + ": " + text);
  if (platform::ConsoleIsInteractive(platform::ConsoleStream::kError)) return 2;
  std::string no_display;
  if (qApp) {
    QMessageBox::critical(nullptr, QString::fromLatin1(kProgram), QString::fromStdString(text));
  } else if (platform::DisplayReachable(no_display)) {
    QApplication app(argc, argv);
    QMessageBox::critical(nullptr, QString::fromLatin1(kProgram), QString::fromStdString(text));
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = platform::ProgramArguments(argc, argv);
  std::string error;
  const std::optional<client::ClientOptions> options = client::ParseClientOptions(args, error);
  if (!options) return RefuseCommandLine(argc, argv, error);
  if (const auto code = client::AnswerWithoutWindow(*options, SCOREBOARD_VERSION)) return *code;
  std::string no_display;
  if (!platform::DisplayReachable(no_display)) {
    std::fprintf(stderr, "%s: %s\n", kProgram, no_display.c_str());
    return 1;
  }

  // The log is made first and goes last: the windows' ends are events of the day too.
  daylog::DayLogFile day_log(platform::ProgramPath().parent_path() / "scoreboard-client.log",
                             [](const std::string& notice) {
                               platform::WriteToConsole(platform::ConsoleStream::kError,
                                                        std::string(kProgram) + ": " + notice + "\n");
                             });
  day_log.Record(std::string("程序启动：") + kProgram + " " + SCOREBOARD_VERSION + "，文件夹 " +
                 daylog::PathText(platform::ProgramPath().parent_path()));

  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  client::SetErrorLog(&day_log);  // every error shown in a box is logged too

  const QString program_path = QCoreApplication::applicationFilePath();
  auto connection_window = std::make_unique<client::ConnectionWindow>(program_path);
  auto score_window = std::make_unique<client::ScoreWindow>(program_path, connection_window->SettingsFile());
  connection_window->SetScoreWindow(score_window.get());
  connection_window->SetEventLog(&day_log);
  connection_window->TellPictureProblems(score_window->PictureProblems());
  QObject::connect(connection_window.get(), &client::ConnectionWindow::Closed, &app, &QCoreApplication::quit,
                   Qt::QueuedConnection);

  if (options->seat && !connection_window->SelectSeat(QString::fromStdString(*options->seat))) {
    score_window.reset();
    connection_window.reset();
    return RefuseCommandLine(argc, argv, "没有座号“" + *options->seat + "”");
  }
  if (options->connect_address)
    connection_window->EnterAddress(QString::fromStdString(*options->connect_address));
  // An unattended screen shows its score window instead: the hall never sees this one.
  if (options->connect_address || connection_window->ConnectsAtStart())
    QTimer::singleShot(0, connection_window.get(), [&] { connection_window->ConnectUnattended(); });
  else
    connection_window->show();

  const int status = app.exec();
  // The score window goes first; the connection window's destruction may still close the
  // connection, and its disconnect handling then leaves the score window alone.
  score_window.reset();
  connection_window.reset();
  client::SetErrorLog(nullptr);
  day_log.Record("程序结束");
  return status;
}
