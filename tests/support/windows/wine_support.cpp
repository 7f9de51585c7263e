// Small helpers for the test programs that run under Wine.
#include "wine_support.h"

#include <cstdio>

namespace wine_test {

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    MSG message;
    // Every waiting message is dispatched before the condition is tested, so this thread's windows
    // act on pending input first.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Sleeps at most 20 ms but wakes early when input arrives, so the condition is tested again
    // about every 20 ms.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}

std::filesystem::path ProgramFolder() {
  wchar_t name[MAX_PATH * 4];
  // A null module means this program's own file. The returned length excludes the terminator, so
  // it sizes the wstring exactly.
  const DWORD length = GetModuleFileNameW(nullptr, name, static_cast<DWORD>(std::size(name)));
  return std::filesystem::path(std::wstring(name, length)).parent_path();
}

int Run(const std::string& command_line, const std::filesystem::path& output,
        std::chrono::milliseconds timeout) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  HANDLE out = INVALID_HANDLE_VALUE;
  if (!output.empty()) {
    // The handle must be inheritable, because the child receives it as its standard output.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    out = CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    // CREATE_ALWAYS empties any earlier output in that file.
    if (out == INVALID_HANDLE_VALUE) return -1;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  }
  PROCESS_INFORMATION process{};
  // CreateProcessA may write into its command-line buffer, so it is given a writable copy.
  std::string writable = command_line;
  const BOOL started = CreateProcessA(nullptr, writable.data(), nullptr, nullptr, out != INVALID_HANDLE_VALUE,
                                      0, nullptr, nullptr, &startup, &process);
  // The child holds its own inherited copy, so the parent's copy can be closed at once.
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  if (!started) return -1;
  CloseHandle(process.hThread);
  DWORD code = STILL_ACTIVE;
  // Messages are pumped rather than blocking in a wait, so this program's windows keep answering
  // while the child runs.
  const bool ended =
      PumpUntil([&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; }, timeout);
  if (ended)
    GetExitCodeProcess(process.hProcess, &code);
  else
    TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hProcess);
  return ended ? static_cast<int>(code) : -1;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::string bytes;
  FILE* in = _wfopen(file.c_str(), L"rb");
  if (in == nullptr) return bytes;
  char buffer[4096];
  // Reads in 4 KB chunks until fread returns 0, at end of file or on error.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
  std::fclose(in);
  return bytes;
}

TempFolder::TempFolder() {
  wchar_t base[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, base);
  // The process id and the tick count make names differ between test programs and between folders
  // made at different ticks.
  path_ = std::filesystem::path(base) /
          ("scoreboard-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64()));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  FILE* out = _wfopen(file.c_str(), L"wb");
  // Unlike the Linux WriteFile, a file that cannot be opened is skipped silently.
  if (out == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

}  // namespace wine_test
