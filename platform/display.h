// Whether the programs' windows can be shown at all: checked before Qt starts, which otherwise
// ends the program with an abort when there is no display to draw on.
#pragma once

#include <string>

namespace platform {

// True when the display that Qt will use can be reached; otherwise false, with `problem` saying
// why in a few words, in Chinese ("无法打开显示器 :9").
bool DisplayReachable(std::string& problem);

}  // namespace platform
