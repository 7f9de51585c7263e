// Errors that end a handler are shown in the standard error box, and the program goes on: the
// error's text with a full stop, the application title as caption, an error icon and OK.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "event_log.h"
#include "common/handler_guard.h"

namespace win {

// GBK bytes, as the window title that it follows.
void SetApplicationTitle(const std::string& gbk);

// The error's text is UTF-8 (file paths in it included).
void ShowErrorBox(const std::exception& error);
// Every error shown in the box is also recorded in the log of the day (none until set).
void SetErrorLog(daylog::EventLog* log);

// Runs one event handler: an exception that escapes it is shown and goes no further. None may
// cross a window procedure back into the system.
template <typename Handler>
void RunHandler(Handler&& handler) {
  platform::RunGuarded(std::forward<Handler>(handler), [](const std::exception* error) {
    if (error != nullptr) ShowErrorBox(*error);
  });
}

}  // namespace win
