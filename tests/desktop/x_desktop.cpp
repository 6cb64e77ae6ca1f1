#include "tests/desktop/x_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>
#include <dlfcn.h>

#include <cstdlib>

namespace desktop_test {
namespace {

// A window that went while it was looked at is no failure of the look: its answer is empty.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XDesktop::XDesktop() {
  display_ = XOpenDisplay(nullptr);
  if (!display_) {
    missing_ = "no X display";
    return;
  }
  XSetErrorHandler(ignoreErrors);
  root_ = DefaultRootWindow(display_);
  int opcode = 0, event = 0, error = 0;
  if (!XQueryExtension(display_, "XTEST", &opcode, &event, &error)) missing_ = "the X server has no test extension";
  // The extension's library comes with the X tools, without its headers: its two calls
  // are looked up by name.
  xtest_ = dlopen("libXtst.so.6", RTLD_NOW);
  if (xtest_) {
    fakeMotion_ = reinterpret_cast<decltype(fakeMotion_)>(dlsym(xtest_, "XTestFakeMotionEvent"));
    fakeButton_ = reinterpret_cast<decltype(fakeButton_)>(dlsym(xtest_, "XTestFakeButtonEvent"));
  }
  if (!fakeMotion_ || !fakeButton_) missing_ = "the X test extension's library (libXtst.so.6) is not installed";
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, root_, atom("_NET_SUPPORTING_WM_CHECK"), 0, 1, False, XA_WINDOW, &type, &format,
                         &count, &after, &data) != Success ||
      count == 0)
    missing_ = "no window manager runs on the screen";
  if (data) XFree(data);
  probe_ = XCreateSimpleWindow(display_, root_, 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(display_, probe_, PropertyChangeMask);
}

XDesktop::~XDesktop() {
  if (display_) {
    XDestroyWindow(display_, probe_);
    XCloseDisplay(display_);
  }
  if (xtest_) dlclose(xtest_);
}

XWindow XDesktop::atom(const char* name) { return XInternAtom(display_, name, False); }

void XDesktop::roundTrip() {
  const Atom extents = atom("_NET_FRAME_EXTENTS");
  XDeleteProperty(display_, probe_, extents);
  XSync(display_, True);  // the deletion's own notice is dropped
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = probe_;
  e.xclient.message_type = atom("_NET_REQUEST_FRAME_EXTENTS");
  e.xclient.format = 32;
  XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(display_);
  do XNextEvent(display_, &e);
  while (e.type != PropertyNotify || e.xproperty.atom != extents || e.xproperty.state != PropertyNewValue);
}

void XDesktop::sync(xcb_connection_t* client) {
  std::free(xcb_get_input_focus_reply(client, xcb_get_input_focus(client), nullptr));
}

XWindow XDesktop::transientFor(XWindow w) {
  Window owner = 0;
  return XGetTransientForHint(display_, w, &owner) ? owner : 0;
}

XWindow XDesktop::focus() {
  Window w = 0;
  int revert = 0;
  XGetInputFocus(display_, &w, &revert);
  return w;
}

int XDesktop::level(XWindow w) {
  // Up to the child of the root that holds it: the frame, or the window itself.
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  while (XQueryTree(display_, w, &root, &parent, &children, &count)) {
    if (children) XFree(children);
    if (parent == root_ || parent == 0) break;
    w = parent;
  }
  // The root's children come bottom first.
  int at = -1;
  if (XQueryTree(display_, root_, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i)
      if (children[i] == w) at = static_cast<int>(i);
    if (children) XFree(children);
  }
  return at;
}

void XDesktop::click(int x, int y) {
  fakeMotion_(display_, -1, x, y, CurrentTime);
  fakeButton_(display_, Button1, True, CurrentTime);
  fakeButton_(display_, Button1, False, CurrentTime);
  XSync(display_, False);
}

}  // namespace desktop_test
