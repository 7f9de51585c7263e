// Errors that end a handler are shown to the operator in the standard error box, and the program
// goes on: the error's text with a full stop, the application title as caption, an error icon
// and OK.
#pragma once

#include <QString>

#include <exception>
#include <utility>

#include "event_log.h"
#include "common/handler_guard.h"

namespace client {

void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

void ShowErrorBox(const std::exception& error);
// Every error shown in the box is also recorded in the log of the day (none until set).
void SetErrorLog(daylog::EventLog* log);

// Runs one event handler: an exception that escapes it is shown and goes no further.
template <typename Handler>
void RunHandler(Handler&& handler) {
  platform::RunGuarded(std::forward<Handler>(handler), [](const std::exception* error) {
    if (error == nullptr) throw;  // only the run-time library's errors have a text to show
    ShowErrorBox(*error);
  });
}

}  // namespace client
