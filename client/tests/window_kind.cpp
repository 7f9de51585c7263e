// Window-manager hints of a test display's windows, read with Xlib (kept apart: its macros clash
// with Qt and GoogleTest).
#include "window_kind.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace testsupport {

std::optional<WindowKind> KindOfWindow(const std::string& display, const std::string& title) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return std::nullopt;
  std::optional<WindowKind> kind;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  // Without a window manager every top-level window is a child of the root.
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !kind; ++i) {
      XWindowAttributes attributes{};
      char* name = nullptr;
      if (!XGetWindowAttributes(x, children[i], &attributes) || attributes.map_state != IsViewable ||
          !XFetchName(x, children[i], &name) || !name)
        continue;
      const bool match = title == name;
      XFree(name);
      if (!match) continue;
      kind.emplace();
      Atom type = 0;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(x, children[i], XInternAtom(x, "_NET_WM_WINDOW_TYPE", False), 0, 32, False,
                             XA_ATOM, &type, &format, &items, &after, &data) == Success &&
          data) {
        for (unsigned long n = 0; n < items; ++n) {
          char* type_name = XGetAtomName(x, reinterpret_cast<Atom*>(data)[n]);
          kind->types.emplace_back(type_name);
          XFree(type_name);
        }
        XFree(data);
      }
      Window owner = 0;
      kind->transient = XGetTransientForHint(x, children[i], &owner) && owner != 0;
    }
    if (children) XFree(children);
  }
  XCloseDisplay(x);
  return kind;
}

}  // namespace testsupport
