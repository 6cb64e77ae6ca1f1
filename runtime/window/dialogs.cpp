// Message boxes, the halt, file dialogs, pop-up menus and the small calls that go
// straight to the presenter.
#include <bit>

#include "runtime/window/popup.h"
#include "runtime/window/program.h"
#include "runtime/window/program_impl.h"

namespace rt {
namespace {

int lowestButton(int buttons) { return buttons & -buttons; }

// What a box answers when the program ends before the user did: the most cautious
// button it offers.
int cautiousButton(int buttons) {
  for (int b : {button::Cancel, button::No, button::Abort, button::Ok})
    if (buttons & b) return b;
  return lowestButton(buttons);
}

bool sending(const Program::Impl& p) {
  std::lock_guard lock(p.m);
  return !p.stopped;
}

}  // namespace

int message(const std::string& text, const std::string& caption, MessageIcon icon, int buttons, int defaultButton) {
  Program::Impl& p = currentImpl();
  buttons &= 0xFF;
  if (buttons == 0) buttons = button::Ok;  // a box without buttons could never be closed
  if (std::popcount(static_cast<unsigned>(defaultButton)) != 1 || !(defaultButton & buttons))
    defaultButton = lowestButton(buttons);
  MessageRequest r;
  r.id = p.newRequest(DialogAnswer{cautiousButton(buttons), std::nullopt});
  r.thread = currentThread();
  r.over = p.topWindow();
  r.text = text;
  r.caption = caption;
  r.icon = icon;
  r.buttons = buttons;
  r.defaultButton = defaultButton;
  if (sending(p)) p.presenter.showMessage(r);
  const DialogAnswer a = p.waitAnswer(r.id);
  // An answer that is not one of the box's buttons counts as the cautious one.
  if (std::popcount(static_cast<unsigned>(a.code)) != 1 || !(a.code & buttons)) return cautiousButton(buttons);
  return a.code;
}

void halt(int exitCode, const std::string& text) {
  Program::Impl& p = currentImpl();
  if (!text.empty()) message(text, "Halt", MessageIcon::Exclamation, button::Ok, button::Ok);
  p.beginEnding(exitCode, false);
  throw Halted{};
}

namespace {

// Shows a dialog that answers with a path or a name, modal over the thread's window; the
// chosen text, or nullopt when cancelled.
template <class Request>
std::optional<std::string> askForText(Request& r, void (Presenter::*show)(const Request&)) {
  Program::Impl& p = currentImpl();
  r.id = p.newRequest(DialogAnswer{});
  r.thread = currentThread();
  r.over = p.topWindow();
  if (sending(p)) (p.presenter.*show)(r);
  DialogAnswer a = p.waitAnswer(r.id);
  if (a.path && a.path->empty()) return std::nullopt;
  return a.path;
}

}  // namespace

std::optional<std::string> fileDialog(bool save, const std::string& title, const std::string& filter,
                                      const std::string& startName) {
  FileDialogRequest r;
  r.save = save;
  r.title = title;
  r.filter = filter;
  r.startName = startName;
  return askForText(r, &Presenter::showFileDialog);
}

void Presenter::prepareWindow(const std::shared_ptr<const WindowDef>&) {}

void Presenter::showPrintDialog(const PrintDialogRequest& r) {
  if (Program* p = Program::current()) p->answer(r.id, DialogAnswer{});
}

std::optional<std::string> printerDialog(const std::string& title, const std::string& printer) {
  PrintDialogRequest r;
  r.title = title;
  r.printer = printer;
  return askForText(r, &Presenter::showPrintDialog);
}

int popup(const std::string& text) {
  Program::Impl& p = currentImpl();
  PopupRequest r;
  r.items = parsePopup(text);
  int choices = 0;
  for (const auto& item : r.items)
    if (!item.separator) ++choices;
  if (choices == 0) return 0;  // an empty menu has nothing to choose
  r.id = p.newRequest(DialogAnswer{});
  r.thread = currentThread();
  r.over = p.topWindow();
  if (sending(p)) p.presenter.showPopup(r);
  const int code = p.waitAnswer(r.id).code;
  if (code < 1 || code > choices) return 0;
  // A disabled item cannot be chosen.
  int n = 0;
  for (const auto& item : r.items) {
    if (item.separator) continue;
    if (++n == code) return item.disabled ? 0 : code;
  }
  return 0;
}

void beep() {
  Program::Impl& p = currentImpl();
  if (sending(p)) p.presenter.beep();
}

BusyCursor::BusyCursor() {
  Program::Impl& p = currentImpl();
  if (p.busy++ == 0 && sending(p)) p.presenter.setBusy(true);
}

BusyCursor::~BusyCursor() {
  Program::Impl& p = currentImpl();
  if (--p.busy == 0 && sending(p)) p.presenter.setBusy(false);
}

void setDefaultIcon(const std::string& icon) {
  Program::Impl& p = currentImpl();
  if (sending(p)) p.presenter.setDefaultIcon(icon);
}

void prepareWindow(const std::string& procedure, const std::string& label) {
  std::shared_ptr<const WindowDef> def;
  try {
    def = findDefinition(procedure, label);
  } catch (const DefinitionError&) {
    return;  // said when the window opens, as without this
  }
  Program::Impl& p = currentImpl();
  if (sending(p)) p.presenter.prepareWindow(def);
}

void setClipboard(const std::string& text) {
  Program::Impl& p = currentImpl();
  if (sending(p)) p.presenter.setClipboard(text);
}

void platformRequest(const std::string& what) {
  Program::Impl& p = currentImpl();
  if (sending(p)) p.presenter.platformRequest(what);
}

}  // namespace rt
