// Program entry on Windows: the command line, one instance per machine, Winsock, then the server
// window and its message loop.
#include <windows.h>
#include <winsock2.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console_text.h"
#include "server/command_line_answer.h"
#include "program_path.h"
#include "server/windows/server_window.h"
#include "single_instance.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show_command) {
  const server::CommandLine command_line =
      server::ParseCommandLine(platform::ProgramArguments(__argc, __argv));
  if (const auto code = server::AnswerWithoutWindow(
          command_line, SCOREBOARD_VERSION, [](const std::string& text) { platform::ShowTextBox("scoreboard-server", text, false); })) return *code;
  if (command_line.request == server::StartRequest::BadArguments) {
    const std::string text = server::RefusalText(command_line.error);
    platform::WriteToConsole(platform::ConsoleStream::kError, "scoreboard-server: " + text);
    // Started from the desktop, nobody reads the console: the usage goes in a box as well.
    if (!platform::ConsoleIsInteractive(platform::ConsoleStream::kError))
      platform::ShowTextBox("scoreboard-server", text, true);
    return 2;
  }

  // A second instance ends at once and shows nothing; the first keeps the mutex until it ends.
  const auto lock = platform::AcquireSingleInstance("ZavEdazudIR");
  if (!lock) return 0;

  WSADATA winsock{};
  if (WSAStartup(MAKEWORD(2, 2), &winsock) != 0) return 1;
  int code = 0;
  {
    win::ServerWindow window(SCOREBOARD_VERSION, command_line.web_on
                                                       ? std::optional<std::uint16_t>(command_line.web_port)
                                                       : std::nullopt);
    window.Show(show_command);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    code = static_cast<int>(message.wParam);
  }
  WSACleanup();
  return code;
}
