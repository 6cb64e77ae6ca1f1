#include "shell/procedure.h"

#include <mutex>

#include "runtime/window/program.h"
#include "shell/definition_checks.h"
#include "shell/procedures.h"
#include "shell/records/help.h"
#include "shell/records/informat.h"

namespace shell {
namespace {

constexpr const char* kHelpList = "VORNA125";
constexpr const char* kHelpButton = "?HelpButton";

bool focusable(rt::ControlKind k) {
  using K = rt::ControlKind;
  switch (k) {
    case K::Entry: case K::Text: case K::Spin: case K::Check: case K::Option: case K::Radio:
    case K::Button: case K::List: case K::Combo: case K::DropList: case K::Sheet:
      return true;
    default:
      return false;
  }
}

}  // namespace

Procedure::Procedure(std::string procedure, std::string label, std::vector<const rt::Layout*> files)
    : procedure_(std::move(procedure)), label_(std::move(label)), files_(std::move(files)) {}

// Left another way than through the close routine (a halt unwinding the procedures): the
// members count the files down and close the window; no procedure is called any more.
Procedure::~Procedure() = default;

void helpKey(const std::string& helpId) {
  (void)helpId;  // the help list chooses nothing by it, as for the buttons
  if (useCount(rec::HELP) > 0 || useCount(rec::INFORMAT) > 0) return;
  if (const ProcedureFn help = findProcedure(kHelpList)) {
    rt::ProcedureRequest = rt::RequestNone;
    help();
  }
}

void Procedure::useResizer(bool minimumAtOpen) {
  resizer_.emplace();
  minimumAtOpen_ = minimumAtOpen;
}

bool Procedure::run() {
  static std::once_flag helpInstalled;
  std::call_once(helpInstalled, [] { rt::setHelpKeyHandler(helpKey); });
  // Entry: the window object from its stored definition, then the request taken over.
  // Record names need no binding of their own: filters find the fields of every record
  // layout by name.
  const bool built = definitionsUsable([&] {
    window_.emplace(procedure_, label_);
    resolveControls();
  });
  request_ = savedRequest_ = rt::ProcedureRequest;
  response_ = rt::ResponseCancelled;
  rt::ProcedureRequest = 0;
  rt::ProcedureResponse = 0;
  if (!built) {
    rt::ProcedureResponse = rt::ResponseCancelled;
    return false;
  }
  // Key codes travel with the events of their own window, so a right click that opened
  // this procedure leaves nothing behind to discard.
  if (!definitionsUsable([&] { openRoutine(); })) {
    closeRoutine();
    return false;
  }
  while (window_->accept()) {
    const rt::Event event = window_->event();
    if (helpButton_ && event.kind == rt::EventKind::Accepted && event.control == helpButton_) {
      if (const ProcedureFn help = findProcedure(kHelpList)) call(help, rt::RequestNone);
      continue;
    }
    // A report, process or small window that an event starts and that cannot be built
    // ends there; this window goes on.
    definitionsUsable([&] {
      commonEvent(event);
      takeEvent(event);
    });
  }
  closeRoutine();
  return true;
}

int Procedure::required(const std::string& equate, std::initializer_list<rt::ControlKind> kinds) const {
  return requiredControl(*window_, procedure_, equate, kinds);
}

void Procedure::openRoutine() {
  openStarts();
  files_.open();
  beforeWindow();
  if (closed_) return;  // finished before its window opened (a form's delete)
  window_->open();
  if ((helpButton_ = window_->byEquate(kHelpButton)))
    window_->setDisabled(helpButton_, findProcedure(kHelpList) == nullptr);
  if (resizer_) ResizerInit(*resizer_, *window_, kResizeByType);
  if (resizer_ && minimumAtOpen_) window_->setMinimumSize(window_->position(0).w, window_->position(0).h);
  windowOpened();
}

int Procedure::firstFocus() {
  rt::Window& w = *window_;
  for (int n = w.firstControl(); n >= 1 && n <= w.lastControl(); ++n) {
    if (!w.exists(n) || !focusable(w.kindOf(n)) || w.hidden(n) || w.disabled(n)) continue;
    const int parent = w.def().control(n).parent;
    if (parent && w.kindOf(parent) == rt::ControlKind::Toolbar) continue;  // tool bars take no focus
    return n;
  }
  return 0;
}

void Procedure::commonEvent(const rt::Event& event) {
  rt::Window& w = *window_;
  switch (event.kind) {
    case rt::EventKind::OpenWindow:
      if (!firstDone_) {
        firstDone_ = true;
        firstDisplay();
      }
      if (const int first = firstFocus()) w.select(first);
      break;
    case rt::EventKind::GainFocus:
      // The first activation, as the window shows, is no return to it: what the window
      // shows was read just now.
      forcedRefresh_ = activated_;
      activated_ = true;
      if (!firstDone_) {
        firstDone_ = true;
        firstDisplay();
      } else {
        refresh();
      }
      break;
    case rt::EventKind::Sized:
      if (resizer_) ResizerApply(*resizer_);
      forcedRefresh_ = true;
      refresh();
      break;
    case rt::EventKind::Rejected:
      rt::beep();
      w.display(event.control);
      w.select(event.control);
      break;
    default:
      break;
  }
}

void Procedure::refresh() {
  if (!window_ || window_->inAcceptAll()) return;
  beforeRefresh();
  window_->display();
  forcedRefresh_ = false;
}

int32_t Procedure::call(ProcedureFn procedure, int32_t request, bool restore) {
  if (request != rt::RequestNone) rt::ProcedureRequest = request;
  procedure();
  const int32_t answer = rt::ProcedureResponse;
  if (restore) {
    request_ = savedRequest_;
    forcedRefresh_ = true;
    refresh();
  }
  return answer;
}

void Procedure::closeWith(int32_t response) {
  response_ = response;
  if (windowOpen()) window_->post(rt::EventKind::CloseWindow);
}

void Procedure::closeRoutine() {
  if (closed_) return;
  closed_ = true;
  files_.close();
  if (resizer_) ResizerFree(*resizer_);
  if (window_) window_->close();
  afterWindowClosed();
  rt::ProcedureResponse = response_ != 0 ? response_ : rt::ResponseCancelled;
}

}  // namespace shell
