// The procedure frame every window, browse, form, report and process is built on: it takes
// the caller's request over, opens the procedure's files through the use counters, opens
// the window from its stored definition, runs the accept loop with the events every
// window handles alike, calls other procedures, and on every way out counts its files
// down, closes its window and leaves its response for the caller.
//
//   class Splash : public shell::Procedure { ... hooks ... };
//   void VORNA156() { Splash().run(); }
//
// Every window's help button (the control "?HelpButton") runs the help list, with no
// request, and the window is refreshed when it returns; the button stays disabled while the
// program has no help list. F1 in a window with a help id does the same (see helpKey()).
// The procedure never sees the button's events.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "runtime/window/procedure_state.h"
#include "runtime/window/window.h"
#include "shell/file_use.h"
#include "shell/resizer.h"

namespace shell {

using ProcedureFn = void (*)();

class Procedure {
 public:
  // `procedure` names the stored definition ("vorna$VORNA036"), `label` its structure.
  Procedure(std::string procedure, std::string label, std::vector<const rt::Layout*> files);
  virtual ~Procedure();
  Procedure(const Procedure&) = delete;
  Procedure& operator=(const Procedure&) = delete;

  // The whole activation: entry, open routine, accept loop, close routine. A window (or
  // a window or report of what its events start) whose stored definition cannot be used,
  // or lacks a control the procedure works with, is said in a message naming the file
  // and the cause; what needed it ends and the program goes on. False when this
  // procedure's own window could not be opened.
  bool run();

 protected:
  // ---- Hooks ----
  // Right after the window is built from its stored definition, before anything else:
  // the controls the procedure works with are found through required(), so that a
  // definition without one is said before a file opens or a record is touched.
  virtual void resolveControls() {}
  // Open routine, before the files are opened.
  virtual void openStarts() {}
  // Open routine, after the files are open and before the window opens (read records).
  // A procedure that has nothing to show calls closeRoutine() here: no window opens.
  virtual void beforeWindow() {}
  // Open routine, after the window opened (controls, bindings, timer, alert keys).
  virtual void windowOpened() {}
  // The first display of the window (browses fill their list); by default a refresh.
  virtual void firstDisplay() { refresh(); }
  // Before every refresh redisplays the controls (browses re-read their list).
  virtual void beforeRefresh() {}
  // Every event, after the frame's own handling of the common window events.
  virtual void takeEvent(const rt::Event& event) { (void)event; }
  // The control that gets the focus when the window first shows; 0 none.
  virtual int firstFocus();
  // Close routine, after the window closed and before the response is left.
  virtual void afterWindowClosed() {}

  // ---- For the procedure ----
  rt::Window& window() { return *window_; }
  // The control `equate` of this procedure's window, of one of `kinds` (empty: any);
  // 0 for an empty equate. Throws rt::DefinitionError, naming the file and the control,
  // when the window has no such control (shell/definition_checks.h).
  int required(const std::string& equate, std::initializer_list<rt::ControlKind> kinds = {}) const;
  bool windowOpen() const { return window_ && window_->isOpen(); }
  int32_t request() const { return request_; }
  void setRequest(int32_t request) { request_ = request; }
  int32_t response() const { return response_; }
  void setResponse(int32_t response) { response_ = response; }
  // Redisplays every control from its variable (not during an accept-all pass).
  void refresh();
  bool refreshForced() const { return forcedRefresh_; }
  // The next refresh re-reads what the window shows (a browse its list).
  void forceRefresh() { forcedRefresh_ = true; }
  // The working request back to what the procedure was called with (after a call that
  // was made with `restore` false).
  void restoreRequest() { request_ = savedRequest_; }
  // Calls another procedure: sets the request when one is given, calls, reads the
  // response, restores the working request and refreshes. `restore` false skips the last
  // two (a call that is fire-and-forget).
  int32_t call(ProcedureFn procedure, int32_t request = rt::RequestNone, bool restore = true);
  // Sets the response and posts CloseWindow: how Close and Cancel buttons end a window.
  void closeWith(int32_t response);
  // Counts the files down, closes the window, runs afterWindowClosed and leaves the
  // response. Runs once; a form that finished before opening its window calls it itself.
  void closeRoutine();
  const ProcedureFiles& files() const { return files_; }
  // Called before run(): the window's controls follow its size through the resizer (set
  // up when the window opens, applied on each resize before the procedure hears of it).
  // With `minimumAtOpen` the user cannot make the window smaller than it opened.
  void useResizer(bool minimumAtOpen = false);

 private:
  void openRoutine();
  void commonEvent(const rt::Event& event);

  std::string procedure_, label_;
  ProcedureFiles files_;
  std::optional<rt::Window> window_;
  std::optional<ResizerData> resizer_;
  bool minimumAtOpen_ = false;
  int helpButton_ = 0;
  int32_t request_ = 0, savedRequest_ = 0, response_ = 2;
  bool firstDone_ = false, forcedRefresh_ = false, closed_ = false, activated_ = false;
};

// The plain window pattern: the frame with its window under "P1$WINDOW" unless told
// otherwise; Close and Cancel buttons call closeWith(ResponseCancelled).
class PlainWindow : public Procedure {
 public:
  PlainWindow(std::string procedure, std::vector<const rt::Layout*> files, std::string label = "P1$WINDOW")
      : Procedure(std::move(procedure), std::move(label), std::move(files)) {}
};

// F1 in a window with a help id runs the help list, as the help buttons do; it does nothing
// while this thread has the help or information texts open, whose record buffers the list
// would overwrite. Installed with the first procedure that runs.
void helpKey(const std::string& helpId);

}  // namespace shell
