// The window model: one open window of a procedure, its controls, bound variables and
// the accept loop. A Window belongs to the program thread that made it and is used only
// by that thread.
//
//   rt::Window w("vorna$VORNA036", "P1$WINDOW");
//   w.open();
//   while (w.accept()) {
//     switch (w.event().kind) { ... w.cycle(); ... }
//   }
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/decimal.h"
#include "runtime/value/record.h"
#include "runtime/window/definition.h"
#include "runtime/window/event.h"
#include "runtime/window/presenter.h"

namespace rt {

// How a control shows a variable and takes input back into it.
struct Binding {
  std::function<std::string()> display;          // variable -> control text
  std::function<bool(std::string_view)> update;  // control text -> variable; false: refused
  // The text the control last showed from its variable or last wrote into it. A control
  // whose text is still that one is not written back: an entry narrower than its field,
  // or a picture that rounds, would otherwise cut or change a value nobody touched.
  std::optional<std::string> shown;
  // The most characters the control takes: typing stops there, so that nothing typed is
  // cut unseen when the variable stores it. 0: no limit.
  size_t maxLength = 0;
  // The bytes the text is made from, where it depends on nothing else (a field's bytes
  // in its record). A control still showing the text made from the same bytes is not
  // formatted again: a window shows a dozen fields at every refresh, mostly unchanged.
  // Empty: formatted at every display.
  std::function<std::string_view()> source;
  std::optional<std::string> sourceShown;  // the bytes `shown` was made from
};
// Bindings for plain variables; the variable must outlive the window.
Binding bindText(std::string& variable);        // kept as typed, blank-padded if width > 0
Binding bindText(std::string& variable, size_t width);
// Whole numbers and decimals refuse text that is not a number; spins clamp to low..high.
Binding bindNumber(long& variable);
Binding bindDecimal(Decimal& variable, int places);
Binding bindSpin(long& variable, long low, long high);
// A check box over a text field: ticked when the text is neither blank nor "0"; ticking
// writes "X", clearing writes blanks.
Binding bindCheck(std::string& variable);
// The same over a text field of a record buffer.
Binding bindCheck(Record& record, const Field& field);
Binding bindFlag(bool& variable);
// A field of a record buffer through a picture; input that does not fit the field or
// its picture is refused.
Binding bindField(Record& record, const Field& field, std::string picture);
// A text or a number through a picture.
Binding bindPicture(std::string& variable, std::string picture);
Binding bindPicture(Decimal& variable, std::string picture);

// F1 pressed in a window that has a help id runs this handler, with that id, in the
// window's thread while the window waits for input; elsewhere F1 does nothing. One for
// the process, installed by the program before its windows open; empty: none.
void setHelpKeyHandler(std::function<void(const std::string& helpId)> handler);

class Window {
 public:
  explicit Window(std::shared_ptr<const WindowDef> def);
  Window(const std::string& procedure, const std::string& label);  // from the stored definitions
  ~Window();  // closes the window when it is still open
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const WindowDef& def() const { return *def_; }
  WindowId id() const { return id_; }

  // Shows the window over the thread's current window, which it blocks until it closes.
  // OpenWindow is the first event.
  void open();
  void close();
  bool isOpen() const { return open_; }
  // What a presenter is given to show the window as it stands (id, thread and the window
  // below it left 0): a presenter also builds a window ahead from its definition alone.
  WindowOpening opening() const;

  // ---- The accept loop ----
  // Runs the previous event's default action (unless cycled), then waits for the next
  // event. False when the loop is over: the window closed or the program is ending.
  bool accept();
  const Event& event() const { return event_; }
  EventKind kind() const { return event_.kind; }
  int control() const { return event_.control; }
  // The current event's default action is skipped (a cycled CloseWindow keeps it open).
  void cycle() { cycled_ = true; }
  void post(EventKind kind, int control = 0);
  // Every input control is accepted in order; the pass stops at the first control that
  // refuses its input (Rejected) and ends with Completed when all took theirs.
  void acceptAll();
  bool inAcceptAll() const { return passNext_ > 0; }
  // Stops an accept-all pass (a handler that found the input wrong); select() does too.
  void stopAcceptAll() { passNext_ = 0; }

  // ---- Timer, alert keys, focus ----
  void setTimer(int hundredths);  // 0 stops it
  int timer() const { return timer_; }
  void alert(int keyCode);
  void clearAlerts();
  bool isAlerted(int keyCode) const;
  // Gives a control the focus; it receives Selected.
  void select(int control);
  // Enter typed in a control numbered below `below` moves the focus on, as Tab does, to
  // the next control that takes input or the next button; elsewhere Enter stays Enter.
  // 0: Enter is Enter everywhere.
  void setEnterAsTab(int below) { enterAsTabBelow_ = below; }
  int focused() const { return focus_; }

  // ---- Bound variables ----
  void bind(int control, Binding binding);
  void display();             // every bound control from its variable
  void display(int control);
  // Control text into its variable, unless it is the text last shown or taken; false:
  // refused.
  bool update(int control);
  void update();

