/*
 * Acts on and reads back an X display for tests. Input goes in through xdotool, run as a child
 * with DISPLAY set, or through XTest fake events. The screen is read through Xlib queries and
 * XGetImage. Each Xlib function opens its own connection to the named display and closes it before
 * returning, so no X state carries over between calls. Every window lookup goes through
 * VisitWindows. It walks the root's children, matches the UTF-8 _NET_WM_NAME, and tolerates
 * windows that vanish during the walk. The colour helpers reduce a screenshot to a mean, a count
 * of pixels near a colour, or a corner hue.
 */
#include "x11_tools.h"

#include <cstdlib>
#include <functional>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <QColor>
#include <QRect>

#include "child_process.h"

namespace testsupport {
namespace {

int Run(const std::vector<std::string>& argv, const std::string& display) {
  ChildProcess process(argv, {{"DISPLAY", display}}, {}, "/dev/null");
  // A Wait that gives no exit status becomes -1, which the callers treat as failure, as they do a
  // non-zero exit.
  return process.Wait(std::chrono::seconds(20)).value_or(-1);
}

// Windows come and go while the list of them is read (a program that just ended, a box that was
// answered): a window gone by the time it is asked about is simply no longer there, where Xlib's
// own handler would end the test program.
int IgnoreErrors(Display*, XErrorEvent*) {
  // Returning 0 lets Xlib carry on after the failed request.
  return 0;
}

}  // namespace

bool PressKeys(const std::string& display, const std::string& keys) {
  // --clearmodifiers stops modifiers that are already held from mixing into the combination.
  return Run({"/usr/bin/xdotool", "key", "--clearmodifiers", keys}, display) == 0;
}

bool ClickAt(const std::string& display, int x, int y) {
  // Straight through XTest: xdotool's synchronous move waits for a motion that never comes when
  // the pointer is already there.
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  // XSync waits until the server has processed the fake events, so they are not lost when the
  // connection closes right after.
  XSync(d, False);
  XCloseDisplay(d);
  return true;
}

bool DragWithLeftButton(const std::string& display, int from_x, int from_y, int to_x, int to_y) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  const int screen = DefaultScreen(d);
  XTestFakeMotionEvent(d, screen, from_x, from_y, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  // Synced after the press, so the button is already down when the moves begin.
  XSync(d, False);
  constexpr int kSteps = 8;
  for (int step = 1; step <= kSteps; ++step) {
    // Integer steps that end exactly at the target. For example, from x 0 to 100 the moves land at
    // 12, 25, 37, 50, 62, 75, 87 and 100.
    XTestFakeMotionEvent(d, screen, from_x + (to_x - from_x) * step / kSteps,
                         from_y + (to_y - from_y) * step / kSteps,
                         20);  // milliseconds apart, so each move is seen on its own
    XSync(d, False);
  }
  // The release also comes 20 ms after the last move, so it lands at the final point.
  XTestFakeButtonEvent(d, 1, False, 20);
  XSync(d, False);
  XCloseDisplay(d);
  return true;
}

bool DoubleClickAt(const std::string& display, int x, int y, unsigned button) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
  // Two press-release pairs with no pause between them, all at CurrentTime.
  for (int i = 0; i < 2; ++i) {
    XTestFakeButtonEvent(d, button, True, CurrentTime);
    XTestFakeButtonEvent(d, button, False, CurrentTime);
  }
  XSync(d, False);
  XCloseDisplay(d);
  return true;
}

namespace {

// Calls `found` with the outer rectangle of each shown top-level window whose title contains
// `title_part`, until it returns false.
void VisitWindows(const std::string& display, const std::string& title_part,
                  const std::function<bool(const QRect&)>& found) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return;
  const Atom net_wm_name = XInternAtom(x, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  // Xlib's handler is swapped out only for the walk and restored below, after the sync.
  const auto previous_handler = XSetErrorHandler(&IgnoreErrors);
  // Without a window manager every top-level window is a child of the root.
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
    bool more = true;
    for (unsigned i = 0; i < count && more; ++i) {
      XWindowAttributes attributes{};
      // Windows that are not viewable, or that have vanished so their attributes fail, are
      // skipped.
      if (!XGetWindowAttributes(x, children[i], &attributes) || attributes.map_state != IsViewable) continue;
      Atom type = 0;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* name = nullptr;
      // Only a _NET_WM_NAME of type UTF8_STRING is read, up to 1024 32-bit units, so a title set
      // only in another property is not matched.
      if (XGetWindowProperty(x, children[i], net_wm_name, 0, 1024, False, utf8, &type, &format, &items,
                             &after, &name) == Success &&
          name) {
        // With 8-bit data, `items` is the byte count, so the title is taken at its exact length.
        if (std::string(reinterpret_cast<char*>(name), items).find(title_part) != std::string::npos)
          more = found(QRect(attributes.x, attributes.y, attributes.width, attributes.height));
        XFree(name);
      }
    }
    if (children) XFree(children);
  }
  XSync(x, False);  // errors still on their way arrive while they are ignored
  XSetErrorHandler(previous_handler);
  XCloseDisplay(x);
}

}  // namespace

