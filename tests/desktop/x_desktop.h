// The X screen as the window manager keeps it, read on a connection of the test's own, and
// the user's mouse on it: real button presses through the X server's test extension, which
// the window manager sees as it sees a user's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;
struct xcb_connection_t;

namespace desktop_test {

using XWindow = unsigned long;

class XDesktop {
 public:
  XDesktop();  // on $DISPLAY
  ~XDesktop();
  XDesktop(const XDesktop&) = delete;
  XDesktop& operator=(const XDesktop&) = delete;

  // Empty when the screen, its window manager and the test extension are all there; else why not.
  const std::string& missing() const { return missing_; }

  // Returns once the window manager has dealt with everything the screen told it before:
  // it answers a request for frame extents only after the events queued ahead of it.
  void roundTrip();
  // Returns once the server has taken every request sent on `client` (the program's own
  // connection) and sent back the events before its answer.
  static void sync(xcb_connection_t* client);

  // The window this one is transient for (WM_TRANSIENT_FOR); 0 for none.
  XWindow transientFor(XWindow w);
  // The window that holds the keyboard focus.
  XWindow focus();
  // Where a window stands among the screen's top-level windows (its frame, where the
  // window manager gave it one), bottom 0; -1 when it is not on the screen.
  int level(XWindow w);
  // A left click at a place on the screen, as the user's mouse makes it.
  void click(int x, int y);

 private:
  XWindow atom(const char* name);

  _XDisplay* display_ = nullptr;
  XWindow root_ = 0;
  XWindow probe_ = 0;  // asks the window manager for frame extents
  std::string missing_;
  int (*fakeMotion_)(_XDisplay*, int, int, int, unsigned long) = nullptr;
  int (*fakeButton_)(_XDisplay*, unsigned, int, unsigned long) = nullptr;
  void* xtest_ = nullptr;
};

}  // namespace desktop_test
