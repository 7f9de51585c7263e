// The display check on X11: a connection to the X server that Qt's xcb backend would use.
#include <xcb/xcb.h>

#include <cstdlib>
#include <string_view>

#include "display.h"

namespace platform {

bool DisplayReachable(std::string& problem) {
  // Qt told to draw elsewhere (offscreen, say) needs no X server.
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (qpa && *qpa && std::string_view(qpa).substr(0, 3) != "xcb") return true;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool reached = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  if (!reached) {
    const char* display = std::getenv("DISPLAY");
    problem = display && *display ? "无法打开显示器 " + std::string(display)
                                  : "没有显示器（DISPLAY 未设置）";
  }
  return reached;
}

}  // namespace platform
