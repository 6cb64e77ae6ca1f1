/*
 * Keeps the state of a window on its program thread and sends changes to the presenter once the
 * window is shown; before that the setters change just the model, which open() then hands over.
 * Input runs the other way: accept() takes a raw event from the window's channel, takeInput()
 * checks it against the model and turns it into a program event or drops it, and its default
 * action waits for the next accept(). Control n lives at index n - 1 of several vectors that must
 * grow together. Bound variables meet control text in display() and update(), which remember the
 * text last exchanged.
 */
#include "runtime/window/window.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "runtime/window/program_impl.h"
#include "runtime/value/gcc_restrict.h"

namespace rt {
namespace {

// The thread's open windows, last opened last: the top one is the only one not blocked.
thread_local std::vector<Window*> tlsOpen;

// Set before the program's threads start and read by them only.
std::function<void(const std::string&)> gHelpKey;

ZR_GCC12_RESTRICT_QUIET_BEGIN
ControlProps propsFrom(const ControlDef& d, int number) {
  ControlProps p;
  p.number = number;
  p.kind = d.kind;
  // A check box carries its state as text, "1" ticked and empty not, so its input travels the same
  // Edit path as typed text.
  p.text = d.kind == ControlKind::Check ? (d.checked ? "1" : "") : d.text;
  // A sheet's text is the number of its chosen tab, so it starts on tab 1; takeInput() later
  // writes the user's choice there in the same form.
  if (d.kind == ControlKind::Sheet) p.text = "1";
  p.hidden = d.hidden;
  p.disabled = d.disabled;
  p.readOnly = d.readOnly;
  p.at = d.at;
  p.font = d.font;
  p.colour = d.colour;
  p.icon = d.icon;
  p.cursor = d.cursor;
  p.tip = d.tip;
  p.isDefault = d.isDefault;
  // Kept for menu items alone, since a check box already has its state in `text`.
  p.checked = d.kind == ControlKind::Item && d.checked;
  return p;
}
ZR_GCC12_RESTRICT_QUIET_END

constexpr std::pair<int, EventKind> kListKeys[] = {
    {key::Up, EventKind::ScrollUp},           {key::Down, EventKind::ScrollDown},
    {key::PgUp, EventKind::PageUp},           {key::PgDn, EventKind::PageDown},
    {key::Home, EventKind::ScrollTop},        {key::End, EventKind::ScrollBottom},
    {key::Ctrl | key::PgUp, EventKind::ScrollTop}, {key::Ctrl | key::PgDn, EventKind::ScrollBottom},
};

}  // namespace

void setHelpKeyHandler(std::function<void(const std::string& helpId)> handler) { gHelpKey = std::move(handler); }

Window::Window(std::shared_ptr<const WindowDef> def) : def_(std::move(def)) {
  // Comes first because the rest of the constructor reads through def_.
  if (!def_) throw std::invalid_argument("a window needs a definition");
  props_.title = def_->title;
  props_.at = def_->at;
  props_.font = def_->font;
  props_.icon = def_->icon;
  props_.cursor = def_->cursor;
  props_.wallpaper = def_->wallpaper;
  props_.tiled = def_->tiled;
  props_.maximized = def_->maximized;
  props_.status.resize(def_->statusZones.size());
  // Control numbers start at 1 and vector indexes at 0, so control 3 is controls_[2]. The vectors
  // resized below follow the same rule.
  for (int n = 1; n <= def_->count(); ++n) controls_.push_back(propsFrom(def_->control(n), n));
  bindings_.resize(controls_.size());
  lists_.resize(controls_.size());
  pages_.resize(controls_.size());
  listMoved_.resize(controls_.size());
  destroyed_.resize(controls_.size());
  timer_ = def_->timer;
}

Window::Window(const std::string& procedure, const std::string& label)
    : Window(findDefinition(procedure, label)) {}

// close() asks for the running program just when the window is still open, so a model that was
// never opened can be destroyed outside a program thread.
Window::~Window() { close(); }

// Reads `ending` without taking the program's lock. When this is false the setters still change
// the model and merely skip the presenter.
bool Window::shown() const {
  if (!open_) return false;
  return !currentImpl().ending.load(std::memory_order_acquire);
}

// Registers the window first, then puts it on the thread's stack, blocks the window beneath and
// shows this one. Opening an open window does nothing.
void Window::open() {
  if (open_) return;
  Program::Impl& p = currentImpl();
  WindowId below = 0;
  id_ = p.registerWindow(&below);
  open_ = true;
  // Must be read before the push below, which makes this window the top one.
  Window* under = tlsOpen.empty() ? nullptr : tlsOpen.back();
  tlsOpen.push_back(this);
  // The window stays marked open and on the stack, so the next accept() finds its channel closed,
  // closes it and returns false.
  if (!p.channelOpen(id_)) return;  // the program is ending: nothing more opens
  if (under) under->setBlocked(true);
  // A snapshot of the model, so titles, texts and other properties set before open() reach the
  // presenter here. It holds no list rows; those follow separately below.
  WindowOpening w = opening();
  w.id = id_;
  w.thread = currentThread();
  w.below = below;
  p.presenter.openWindow(w);
  for (size_t i = 0; i < lists_.size(); ++i)
    if (!lists_[i].rows.empty()) p.presenter.setList(id_, static_cast<int>(i) + 1, lists_[i]);
  // A timer set before opening was just stored, as there was no channel to run it on yet.
  if (timer_ > 0) p.setTimer(id_, timer_);
}

WindowOpening Window::opening() const {
  WindowOpening w;
  w.def = def_;
  w.props = props_;
  // Destroyed controls are left out, so an entry's place in w.controls need not match its number;
  // the number travels in the entry itself.
  for (size_t i = 0; i < controls_.size(); ++i)
    if (!destroyed_[i]) w.controls.push_back(controls_[i]);
  return w;
}

// Can be called again, and from the destructor, because a closed window returns at once. Clearing
// passNext_ and pending_ drops an unfinished accept-all pass and a default action still to come.
void Window::close() {
  if (!open_) return;
  Program::Impl& p = currentImpl();
  open_ = false;
  passNext_ = 0;
  pending_ = false;
  // Must be known before the erase below. Closing a window that lies under another one must not
  // unblock anything, since the top window is still open.
  const bool wasTop = !tlsOpen.empty() && tlsOpen.back() == this;
  tlsOpen.erase(std::remove(tlsOpen.begin(), tlsOpen.end(), this), tlsOpen.end());
  if (p.unregisterWindow(id_)) {
    p.presenter.closeWindow(id_);
    if (wasTop && !tlsOpen.empty()) tlsOpen.back()->setBlocked(false);
  }
}

// ---------------------------------------------------------------- the accept loop

bool Window::runDefaultAction() {
  // False means that the action closed the window and the accept loop is over. Other kinds have no
  // default action here.
  switch (event_.kind) {
    case EventKind::CloseWindow:
    case EventKind::CloseDown:
      close();
      return false;
    default:
      return true;
  }
}

// The previous event's default action runs at the start of the next call, which gives the handler
// the time between to call cycle(). After a CloseWindow, for example, cycled_ is true,
// runDefaultAction() is skipped and the window waits for its next event.
bool Window::accept() {
  if (!open_) return false;
  if (pending_ && !cycled_ && !runDefaultAction()) return false;
  pending_ = false;
  cycled_ = false;
  Program::Impl& p = currentImpl();
  while (true) {
    // Checked again on each turn, because the program may have ended during the wait or while a
    // dropped event was handled.
    if (!p.channelOpen(id_)) {  // closed by the end of the program
      close();
      event_ = Event{};
      return false;
    }
    // Events of an accept-all pass are made here and go ahead of those waiting in the channel.
    if (passNext_ > 0 && passStep()) {
      pending_ = true;
      return true;
    }
    std::optional<Event> e = p.waitEvent(id_);
    // No event came back, so the loop goes round to look at the channel and the pass again.
    if (!e) continue;
    // Dropped input never reaches the caller, and event_ keeps its previous value until something
    // is accepted.
    if (!takeInput(*e)) continue;
    event_ = std::move(*e);
    pending_ = true;
    return true;
  }
}

// Edits `e` in place: raw kinds such as Edit, Focus and Key become the kinds a program handles,
// and the model is brought up to date first.
bool Window::takeInput(Event& e) {
  // Input for a control destroyed while the event was queued is dropped; the slot() calls below
  // would throw for it.
  if (e.control != 0 && !exists(e.control)) return false;
  // The user's input may have moved what the presenter shows of a list (its selection,
  // its thumb): the list's next change is sent whole even where the model's own state
  // stays the same.
  if (e.user && e.control != 0 && kindOf(e.control) == ControlKind::List) listMoved_[e.control - 1] = true;
  switch (e.kind) {
    case EventKind::Edit: {
      ControlProps& c = slot(e.control);
      // Each setText() raises the control's seq. If the program replaced the text and moved seq
      // from 4 to 5, an edit still marked 4 would overwrite the newer text.
      if (e.seq != c.seq) return false;  // based on a text the program has replaced since
      if (c.disabled || c.readOnly) return false;
      // Stored before update(), which reads the text from the control. A refused text therefore
      // stays in the control and the program gets Rejected.
      c.text = e.text;
      e.kind = update(e.control) ? EventKind::Accepted : EventKind::Rejected;
      return true;
    }
    case EventKind::Focus:
      // select() has already set focus_ and posted its own Selected, so a Focus event for that
      // same control must not produce a second one.
      if (e.control == focus_ || e.control == 0) return false;
      focus_ = e.control;
      e.kind = EventKind::Selected;
      return true;
    case EventKind::Key: {
      // Tested before the other key rules, so an alerted Enter or F1 reaches the program instead
      // of doing its usual work.
      if (isAlerted(e.key)) {
        e.kind = EventKind::AlertKey;
        return true;
      }
      // With enterAsTabBelow_ at 10, Enter in control 9 moves on and Enter in control 10 goes on
      // to the rules below. The key is used up even when there is no next stop.
      if (e.key == key::Enter && e.control > 0 && e.control < enterAsTabBelow_) {
        if (const int next = nextStop(e.control)) select(next);
        return false;
      }
      if (e.key == key::F1 && !def_->help.empty()) {
        // The handler may run a procedure, whose window is modal over this one.
        if (gHelpKey) gHelpKey(def_->help);
        return false;
      }
      if (e.key == key::MouseLeft && e.control == 0) {
        e.kind = EventKind::MouseUp;
        return true;
      }
      if (e.key == key::Enter) {
        // The lowest numbered default button that can be pressed wins. The key event is replaced
        // whole, so the program sees Accepted on the button and not on the control where Enter was
        // typed.
        for (int n = 1; n <= lastControl(); ++n) {
          const ControlProps& c = slot(n);
          if (!destroyed_[n - 1] && c.isDefault && !c.hidden && !c.disabled) {
            e = Event{EventKind::Accepted, n};
            return true;
          }
        }
        // Without a default button a list may answer Enter itself (open the record).
        if (e.control == 0 || kindOf(e.control) != ControlKind::List) return false;
      }
      if (e.control != 0 && kindOf(e.control) == ControlKind::List) {
        // The whole key code must match, modifiers included: PgUp alone pages up, while Ctrl with
        // PgUp goes to the top.
        for (auto [k, kind] : kListKeys)
          if (k == e.key) {
            e.kind = kind;
            return true;
          }
        // A list holds only the rows it shows, so the program answers for every key typed
        // into it (its locator, Insert, Delete, a double click). A right click is a new
        // selection that carries the mouse key, on which the program opens its pop-up menu.
        if (e.key == key::MouseRight) {
          e.kind = EventKind::NewSelection;
          e.row = lists_[e.control - 1].selected;
          return true;
        }
        e.kind = EventKind::AlertKey;
        return true;
      }
      // Other keys in controls that are not lists, and those on the window itself, are dropped.
      return false;
    }
    case EventKind::NewSelection:
      if (e.control == 0) return false;
      if (kindOf(e.control) == ControlKind::List) {
        // Posted by the program: the list's own selection, whatever it is.
        if (!e.user && e.row == 0) {
          e.row = lists_[e.control - 1].selected;
          return true;
        }
        const int rowCount = static_cast<int>(lists_[e.control - 1].rows.size());
        // The rows may have changed since the user clicked: row 12 of a list that now has 10 rows
        // is dropped.
        if (e.row < 1 || e.row > rowCount) return false;
        lists_[e.control - 1].selected = e.row;
      } else {
        // For other controls the choice is kept as text, so picking tab 3 stores "3". A selection
        // posted by the program leaves the text as it is.
        slot(e.control).text = e.user && e.row > 0 ? std::to_string(e.row) : slot(e.control).text;
        // The presenter keeps the tab shown in step with what the program will read.
        if (e.user && kindOf(e.control) == ControlKind::Sheet) send(e.control);
      }
      return true;
    case EventKind::Accepted:
      // The user cannot press what is hidden or disabled; the program may post to it.
      if (e.user && e.control != 0 && (slot(e.control).hidden || slot(e.control).disabled)) return false;
      return true;
    case EventKind::ScrollDrag:
      // An image the user scrolled: the model keeps its offsets for the next page shown.
      if (e.control != 0 && kindOf(e.control) == ControlKind::Image) {
        ImageView& v = slot(e.control).view;
        // Offsets below zero are stored as 0; the event itself keeps the values it came with.
        v.x = std::max(0, e.x);
        v.y = std::max(0, e.y);
      }
      return true;
    case EventKind::Sized:
      // The presenter already shows the new size; the model keeps it so position(0) reads it.
      if (e.control == 0 && e.x > 0 && e.y > 0) {
        props_.at.w = e.x;
        props_.at.h = e.y;
      }
      return true;
    case EventKind::Moved:
      // Where the user put the window: position(0) reads it, and a window opened later
      // can be placed there.
      if (e.control == 0) {
        props_.at.x = e.x;
        props_.at.y = e.y;
      }
      // Recorded in the model but not handed to the program, unlike Sized.
      return false;
    default:
      return true;
  }
}

// Decides which controls an accept-all pass and update() visit. Buttons and lists are not among
// them, nor is anything hidden, disabled or read-only.
bool Window::isInputControl(int n) const {
  if (!exists(n)) return false;
  const ControlProps& c = slot(n);
  if (c.hidden || c.disabled || c.readOnly) return false;
  switch (c.kind) {
    case ControlKind::Entry: case ControlKind::Text: case ControlKind::Spin: case ControlKind::Check:
    case ControlKind::Option: case ControlKind::Combo: case ControlKind::DropList:
      return true;
    default:
      return false;
  }
}

// Looks forward in number order and does not wrap round, so the last stop yields 0. Buttons count
// as stops here although isInputControl() refuses them.
int Window::nextStop(int control) const {
  for (int n = control + 1; n <= lastControl(); ++n) {
    if (isInputControl(n)) return n;
    if (exists(n) && kindOf(n) == ControlKind::Button && !slot(n).hidden && !slot(n).disabled) return n;
  }
  return 0;
}

// passNext_ is the next control number to try, 0 when no pass runs. With entries 1 and 3 and a
// button 2, successive calls give Accepted 1, Accepted 3 and then Completed.
bool Window::passStep() {
  while (passNext_ > 0 && passNext_ <= lastControl()) {
    // Moved on before the control is handled, so the next call starts after it.
    const int n = passNext_++;
    if (!isInputControl(n)) continue;
    if (!update(n)) {
      // A refusal ends the pass: the controls after it are not tried and no Completed follows.
      passNext_ = 0;
      event_ = Event{EventKind::Rejected, n};
      return true;
    }
    event_ = Event{EventKind::Accepted, n};
    return true;
  }
  if (passNext_ == 0) return false;
  passNext_ = 0;
  event_ = Event{EventKind::Completed};
  return true;
}

// Just marks the start; the events come out of the accept() calls that follow. Calling it during a
// pass starts again from control 1.
void Window::acceptAll() { passNext_ = 1; }

void Window::post(EventKind kind, int control) {
  if (!open_) return;
  Program::Impl& p = currentImpl();
  // The channels are shared with other threads, so their queues are touched with `m` held. A
  // posted event passes through takeInput() like the user's input and can be dropped there.
  std::lock_guard lock(p.m);
  p.post(id_, Event{kind, control});
}

// ---------------------------------------------------------------- timer, keys, focus

void Window::setTimer(int hundredths) {
  // Negative times become 0, which stops the timer. On a window not yet open the value waits for
  // open().
  timer_ = std::max(hundredths, 0);
  if (open_) currentImpl().setTimer(id_, timer_);
}

void Window::alert(int keyCode) {
  if (isAlerted(keyCode)) return;
  props_.alertKeys.push_back(keyCode);
  sendWindow();
}

void Window::clearAlerts() {
  props_.alertKeys.clear();
  sendWindow();
}

bool Window::isAlerted(int keyCode) const {
  return std::find(props_.alertKeys.begin(), props_.alertKeys.end(), keyCode) != props_.alertKeys.end();
}

void Window::select(int control) {
  if (!exists(control)) return;
  // Moving the focus ends an accept-all pass, so a handler that sends the user back to a wrong
  // field is not followed by further Accepted events.
  passNext_ = 0;
  focus_ = control;
  if (shown()) currentImpl().presenter.focus(id_, control);
  post(EventKind::Selected, control);
}

// ---------------------------------------------------------------- bound variables

void Window::bind(int control, Binding binding) {
  if (!exists(control)) throw std::out_of_range("no control " + std::to_string(control) + " to bind");
  // Read before the binding is moved away below.
  const size_t limit = binding.maxLength;
  // bound_ stays ascending and without duplicates: binding control 4 into {2, 5} gives {2, 4, 5}.
  // Binding it again without a display function takes it out.
  const auto at = std::lower_bound(bound_.begin(), bound_.end(), control);
  const bool listed = at != bound_.end() && *at == control;
  if (binding.display && !listed) bound_.insert(at, control);
  if (!binding.display && listed) bound_.erase(at);
  bindings_[control - 1] = std::move(binding);
  if (slot(control).maxLength != limit) {
    slot(control).maxLength = limit;
    send(control);
  }
}

void Window::display() {
  // Walks by index and reads the size on each turn, so a change to bound_ during the loop leaves
  // no stale iterator behind.
  for (size_t i = 0; i < bound_.size(); ++i) display(bound_[i]);
}

void Window::display(int control) {
  if (!exists(control) || !bindings_[control - 1].display) return;
  Binding& b = bindings_[control - 1];
  std::string_view source;
  if (b.source) {
    source = b.source();
    // Equal bytes are not enough to skip: the control must also still show the text made from
    // them. After typing or a setText() the two texts differ, and the variable is formatted again.
    if (b.sourceShown && *b.sourceShown == source && b.shown && *b.shown == slot(control).text) return;
  }
  std::string t = b.display();
  // setText() raises the control's seq and so discards edits under way; an unchanged text must not
  // do that.
  if (t != slot(control).text) setText(control, t);
  b.shown = std::move(t);
  if (!b.source) return;
  if (b.sourceShown) b.sourceShown->assign(source);  // into the storage it had
  else b.sourceShown.emplace(source);
}

bool Window::update(int control) {
  // Nothing to write into counts as accepted, so an unbound entry does not stop an accept-all
  // pass.
  if (!exists(control) || !bindings_[control - 1].update) return true;
  const std::string text = slot(control).text;
  const std::optional<std::string>& shown = bindings_[control - 1].shown;
  // If a variable holding 12.304 is shown as "12.30" and the text is still "12.30", writing it
  // back would lose the last digit.
  if (shown && *shown == text) return true;
  if (!bindings_[control - 1].update(text)) return false;
  // Recorded after the update function agreed. A refused text stays different from `shown`, so the
  // next update() tries it again.
  bindings_[control - 1].shown = text;
  // What was typed stands until the variable is shown again: formatted then, whatever
  // bytes it left.
  bindings_[control - 1].sourceShown.reset();
  return true;
}

void Window::update() {
  // Refusals are not reported here; acceptAll() is the way to learn which control refused.
  for (int n = 1; n <= lastControl(); ++n)
    if (isInputControl(n)) update(n);
}

// ---------------------------------------------------------------- properties

bool Window::exists(int control) const {
  // A destroyed control keeps its place and number for the window's life, so being within range is
  // not enough.
  return control >= 1 && control <= lastControl() && !destroyed_[control - 1];
}

ControlKind Window::kindOf(int control) const { return slot(control).kind; }

int Window::typeOf(int control) const { return exists(control) ? typeCode(slot(control).kind) : 0; }

ControlProps& Window::slot(int control) {
  // The common check for control numbers: list methods call slot() just for this throw before they
  // index lists_.
  if (!exists(control)) throw std::out_of_range("no control " + std::to_string(control));
  return controls_[control - 1];
}

const ControlProps& Window::slot(int control) const {
  if (!exists(control)) throw std::out_of_range("no control " + std::to_string(control));
  return controls_[control - 1];
}

const ControlProps& Window::props(int control) const { return slot(control); }

void Window::send(int control) {
  if (shown()) currentImpl().presenter.setControl(id_, slot(control));
}

void Window::sendWindow() {
  if (shown()) currentImpl().presenter.setWindow(id_, props_);
}

void Window::sendList(int control) {
  if (!shown()) return;
  currentImpl().presenter.setList(id_, control, lists_[control - 1]);
  // Cleared after a real send. While the window is not shown the mark stays, so the next change is
  // still sent.
  listMoved_[control - 1] = false;
}

std::string Window::text(int control) const { return control == 0 ? props_.title : slot(control).text; }

void Window::setText(int control, const std::string& text) {
  if (control == 0) {
    props_.title = text;
    sendWindow();
    return;
  }
  ControlProps& c = slot(control);
  c.text = text;
  // Raised even when the text is the same, which makes edits based on the earlier text stale in
  // takeInput().
  ++c.seq;
  send(control);
}

bool Window::hidden(int control) const { return slot(control).hidden; }
// For the window itself, disabled means blocked by a later window of the same thread.
bool Window::disabled(int control) const { return control == 0 ? props_.blocked : slot(control).disabled; }
bool Window::readOnly(int control) const { return slot(control).readOnly; }

// Unlike setText(), these setters send nothing when the value is already the one asked for.
#define ZR_SETTER(name, field)                 \
  void Window::name(int control, bool on) {    \
    ControlProps& c = slot(control);           \
    if (c.field == on) return;                 \
    c.field = on;                              \
    send(control);                             \
  }
ZR_SETTER(setHidden, hidden)
ZR_SETTER(setDisabled, disabled)
ZR_SETTER(setReadOnly, readOnly)
#undef ZR_SETTER

Rect Window::position(int control) const { return control == 0 ? props_.at : slot(control).at; }

void Window::setPosition(int control, const Rect& at) {
  if (control == 0) {
    props_.at = at;
    sendWindow();
    return;
  }
  slot(control).at = at;
  send(control);
}

FontDef Window::font(int control) const { return control == 0 ? props_.font : slot(control).font; }

void Window::setFont(int control, const FontDef& font) {
  if (control == 0) {
    props_.font = font;
    sendWindow();
    return;
  }
  slot(control).font = font;
  send(control);
}

void Window::setColour(int control, Colour colour) {
  slot(control).colour = colour;
  send(control);
}

void Window::setIcon(int control, const std::string& icon) {
  if (control == 0) {
    props_.icon = icon;
    sendWindow();
    return;
  }
  slot(control).icon = icon;
  send(control);
}

void Window::setCursor(int control, const std::string& cursor) {
  if (control == 0) {
    props_.cursor = cursor;
    sendWindow();
    return;
  }
  slot(control).cursor = cursor;
  send(control);
}

void Window::setTip(int control, const std::string& tip) {
  slot(control).tip = tip;
  send(control);
}

void Window::setDefault(int control) {
  // At most one control ends up as default, and 0 clears them all. Just the changed controls are
  // sent: moving the default from 2 to 5 sends those two.
  for (int n = 1; n <= lastControl(); ++n) {
    if (!exists(n)) continue;
    const bool on = n == control;
    if (controls_[n - 1].isDefault != on) {
      controls_[n - 1].isDefault = on;
      send(n);
    }
  }
}

bool Window::checked(int control) const { return slot(control).checked; }

void Window::setChecked(int control, bool on) {
  ControlProps& c = slot(control);
  if (c.checked == on) return;
  c.checked = on;
  send(control);
}

void Window::setImageView(int control, const ImageView& view) {
  ControlProps& c = slot(control);
  if (c.view == view) return;
  c.view = view;
  send(control);
}

void Window::setPicture(int control, PictureData picture) {
  ControlProps& c = slot(control);
  // Brings every empty picture to one form, so that the comparison below sees two empty ones as
  // equal.
  if (picture.empty()) picture = PictureData{};
  if (c.picture == picture) return;
  c.picture = std::move(picture);
  send(control);
}

void Window::setWallpaper(const std::string& picture, bool tiled) {
  props_.wallpaper = picture;
  props_.tiled = tiled;
  sendWindow();
}

void Window::setStatus(size_t zone, const std::string& text) {
  if (zone < 1) return;
  // Zones beyond those of the definition are added: setting zone 4 of a bar with 2 makes 4, with
  // zone 3 empty. Zone 0 is ignored.
  if (props_.status.size() < zone) props_.status.resize(zone);
  props_.status[zone - 1] = text;
  sendWindow();
}

void Window::setMaximized(bool on) {
  props_.maximized = on;
  sendWindow();
}

void Window::setMinimumSize(int width, int height) {
  props_.minimum = Rect{0, 0, width, height};
  sendWindow();
}

void Window::setBlocked(bool on) {
  if (props_.blocked == on) return;
  props_.blocked = on;
  sendWindow();
}

// ---------------------------------------------------------------- lists

ListRows::ListRows(std::vector<ListRow> rows)
    : page_(rows.empty() ? nullptr : std::make_shared<const std::vector<ListRow>>(std::move(rows))) {}

const std::vector<ListRow>& ListRows::all() const {
  // One shared empty vector, so the reference returned for a list without a page stays valid.
  static const std::vector<ListRow> none;
  return page_ ? *page_ : none;
}

void Window::setRows(int control, std::vector<ListRow> rows) {
  slot(control);
  ListContents& l = lists_[control - 1];
  l.rows = std::move(rows);
  // The selection keeps its row number where it can. Row 8 becomes 5 when 5 rows are left, and 0
  // when none are.
  if (l.selected > static_cast<int>(l.rows.size())) l.selected = static_cast<int>(l.rows.size());
  sendList(control);
}

void Window::setRows(int control, std::vector<ListRow> rows, int selected) {
  slot(control);
  ListContents& l = lists_[control - 1];
  l.rows = std::move(rows);
  l.selected = std::clamp(selected, 0, static_cast<int>(l.rows.size()));
  sendList(control);
}

// A page whose storage only this window holds now; a new one when each kept page is still
// shown (the presenter keeps the pages a list replaced until its driver's next action).
std::shared_ptr<std::vector<ListRow>> Window::freePage(int control) {
  constexpr size_t kPagesKept = 4;
  auto& kept = pages_[control - 1];
  // A count of 1 means that just pages_ holds the page. The one the list shows now is also held by
  // its ListContents, so it is not picked for refilling.
  for (auto& page : kept)
    if (page.use_count() == 1) {
      // Another thread's last reads of the page come before its release of it.
      std::atomic_thread_fence(std::memory_order_acquire);
      return page;
    }
  auto page = std::make_shared<std::vector<ListRow>>();
  if (kept.size() == kPagesKept) kept.erase(kept.begin());  // still shown; no longer kept here
  kept.push_back(page);
  return page;
}

void Window::swapRows(int control, std::vector<ListRow>& rows, int selected) {
  slot(control);
  ListContents& l = lists_[control - 1];
  std::shared_ptr<std::vector<ListRow>> page = freePage(control);
  // The caller's rows go into the page, and the caller gets the page's old storage with its old
  // rows still in it, to be overwritten or cleared.
  page->swap(rows);
  l.rows = ListRows(std::shared_ptr<const std::vector<ListRow>>(std::move(page)));
  l.selected = std::clamp(selected, 0, static_cast<int>(l.rows.size()));
  sendList(control);
}

void Window::setListIcons(int control, std::vector<std::string> icons) {
  slot(control);
  if (lists_[control - 1].icons == icons) return;
  lists_[control - 1].icons = std::move(icons);
  sendList(control);
}

int Window::listRows(int control) const {
  const ControlProps& c = slot(control);
  // Controls made at run time have numbers above the definition's count and no stored columns, so
  // they are measured without a header or horizontal scroll bar.
  const ControlDef* d = control <= def_->count() ? &def_->control(control) : nullptr;
  bool header = false;
  if (d)
    for (const ListColumn& col : d->columns) header = header || !col.header.empty();
  return visibleListRows(c.at, header, d && d->hscroll);
}

int Window::thumb(int control) const {
  slot(control);
  return lists_[control - 1].thumb;
}

bool Window::scrollBar(int control) const {
  slot(control);
  return lists_[control - 1].scrollBar;
}

const std::vector<ListRow>& Window::rows(int control) const { return page(control).all(); }

const ListRows& Window::page(int control) const {
  slot(control);
  return lists_[control - 1].rows;
}

int Window::selectedRow(int control) const {
  slot(control);
  return lists_[control - 1].selected;
}

// A list's state is sent whole, its rows included: what did not change is not sent again
// (a list sets its thumb and scroll bar after every move, mostly as they were).
void Window::setSelectedRow(int control, int row) {
  slot(control);
  ListContents& l = lists_[control - 1];
  const int selected = std::clamp(row, 0, static_cast<int>(l.rows.size()));
  // Compared after clamping, so asking for row 50 of 10 while row 10 is selected sends nothing,
  // unless the user has acted on the list since the last send.
  if (l.selected == selected && !listMoved_[control - 1]) return;
  l.selected = selected;
  sendList(control);
}

void Window::setThumb(int control, int percent) {
  slot(control);
  ListContents& l = lists_[control - 1];
  const int thumb = std::clamp(percent, 0, 100);
  if (l.thumb == thumb && !listMoved_[control - 1]) return;
  l.thumb = thumb;
  sendList(control);
}

void Window::setScrollBar(int control, bool shown) {
  slot(control);
  ListContents& l = lists_[control - 1];
  if (l.scrollBar == shown && !listMoved_[control - 1]) return;
  l.scrollBar = shown;
  sendList(control);
}

// ---------------------------------------------------------------- controls made at run time

int Window::createControl(const ControlDef& def) {
  // Destroyed controls still count, so a number is not given out twice.
  const int n = static_cast<int>(controls_.size()) + 1;
  controls_.push_back(propsFrom(def, n));
  // These vectors grow together with controls_; one left behind would be indexed past its end by
  // the new number.
  bindings_.emplace_back();
  lists_.emplace_back();
  pages_.emplace_back();
  listMoved_.push_back(false);
  destroyed_.push_back(false);
  if (shown()) currentImpl().presenter.createControl(id_, def, controls_.back());
  return n;
}

void Window::destroyControl(int control) {
  if (!exists(control)) return;
  // The entry is marked rather than erased, because erasing it would renumber the controls after
  // it. Events still queued for it are dropped by takeInput().
  destroyed_[control - 1] = true;
  // Lets go of whatever the binding's functions held, and taking the control out of bound_ ends
  // its visits by display().
  bindings_[control - 1] = Binding{};
  std::erase(bound_, control);
  if (focus_ == control) focus_ = 0;
  if (shown()) currentImpl().presenter.destroyControl(id_, control);
}

}  // namespace rt
