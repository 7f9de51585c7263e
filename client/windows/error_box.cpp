// The error box with MessageBoxW, over the window that has the keyboard.
#include "client/windows/error_box.h"

#include <windows.h>

#include "error_text.h"
#include "wide_text.h"

namespace win {
namespace {

// Function-local statics give each a defined start (no log, empty title) and are shared by every
// call.
daylog::EventLog*& ErrorLog() {
  static daylog::EventLog* log = nullptr;
  return log;
}

std::wstring& Title() {
  static std::wstring title;
  return title;
}

}  // namespace

void SetApplicationTitle(const std::string& gbk) {
  Title() = FromGbk(gbk);
}

void SetErrorLog(daylog::EventLog* log) {
  ErrorLog() = log;
}

void ShowErrorBox(const std::exception& error) {
  // The text is logged before the box opens, because MessageBoxW blocks until OK is pressed.
  const std::string shown = client::ErrorBoxText(error.what());
  if (ErrorLog()) ErrorLog()->Record("错误提示框：" + shown);
  const std::wstring text = FromUtf8(shown);
  MessageBoxW(GetActiveWindow(), text.c_str(), Title().c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace win
