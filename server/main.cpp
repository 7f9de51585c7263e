// Program entry: the command line (answered without a display, the login item among it), one instance per
// machine, then the server window.
#include <QApplication>
#include <QMessageBox>

#include <string>
#include <vector>

#include "console_text.h"
#include "display.h"
#include "program_path.h"
#include "server/command_line_answer.h"
#include "server/server_window.h"
#include "server_options.h"
#include "single_instance.h"

namespace {

// Whatever escapes a handler's own guard still must not reach the event loop.
class ServerApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (...) {
      return false;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  const server::CommandLine command_line =
      server::ParseCommandLine(platform::ProgramArguments(argc, argv));
  if (const auto code = server::AnswerWithoutWindow(command_line, SCOREBOARD_VERSION)) return *code;
  if (command_line.request == server::StartRequest::BadArguments) {
    const std::string text = server::RefusalText(command_line.error);
    platform::WriteToConsole(platform::ConsoleStream::kError, "scoreboard-server: " + text);
    // Started from a desktop, nobody reads the terminal: the usage goes in a box as well.
    std::string no_display;
    if (!platform::ConsoleIsInteractive(platform::ConsoleStream::kError) &&
        platform::DisplayReachable(no_display)) {
      QApplication app(argc, argv);
      QMessageBox::critical(nullptr, QStringLiteral("scoreboard-server"), QString::fromStdString(text));
    }
    return 2;
  }
  // Qt ends the process when its display cannot be opened; this asks first.
  if (std::string no_display; !platform::DisplayReachable(no_display)) {
    platform::WriteToConsole(platform::ConsoleStream::kError, "scoreboard-server: " + no_display + "\n");
    return 1;
  }

  // A second instance ends at once and shows nothing; the first keeps the lock until it ends.
  const auto lock = platform::AcquireSingleInstance("ZavEdazudIR");
  if (!lock) return 0;

  ServerApplication app(argc, argv);
  server::ServerWindow window(SCOREBOARD_VERSION, command_line.web_on
                                                     ? std::optional<std::uint16_t>(command_line.web_port)
                                                     : std::nullopt);
  window.show();
  return app.exec();
}
