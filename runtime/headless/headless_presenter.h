// The scripted presenter: keeps what a screen would show, writes a transcript of it, and
// lets a driver (the scenario runner, a test) find controls and answer dialogs.
// Calls from program threads and from the driver may overlap; a mutex guards the state.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "runtime/window/presenter.h"

namespace rt {

// The definitions of a window's controls. Windows opened from one definition share one
// copy, made when the first of them opened; a control made or destroyed at run time gives
// its window a copy of its own.
class ControlDefs {
 public:
  using Map = std::map<int, ControlDef>;
  ControlDefs() = default;
  explicit ControlDefs(std::shared_ptr<Map> shared) : map_(std::move(shared)) {}
  const ControlDef& at(int n) const { return map().at(n); }
  size_t count(int n) const { return map().count(n); }
  size_t size() const { return map().size(); }
  Map::const_iterator begin() const { return map().begin(); }
  Map::const_iterator end() const { return map().end(); }
  Map& edit();  // the window's own copy

 private:
  const Map& map() const;
  std::shared_ptr<Map> map_;  // written only where no other window holds it
};

class HeadlessPresenter : public Presenter {
 public:
  struct ShownWindow {
    WindowId id = 0;
    ThreadNo thread = 0;
    WindowId below = 0;
    std::shared_ptr<const WindowDef> def;
    WindowProps props;
    std::map<int, ControlProps> controls;
    ControlDefs defs;  // the definition of every control, made at run time too
    std::map<int, ListContents> lists;
    int focus = 0;
    long order = 0;  // opening order
  };
  struct Pending {
    enum class Kind { Message, File, Popup, Printer } kind = Kind::Message;
    MessageRequest message;
    FileDialogRequest file;
    PopupRequest popup;
    PrintDialogRequest printer;
    RequestId id() const;
    ThreadNo thread() const;
    std::string describe() const;
  };

  explicit HeadlessPresenter(std::ostream& transcript);

  // ---- Presenter ----
  void openWindow(const WindowOpening& w) override;
  void closeWindow(WindowId id) override;
  void setWindow(WindowId id, const WindowProps& props) override;
  void setControl(WindowId id, const ControlProps& props) override;
  void createControl(WindowId id, const ControlDef& def, const ControlProps& props) override;
  void destroyControl(WindowId id, int number) override;
  void setList(WindowId id, int control, const ListContents& contents) override;
  void focus(WindowId id, int control) override;
  void showMessage(const MessageRequest& m) override;
  void showFileDialog(const FileDialogRequest& f) override;
  void showPopup(const PopupRequest& p) override;
  void showPrintDialog(const PrintDialogRequest& p) override;
  void withdraw(RequestId id) override;
  void setBusy(bool busy) override;
  void beep() override;
  void setDefaultIcon(const std::string& icon) override;
  void setClipboard(const std::string& text) override;
  void platformRequest(const std::string& what) override;
  void programEnded(int exitCode) override;

  // ---- For the driver ----
  // A line of the driver's own in the transcript.
  void note(const std::string& line);
  // Writes out what the transcript holds so far, for a test that reads it as it goes.
  void flush();
  std::vector<ShownWindow> windows() const;  // opening order
  std::optional<ShownWindow> window(WindowId id) const;
  // The window opened last that is still open (0 none) and a window's definition: what a
  // driver needs to address a control without copying the window's state.
  WindowId latest() const;
  std::shared_ptr<const WindowDef> definition(WindowId id) const;
  // The sequence number of a control's state as the program last set it (0 none): what
  // an edit the driver sends is based on.
  uint64_t controlSeq(WindowId id, int control) const;
  std::optional<ShownWindow> windowTitled(const std::string& title) const;
  // The window the user is working in: the latest opened that is not blocked, unless
  // the user chose another with activate().
  WindowId active() const;
  void activate(WindowId id);
  // The window that became active since the last call and has not had GainFocus yet.
  std::optional<WindowId> takeActivation();
  std::vector<Pending> pending() const;  // oldest first
  // Removes a request the driver answered.
  void answered(RequestId id, const std::string& how);
  int beeps() const;
  bool busy() const;
  std::string clipboard() const;
  std::string defaultIcon() const;
  std::vector<std::string> platformRequests() const;
  // Every text shown since the last call of forgetShown(): control texts, cells, titles,
  // status zones and message boxes, together with those still on screen. A text shown
  // just before its window closed is among them. Each text once; the driver forgets them
  // at each action, so that what is kept stays what one action showed.
  std::vector<std::string> shownTexts() const;
  void forgetShown();
  std::optional<int> exitCode() const;
  // The focus a control has in the presenter (follows Focus input the driver sends).
  void setFocus(WindowId id, int control);
  // What the user typed stands in the control until the program sets it again.
  void typed(WindowId id, int control, const std::string& text);

