/*
 * Gives the hotkey tests a second X connection that fakes key presses through XTest, reads the
 * modifier mask of the pointer query to learn the lock state, and tries key grabs on the root
 * window. Grab swaps in a handler that only records X errors, then syncs so a refusal has arrived
 * before the previous handler returns.
 */
#include "other_client.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace hotkeys_test {
namespace {

bool g_failed = false;
// Recording the error here keeps a refused grab from reaching Xlib's default handler, which would
// end the process.
int OnError(Display*, XErrorEvent*) {
  g_failed = true;
  return 0;
}

Display* X(void* x) {
  return static_cast<Display*>(x);
}

}  // namespace

OtherClient::OtherClient(const std::string& display) : x_(XOpenDisplay(display.c_str())) {}

OtherClient::~OtherClient() {
  if (x_) XCloseDisplay(X(x_));
}

void OtherClient::Press(const std::vector<unsigned long>& keysyms) {
  for (unsigned long key : keysyms) XTestFakeKeyEvent(X(x_), XKeysymToKeycode(X(x_), key), True, CurrentTime);
  for (auto it = keysyms.rbegin(); it != keysyms.rend(); ++it)
    XTestFakeKeyEvent(X(x_), XKeysymToKeycode(X(x_), *it), False, CurrentTime);
  // Waits until the server has handled every fake event, so a press is complete before the test
  // looks for its hotkey.
  XSync(X(x_), False);
}

unsigned OtherClient::ModifierState() {
  Window root = 0, child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  XQueryPointer(X(x_), DefaultRootWindow(X(x_)), &root, &child, &rx, &ry, &wx, &wy, &mask);
  return mask;
}

bool OtherClient::Grab(unsigned long keysym, unsigned modifiers) {
  g_failed = false;
  XErrorHandler previous = XSetErrorHandler(&OnError);
  XGrabKey(X(x_), XKeysymToKeycode(X(x_), keysym), modifiers, DefaultRootWindow(X(x_)), False, GrabModeAsync,
           GrabModeAsync);
  XSync(X(x_), False);
  XSetErrorHandler(previous);
  return !g_failed;
}

}  // namespace hotkeys_test
