// Program entry: the command line (answered without a display, the login item among it), one instance per
// machine, then the server window.
#include <QApplication>
#include <QMessageBox>

#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "command_line_answer.h"
#include "server_options.h"
#include "server_window.h"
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

// Qt ends the process when its X display cannot be opened; this asks first. Platforms other
// than X11 (offscreen, for instance) need no display.
bool DisplayReachable() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0' && std::strncmp(platform, "xcb", 3) != 0) return true;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool reachable = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reachable;
}

}  // namespace

int main(int argc, char** argv) {
  const server::CommandLine command_line =
      server::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto code = server::AnswerWithoutWindow(command_line, SCOREBOARD_VERSION)) return *code;
  if (command_line.request == server::StartRequest::BadArguments) {
    std::fprintf(stderr, "scoreboard-server: %s\n%s", command_line.error.c_str(),
                 server::UsageText().c_str());
    // Started from a desktop, nobody reads the terminal: the usage goes in a box as well.
    if (!isatty(STDERR_FILENO) && DisplayReachable()) {
      QApplication app(argc, argv);
      QMessageBox::critical(nullptr, QStringLiteral("scoreboard-server"),
                            QString::fromStdString(command_line.error + "\n\n" + server::UsageText()));
    }
    return 2;
  }
  if (!DisplayReachable()) {
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "scoreboard-server: cannot open the display %s\n",
                 display != nullptr && *display != '\0' ? display : "(DISPLAY is not set)");
    return 1;
  }

  // A second instance ends at once and shows nothing; the first keeps the lock until it ends.
  const auto lock = platform::AcquireSingleInstance("ZavEdazudIR");
  if (!lock) return 0;

  ServerApplication app(argc, argv);
  server::ServerWindow window(command_line.web_on ? std::optional<std::uint16_t>(command_line.web_port)
                                                 : std::nullopt);
  window.show();
  return app.exec();
}