QRect WindowGeometry(const std::string& display, const std::string& title_part) {
  QRect first;
  VisitWindows(display, title_part, [&](const QRect& window) {
    first = window;
    // The walk continues past matches with an empty rectangle. The first non-empty one wins. If
    // every match is empty, the last empty rectangle is returned, and WindowMapped reads that as
    // not shown.
    return first.isEmpty();
  });
  return first;
}

int WindowCount(const std::string& display, const std::string& title_part) {
  int n = 0;
  VisitWindows(display, title_part, [&](const QRect&) {
    ++n;
    // Never stops early, so every matching shown window is counted.
    return true;
  });
  return n;
}

bool WindowMapped(const std::string& display, const std::string& title_part) {
  return !WindowGeometry(display, title_part).isEmpty();
}

QImage Screenshot(const std::string& display) {
  Display* x = XOpenDisplay(display.c_str());
  // Without a display the result is a null image, whose size matches no real screen.
  if (!x) return {};
  const Window root = DefaultRootWindow(x);
  XWindowAttributes attributes{};
  // The root window's attributes give the screen's size.
  XGetWindowAttributes(x, root, &attributes);
  XImage* shot = XGetImage(x, root, 0, 0, static_cast<unsigned>(attributes.width),
                           static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  QImage image;
  if (shot) {
    image = QImage(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int row = 0; row < attributes.height; ++row)
      for (int col = 0; col < attributes.width; ++col)
        image.setPixel(col, row, static_cast<QRgb>(XGetPixel(shot, col, row)) | 0xFF000000u);
    XDestroyImage(shot);
  }
  XCloseDisplay(x);
  return image;
}

QColor MeanColour(const QImage& image, const QRect& area) {
  const QRect clipped = area.intersected(image.rect());
  // An area wholly outside the image gives an invalid QColor.
  if (clipped.isEmpty()) return {};
  long long r = 0, g = 0, b = 0;
  for (int row = clipped.top(); row <= clipped.bottom(); ++row)
    for (int col = clipped.left(); col <= clipped.right(); ++col) {
      const QRgb pixel = image.pixel(col, row);
      r += qRed(pixel);
      g += qGreen(pixel);
      b += qBlue(pixel);
    }
  const long long n = static_cast<long long>(clipped.width()) * clipped.height();
  // Integer division truncates. For example, red sums of 301 over 2 pixels give 150.
  return QColor(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n));
}

int CountNear(const QImage& image, const QRect& area, QColor colour) {
  int n = 0;
  const QRect clipped = area.intersected(image.rect());
  for (int row = clipped.top(); row <= clipped.bottom(); ++row)
    for (int col = clipped.left(); col <= clipped.right(); ++col) {
      const QRgb pixel = image.pixel(col, row);
      // Each bound is strict and each true test adds 1. Against (200, 0, 0), a pixel (239, 39, 0)
      // counts but (240, 0, 0) does not.
      n += std::abs(qRed(pixel) - colour.red()) < 40 && std::abs(qGreen(pixel) - colour.green()) < 40 &&
           std::abs(qBlue(pixel) - colour.blue()) < 40;
    }
  return n;
}

Hue CornerHue(const QImage& shot) {
  // The 30×30 square at the top left corner.
  const QColor c = MeanColour(shot, QRect(0, 0, 30, 30));
  if (c.red() > c.green() && c.red() > c.blue()) return Hue::Red;
  // Red must beat both other channels strictly, and a tie goes to the later branch. For example,
  // (100, 100, 50) is Green, and (50, 80, 80) is Blue.
  if (c.green() > c.blue()) return Hue::Green;
  return Hue::Blue;
}

}  // namespace testsupport
