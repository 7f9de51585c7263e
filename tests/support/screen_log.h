// A screen program's connection as its log of the day tells it: an unattended screen keeps its
// connection window, and the title that names its seat, out of sight.
#pragma once

#include <string>

namespace testsupport {

// True when the last connection event in the log beside the program in `folder` is a
// registration as `seat` (any seat when empty), not a drop.
bool ScreenRegistered(const std::string& folder, const std::string& seat = "");

// True when the screen's log tells of a connection that was dropped after its last registration.
bool ScreenDropped(const std::string& folder);

}  // namespace testsupport
