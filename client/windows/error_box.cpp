// The error box with MessageBoxW, over the window that has the keyboard.
#include "error_box.h"

#include <windows.h>

#include "error_text.h"
#include "wide_text.h"

namespace win {
namespace {

std::wstring& Title() {
  static std::wstring title;
  return title;
}

}  // namespace

void SetApplicationTitle(const std::string& gbk) {
  Title() = FromGbk(gbk);
}

void ShowErrorBox(const std::exception& error) {
  const std::wstring text = FromUtf8(client::ErrorBoxText(error.what()));
  MessageBoxW(GetActiveWindow(), text.c_str(), Title().c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace win
