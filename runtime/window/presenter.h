// The presenter: what shows windows to the user. The window model sends it changes;
// it sends user input back through Program::deliver and dialog answers through
// Program::answer. Calls come from program threads (one at a time: the caller holds the
// baton); a presenter that runs its own thread (a GUI) must copy what it needs and
// return without waiting for that thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/window/definition.h"

namespace rt {

using WindowId = int;    // unique within one program run, from 1
using RequestId = int;   // a dialog, message box or pop-up waiting for its answer
using ThreadNo = int;    // program thread number, 1 is the main thread

// How an image control draws its picture, in dialog units: at a size of its own (0: fitted
// to the control) and scrolled by an offset when that is larger than the control. An
// image control whose definition carries the flag "page" shows a report's page file.
struct ImageView {
  int width = 0, height = 0;  // drawn size
  int x = 0, y = 0;           // scroll offsets
  bool operator==(const ImageView&) const = default;
};

// A picture an image control shows from its bytes (a record's picture, a file the program
// read) rather than from a file its text names: the encoded picture and its own size in
// pixels, which the program takes as dialog units when it sizes the control to the
// picture. Shared, so that sending the control's state does not copy the picture.
struct PictureData {
  std::shared_ptr<const std::string> bytes;  // null or empty: no picture
  int width = 0, height = 0;
  bool empty() const { return !bytes || bytes->empty(); }
  bool operator==(const PictureData& o) const {
    return bytes == o.bytes && width == o.width && height == o.height;
  }
};

// The current state of a control; sent whole on every change.
struct ControlProps {
  int number = 0;
  ControlKind kind = ControlKind::Prompt;
  std::string text;  // caption, or the value shown; check boxes "1" ticked / "" clear;
                     // options the chosen radio's value; progress "0".."100"
  bool hidden = false, disabled = false, readOnly = false;
  Rect at;
  FontDef font;
  Colour colour = kDefaultColour;
  std::string icon, cursor, tip;
  bool isDefault = false;
  bool checked = false;  // check items of menus
  ImageView view;        // image controls
  PictureData picture;   // image controls: shown in place of the file the text names
  size_t maxLength = 0;  // entries and texts: the most characters typing adds up to; 0 none
  uint64_t seq = 0;  // raised by every program-side change of text; edits carry it back
  bool operator==(const ControlProps&) const = default;
};

struct WindowProps {
  std::string title;
  Rect at;
  FontDef font;
  std::string icon;  // empty: the program's default window icon
  std::string cursor;
  std::string wallpaper;
  bool tiled = false;
  bool blocked = false;    // a later window of the same thread is open over it (modal)
  bool maximized = false;
  // The smallest size the user may give the window (dialog units); 0 by 0: no limit of its own.
  Rect minimum;
  std::vector<std::string> status;  // texts of the status bar's zones
  std::vector<int> alertKeys;
  bool operator==(const WindowProps&) const = default;
};

struct WindowOpening {
  WindowId id = 0;
  ThreadNo thread = 0;
  WindowId below = 0;  // the window of the same thread it is modal over; 0 none
  std::shared_ptr<const WindowDef> def;
  WindowProps props;
  std::vector<ControlProps> controls;  // every control, definition order
};

struct ListRow {
  std::vector<std::string> cells;  // formatted through the column pictures
  std::vector<int> icons;          // icon number per column (0 none), may be short
  // Shown selected. Only lists flagged "marks" show marks: the program keeps a multiple
  // selection of its own there, and the highlighted row is only the current one.
  bool marked = false;
  bool operator==(const ListRow&) const = default;
};

// A list's page of rows, shared and never changed once made: the window, the presenter
// and what the screen draws hold the one page, so showing it copies no cell. Reads like a
// vector of rows.
class ListRows {
 public:
  ListRows() = default;
  ListRows(std::vector<ListRow> rows);  // NOLINT(google-explicit-constructor): rows are a page
  explicit ListRows(std::shared_ptr<const std::vector<ListRow>> page) : page_(std::move(page)) {}
  const std::vector<ListRow>& all() const;
  size_t size() const { return page_ ? page_->size() : 0; }
  bool empty() const { return size() == 0; }
  const ListRow& operator[](size_t i) const { return (*page_)[i]; }
  std::vector<ListRow>::const_iterator begin() const { return all().begin(); }
  std::vector<ListRow>::const_iterator end() const { return all().end(); }
  // The same page, or pages with the same rows.
  bool operator==(const ListRows& o) const { return page_ == o.page_ || all() == o.all(); }

