// How a test display's top-level window asks window managers to treat it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct WindowKind {
  std::vector<std::string> types;  // _NET_WM_WINDOW_TYPE, by atom name, first one first
  bool transient = false;          // belongs to another window, as tool windows do
};

// The kind of the shown top-level window titled exactly `title`; none when there is no such window.
std::optional<WindowKind> KindOfWindow(const std::string& display, const std::string& title);

}  // namespace testsupport
