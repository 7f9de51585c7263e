// Program entry on Windows: the command line, Winsock, then the connection window first and the
// hidden score window, which reads its colours through the connection window's settings file.
#include <windows.h>
#include <winsock2.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client_options.h"
#include "client/command_line_answer.h"
#include "client/windows/connection_window.h"
#include "console_text.h"
#include "day_log_file.h"
#include "client/windows/error_box.h"
#include "program_path.h"
#include "score_screen/score_window.h"

namespace {

constexpr char kProgram[] = "scoreboard-client";

// A bad command line: the usage on the console, and in an error box too unless a person reads
// the console, since nobody does when the program was started from the desktop.
int RefuseCommandLine(const std::string& error) {
  const std::string text = client::RefusalText(error);
  platform::WriteToConsole(platform::ConsoleStream::kError, std::string(kProgram) + ": " + text);
  if (platform::ConsoleIsInteractive(platform::ConsoleStream::kError)) return 2;
  platform::ShowTextBox(kProgram, text, true);
  return 2;
}

// An answer for a program started from the desktop, with no console to take it.
void AnswerInBox(const std::string& text) {
  platform::ShowTextBox(kProgram, text, false);
}

int RunWindows(HINSTANCE instance, int show_command, const client::ClientOptions& options,
               daylog::EventLog& day_log) {
  const std::string program = platform::ProgramPathText();
  win::ConnectionWindow connection(instance, program);
  std::unique_ptr<win::ScoreWindow> score;
  // The pictures lie beside the program, wherever it was started from; the wide path reaches a
  // folder whose name the code page cannot hold.
  const std::wstring folder = platform::ProgramPath().parent_path().wstring() + L"\\";
  win::RunHandler(
      [&] { score = std::make_unique<win::ScoreWindow>(instance, folder, connection.SettingsFile()); });
  connection.SetScoreWindow(score.get());
  connection.SetEventLog(&day_log);
  if (score) connection.TellPictureProblems(score->PictureProblems());
  const auto end_score_window = [&] {
    connection.SetScoreWindow(nullptr);
    score.reset();
  };

  if (options.seat && !connection.SelectSeat(*options.seat)) {
    end_score_window();
    return RefuseCommandLine("没有座号“" + *options.seat + "”");
  }
  if (options.connect_address) connection.EnterAddress(*options.connect_address);
  // An unattended screen shows its score window instead: the hall never sees this one.
  if (options.connect_address || connection.ConnectsAtStart())
    connection.ConnectUnattended();
  else
    connection.Show(show_command);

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
  if (const auto code = client::AnswerWithoutWindow(*options, SCOREBOARD_VERSION, AnswerInBox)) return *code;

  // The log goes by the wide program path: a folder named in Chinese is found on every code page.
  const std::filesystem::path folder = platform::ProgramPath().parent_path();
  daylog::DayLogFile day_log(folder / L"scoreboard-client.log", [](const std::string& notice) {
    platform::WriteToConsole(platform::ConsoleStream::kError, std::string(kProgram) + ": " + notice + "\n");
  });
  day_log.Record(std::string("程序启动：") + kProgram + " " + SCOREBOARD_VERSION + "，文件夹 " +
                 daylog::PathText(folder));

  WSADATA winsock{};
  if (WSAStartup(MAKEWORD(2, 2), &winsock) != 0) return 1;
  win::SetErrorLog(&day_log);  // every error shown in a box is logged too
  const int code = RunWindows(instance, show_command, *options, day_log);
  win::SetErrorLog(nullptr);
  WSACleanup();
  day_log.Record("程序结束");
  return code;
}
