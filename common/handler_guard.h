// An event handler of a window run so that a failure ends the handler, not the program: each
// program decides what the operator sees of it.
#pragma once

#include <exception>
#include <utility>

namespace platform {

// Runs `handler`; an exception that escapes it goes to `on_failure` with the exception, or with
// nullptr for one that is no std::exception (`on_failure` may rethrow that with `throw;`).
template <typename Handler, typename OnFailure>
void RunGuarded(Handler&& handler, OnFailure&& on_failure) {
  try {
    std::forward<Handler>(handler)();
  } catch (const std::exception& error) {
    on_failure(&error);
  } catch (...) {
    on_failure(nullptr);
  }
}

}  // namespace platform