 private:
  void line(const std::string& text);  // with the mutex held
  void sawWindow(const ShownWindow& w);  // with the mutex held: its texts go into shown_
  bool writing() const { return out_.rdbuf() != nullptr; }  // whether transcript lines go anywhere
  void reactivate();                   // with the mutex held
  void keepLeft(const WindowProps& window, ControlProps& c);  // with the mutex held: c's text left the screen
  void foldLeft();                                           // with the mutex held: those texts into shown_
  void keepReplaced(ListRows rows);  // with the mutex held: rows a list no longer shows
  void foldReplaced();               // with the mutex held: them into shown_
  void dropReplaced();               // with the mutex held: them let go
  std::string name(const ShownWindow& w) const;
  ControlDefs defsFor(const WindowOpening& w);  // with the mutex held
  void foldClosed();                            // with the mutex held: closed_ into shown_

  mutable std::mutex m_;
  std::ostream& out_;
  std::map<WindowId, ShownWindow> windows_;
  long nextOrder_ = 1;
  WindowId active_ = 0;
  WindowId focused_ = 0;  // the active window that last had GainFocus
  std::vector<Pending> pending_;
  int beeps_ = 0;
  int busy_ = 0;
  std::string clipboard_, defaultIcon_;
  std::vector<std::string> platform_;
  std::unordered_set<std::string> shown_;  // since forgetShown(), besides what is on screen
  // Texts controls showed since forgetShown() and replaced, not yet in shown_: the first
  // leftCount_ of left_ (the rest is storage for the next).
  std::vector<std::string> left_;
  size_t leftCount_ = 0;
  static constexpr size_t kLeftKept = 2000;
  // Rows that lists showed since forgetShown() and replaced, not yet in shown_.
  std::vector<ListRows> replaced_;
  size_t replacedRows_ = 0;
  static constexpr size_t kReplacedRowsKept = 2000;
  std::optional<int> exit_;
  // Windows closed since forgetShown(): their texts are gathered only when asked for.
  std::vector<ShownWindow> closed_;
  static constexpr size_t kClosedKept = 16;
  // The control definitions of each window definition, shared by its windows.
  struct SharedDefs {
    std::weak_ptr<const WindowDef> def;
    std::shared_ptr<ControlDefs::Map> map;
  };
  std::map<const WindowDef*, SharedDefs> sharedDefs_;
};

// A text for the transcript: quoted, with control characters escaped.
std::string quoted(const std::string& text);
// The text as the control shows it: bytes meant for the symbol face become the characters
// they picture (UTF-8), as on screen; any other text as it stands.
std::string shownText(const WindowProps& window, const ControlProps& c);
// Caption without "&" markers ("&&" stays one "&") and without blanks at either end.
std::string plainCaption(const std::string& caption);
const char* buttonName(int code);
// "exclamation", "question", "information", "hand", "logo" or "none".
const char* messageIconName(MessageIcon icon);
std::optional<int> buttonFromName(const std::string& name);

}  // namespace rt
