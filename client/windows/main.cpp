// Program entry on Windows: the command line, Winsock, then the connection window first and the
// hidden score window, which reads its colours through the connection window's settings file.
#include <windows.h>
#include <winsock2.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client_options.h"
#include "command_line_answer.h"
#include "connection_window.h"
#include "error_box.h"
#include "program_path.h"
#include "score_screen/score_window.h"
#include "settings_path.h"
#include "wide_text.h"

namespace {

constexpr char kProgram[] = "scoreboard-client";

// A bad command line: the usage on standard error, and in an error box too unless standard error
// is a console, since nobody reads it when the program was started from the desktop.
int RefuseCommandLine(const std::string& error) {
  const std::string text = error + "\n" + client::ClientUsage();
  std::fprintf(stderr, "%s: %s", kProgram, text.c_str());
  std::fflush(stderr);
  if (GetFileType(GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_CHAR) return 2;
  MessageBoxW(nullptr, win::FromUtf8(text).c_str(), L"scoreboard-client", MB_OK | MB_ICONERROR);
  return 2;
}

std::string ProgramFile() {
  char path[MAX_PATH * 2];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  return std::string(path, length < sizeof path ? length : 0);
}

int RunWindows(HINSTANCE instance, int show_command, const client::ClientOptions& options) {
  const std::string program = ProgramFile();
  win::ConnectionWindow connection(instance, program);
  std::unique_ptr<win::ScoreWindow> score;
  win::RunHandler([&] {
    score =
        std::make_unique<win::ScoreWindow>(instance, client::FolderOf(program), connection.SettingsFile());
    // A picture file beside the program that cannot be loaded is told, and the program goes on.
    if (!score->CreationError().empty()) throw std::runtime_error(score->CreationError());
  });
  connection.SetScoreWindow(score.get());
  const auto end_score_window = [&] {
    connection.SetScoreWindow(nullptr);
    score.reset();
  };

  if (options.seat && !connection.SelectSeat(*options.seat)) {
    end_score_window();
    return RefuseCommandLine("no seat " + *options.seat);
  }
  if (options.connect_address) connection.EnterAddress(*options.connect_address);
  connection.Show(show_command);
  if (options.connect_address || connection.ConnectsAtStart()) connection.ConnectUnattended();

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Tab and the arrow keys move between the controls.
    if (IsDialogMessageW(connection.Handle(), &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The score window goes first; the connection window's end may still close the connection, and
  // its disconnect handling then leaves the score window alone.
  end_score_window();
  return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show_command) {
  std::string error;
  const std::optional<client::ClientOptions> options =
      client::ParseClientOptions(platform::ProgramArguments(__argc, __argv), error);
  if (!options) return RefuseCommandLine(error);
  if (const auto code = client::AnswerWithoutWindow(*options, SCOREBOARD_VERSION)) return *code;

  WSADATA winsock{};
  if (WSAStartup(MAKEWORD(2, 2), &winsock) != 0) return 1;
  const int code = RunWindows(instance, show_command, *options);
  WSACleanup();
  return code;
}