 private:
  std::shared_ptr<const std::vector<ListRow>> page_;
};

struct ListContents {
  ListRows rows;
  int selected = 0;  // 1-based; 0 none
  int thumb = -1;    // vertical thumb 0-100 set by the program; -1 the presenter's own
  bool scrollBar = true;
  std::vector<std::string> icons;  // icon number n is icons[n - 1]; empty: the runtime's own
};

// Lists draw their rows, and their header, at a fixed height in dialog units, so that the
// program knows how many rows a list shows without asking the screen.
constexpr int kListRowHeight = 10;
inline int visibleListRows(const Rect& at, bool header, bool hscroll) {
  const int h = at.h - (header ? kListRowHeight : 0) - (hscroll ? kListRowHeight : 0);
  return h >= kListRowHeight ? h / kListRowHeight : 1;
}

// Message box buttons; a box offers the sum of its buttons and returns the one chosen.
namespace button {
constexpr int Ok = 1, Yes = 2, No = 4, Abort = 8, Retry = 16, Ignore = 32, Cancel = 64, Help = 128;
}
enum class MessageIcon { None, Exclamation, Question, Information, Hand, SystemLogo };

struct MessageRequest {
  RequestId id = 0;
  ThreadNo thread = 0;
  WindowId over = 0;  // the window it is modal over; 0 none
  std::string text, caption;
  MessageIcon icon = MessageIcon::None;
  int buttons = button::Ok;
  int defaultButton = 0;  // 0: the first button
};

struct FileDialogRequest {
  RequestId id = 0;
  ThreadNo thread = 0;
  WindowId over = 0;
  bool save = false;       // save dialogs ask before replacing a file
  std::string title;
  std::string filter;      // "Import Files|*.CSV|All Files|*.*"
  std::string startName;   // initial file name or folder
};

struct PopupItem {
  std::string text;  // as given, "&" markers kept
  bool separator = false, checked = false, checkable = false, disabled = false;
};

struct PopupRequest {
  RequestId id = 0;
  ThreadNo thread = 0;
  WindowId over = 0;
  std::vector<PopupItem> items;  // separators included
};

// The system's printer dialog; it answers with the chosen printer's name.
struct PrintDialogRequest {
  RequestId id = 0;
  ThreadNo thread = 0;
  WindowId over = 0;
  std::string title;
  std::string printer;  // the printer chosen now; empty: the system's default
};

// The answer to a request: the button code, the chosen item number (0 none), or a path.
struct DialogAnswer {
  int code = 0;
  std::optional<std::string> path;  // file dialogs, printer dialogs; nullopt: cancelled
};

class Presenter {
 public:
  virtual ~Presenter() = default;

  virtual void openWindow(const WindowOpening& w) = 0;
  virtual void closeWindow(WindowId id) = 0;
  virtual void setWindow(WindowId id, const WindowProps& props) = 0;
  virtual void setControl(WindowId id, const ControlProps& props) = 0;
  // Controls made and removed by the program while the window is open.
  virtual void createControl(WindowId id, const ControlDef& def, const ControlProps& props) = 0;
  virtual void destroyControl(WindowId id, int number) = 0;
  virtual void setList(WindowId id, int control, const ListContents& contents) = 0;
  // The program gave the focus to a control.
  virtual void focus(WindowId id, int control) = 0;

  // Each request is answered once through Program::answer with its id.
  virtual void showMessage(const MessageRequest& m) = 0;
  virtual void showFileDialog(const FileDialogRequest& f) = 0;
  virtual void showPopup(const PopupRequest& p) = 0;
  // A presenter without a printer dialog answers it as cancelled.
  virtual void showPrintDialog(const PrintDialogRequest& p);
  // A request that is no longer wanted (the program is ending); take its dialog away.
  virtual void withdraw(RequestId id) = 0;

  virtual void setBusy(bool busy) = 0;  // the wait cursor over every window
  virtual void beep() = 0;
  virtual void setDefaultIcon(const std::string& icon) = 0;
  virtual void setClipboard(const std::string& text) = 0;
  // A request made of the platform (opening an address, starting a program, playing a
  // sound); presenters that keep a transcript write it there.
  virtual void platformRequest(const std::string& what) = 0;
  // The program has ended with this exit code; a GUI leaves its loop.
  virtual void programEnded(int exitCode) = 0;
  // A window the program expects to open next: a presenter may make ahead what showing
  // it will need (pictures, icons, fonts). Nothing is shown; by default nothing is done.
  virtual void prepareWindow(const std::shared_ptr<const WindowDef>& def);
};

}  // namespace rt