  // ---- Properties (control 0 is the window where it makes sense) ----
  int firstControl() const { return def_->count() > 0 ? 1 : 0; }
  int lastControl() const { return static_cast<int>(controls_.size()); }
  int byEquate(const std::string& equate) const { return def_->byEquate(equate); }
  bool exists(int control) const;
  ControlKind kindOf(int control) const;
  int typeOf(int control) const;  // numeric type code; 0 for no such control

  std::string text(int control) const;  // control 0: the title
  void setText(int control, const std::string& text);
  bool hidden(int control) const;
  void setHidden(int control, bool on);
  bool disabled(int control) const;
  void setDisabled(int control, bool on);
  bool readOnly(int control) const;
  void setReadOnly(int control, bool on);
  Rect position(int control) const;  // dialog units; control 0: the window
  void setPosition(int control, const Rect& at);
  FontDef font(int control) const;
  void setFont(int control, const FontDef& font);
  void setColour(int control, Colour colour);
  void setIcon(int control, const std::string& icon);
  void setCursor(int control, const std::string& cursor);
  void setTip(int control, const std::string& tip);
  void setDefault(int control);  // the default button
  // Check items of menus: ticked or not.
  bool checked(int control) const;
  void setChecked(int control, bool on);
  // Image controls: the size the picture is drawn at and its scroll offsets. The user's
  // scrolling comes back as ScrollDrag with the offsets in Event::x and Event::y.
  void setImageView(int control, const ImageView& view);
  // Image controls: the picture they show from its bytes; an empty one shows nothing
  // (or the file the control's text names).
  void setPicture(int control, PictureData picture);
  const PictureData& picture(int control) const { return props(control).picture; }
  const ControlProps& props(int control) const;
  const WindowProps& windowProps() const { return props_; }
  void setWallpaper(const std::string& picture, bool tiled);
  void setStatus(size_t zone, const std::string& text);  // zones from 1
  void setMaximized(bool on);
  // The smallest size (dialog units) the user may give a resizable window.
  void setMinimumSize(int width, int height);

  // ---- Lists ----
  void setRows(int control, std::vector<ListRow> rows);
  // The rows and the selected row (1-based, 0 none) in one change.
  void setRows(int control, std::vector<ListRow> rows, int selected);
  // The same, the rows taken in exchange for the storage of a page shown before that
  // nobody shows any longer (none: empty), which `rows` then holds: a list showing page
  // after page fills that storage again, and its rows are neither allocated nor copied on
  // their way in, nor on their way to the presenter.
  void swapRows(int control, std::vector<ListRow>& rows, int selected);
  // The list's icon table: icon number n of a cell shows icons[n - 1] ("~Check.ico").
  void setListIcons(int control, std::vector<std::string> icons);
  // How many rows the list shows at its present height.
  int listRows(int control) const;
  int thumb(int control) const;
  bool scrollBar(int control) const;
  const std::vector<ListRow>& rows(int control) const;
  const ListRows& page(int control) const;  // the same, shared: it stays as it is while held
  int selectedRow(int control) const;
  void setSelectedRow(int control, int row);
  void setThumb(int control, int percent);
  void setScrollBar(int control, bool shown);

  // ---- Controls made at run time ----
  int createControl(const ControlDef& def);  // its number
  void destroyControl(int control);

  // The presenter marks this window blocked while a later window of its thread is open.
  void setBlocked(bool on);

 private:
  ControlProps& slot(int control);
  const ControlProps& slot(int control) const;
  void send(int control);
  void sendWindow();
  void sendList(int control);
  std::shared_ptr<std::vector<ListRow>> freePage(int control);
  bool shown() const;  // open and the program not ending: changes go to the presenter
  bool runDefaultAction();
  bool takeInput(Event& e);  // turns raw input into model events; false: drop it
  bool passStep();           // next event of an accept-all pass; false: pass over
  bool isInputControl(int control) const;
  int nextStop(int control) const;  // the control Enter-as-Tab moves to; 0 none

  std::shared_ptr<const WindowDef> def_;
  WindowId id_ = 0;
  bool open_ = false;
  Event event_;
  bool cycled_ = false;
  bool pending_ = false;  // event_ holds an event whose default action has not run
  int passNext_ = 0;
  int timer_ = 0;
  int focus_ = 0;
  int enterAsTabBelow_ = 0;
  WindowProps props_;
  std::vector<ControlProps> controls_;
  std::vector<Binding> bindings_;
  std::vector<int> bound_;  // the controls bound for display, ascending: what display() visits
  std::vector<ListContents> lists_;
  // Each list's pages handed over by swapRows, kept so that their storage is filled again
  // once neither the list nor the presenter shows them.
  std::vector<std::vector<std::shared_ptr<std::vector<ListRow>>>> pages_;
  std::vector<bool> listMoved_;  // the user acted on the list since it was last sent
  std::vector<bool> destroyed_;
};

}  // namespace rt
