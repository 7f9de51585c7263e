// The display check on Windows: a desktop is always there to draw on.
#include "display.h"

namespace platform {

bool DisplayReachable(std::string&) {
  return true;
}

}  // namespace platform
