// Program entry on Windows: the command line, one instance per machine, Winsock, then the server
// window and its message loop.
#include <windows.h>
#include <winsock2.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command_line_answer.h"
#include "program_path.h"
#include "server_window.h"
#include "single_instance.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show_command) {
  const server::CommandLine command_line =
      server::ParseCommandLine(platform::ProgramArguments(__argc, __argv));
  if (const auto code = server::AnswerWithoutWindow(command_line, SCOREBOARD_VERSION)) return *code;
  if (command_line.request == server::StartRequest::BadArguments) {
    const std::string text = command_line.error + "\n\n" + server::UsageText();
    std::fprintf(stderr, "scoreboard-server: %s\n%s", command_line.error.c_str(),
                 server::UsageText().c_str());
    // Started from the desktop, nobody reads the console: the usage goes in a box as well.
    MessageBoxA(nullptr, text.c_str(), "scoreboard-server", MB_OK | MB_ICONERROR);
    return 2;
  }

  // A second instance ends at once and shows nothing; the first keeps the mutex until it ends.
  const auto lock = platform::AcquireSingleInstance("ZavEdazudIR");
  if (!lock) return 0;

  WSADATA winsock{};
  if (WSAStartup(MAKEWORD(2, 2), &winsock) != 0) return 1;
  int code = 0;
  {
    server::ServerWindow window(command_line.web_on ? std::optional<std::uint16_t>(command_line.web_port)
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
