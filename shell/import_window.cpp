// "Assign fields for Import...": the window the two imports share. The file is picked
// and sampled before it opens; the user assigns the file's fields to the data file's
// fields, may look at further lines and change how a field is read, and starts the import.
#include <algorithm>

#include "runtime/value/text.h"
#include "runtime/window/program.h"
#include "shell/csv_file.h"
#include "shell/csv_lists.h"
#include "shell/import_export.h"
#include "shell/import_run.h"
#include "shell/import_tables.h"
#include "shell/procedure.h"

namespace shell {
namespace {

// Limits only what the list displays. The import request carries pictures and targets, not these
// sampled values, so the cut loses no data.
constexpr size_t kValueShown = 100;
// The picture each file field starts with; guessKinds() may replace it with the number picture,
// and the user may replace either.
constexpr const char* kTextPicture = "@S1000";
constexpr const char* kNumberPicture = "@N30.9";

struct FileField {
  std::string field;    // "Field_1", ...
  std::string display;  // the kind its picture gives
  std::string value;    // on the line last sampled
  std::string picture;
};

// The link is kept on the target's side by field name, so a target has at most one source while
// one file field may fill several targets.
struct TargetEntry {
  std::string field;
  std::string source;  // the file field assigned to it; empty: none
};

std::string kindOf(const std::string& picture) { return csvKindText(picture, "Alpha-num"); }

// A value as the list shows it: on one line, its first characters.
std::string shown(const std::string& value) { return csvOneLine(value).substr(0, kValueShown); }

// beforeWindow() samples the file, windowOpened() looks up the controls and fills the lists, and
// takeEvent() passes on what the user does. The members hold the whole state; showLists() draws it
// again after a change.
class ImportWindow : public PlainWindow {
 public:
  explicit ImportWindow(const ImportTable& table) : PlainWindow(table.procedure, {table.layout}), table_(table) {}

 private:
  void beforeWindow() override {
    // A size of 0 ends the routine before there is a window. Otherwise the size is kept for the
    // import request.
    size_ = OpenCsvFile("");
    if (size_ == 0) return closeRoutine();
    for (const char* name : table_.targets) targets_.push_back({name, ""});
    if (NextCsvLine() == 0) {
      tellLinesSkipped();
      return closeRoutine();
    }
    for (int n = 1; NextCsvField() != 0; ++n)
      fields_.push_back({"Field_" + std::to_string(n), kindOf(kTextPicture), shown(CsvLine), kTextPicture});
    guessKinds();
    lineNumber_ = 1;
    fieldsAt_ = fields_.empty() ? 0 : 1;
    targetsAt_ = targets_.empty() ? 0 : 1;
  }

  // A bare field on line 2 is taken for a number; line 1 may hold the names.
  void guessKinds() {
    // With no second line there is nothing to judge by, and every field stays text.
    if (NextCsvLine() == 0) return;
    for (FileField& f : fields_) {
      const int kind = NextCsvField();
      // A second line shorter than the first leaves the remaining fields as text.
      if (kind == 0) break;
      if (kind == 2) f.picture = kNumberPicture, f.display = kindOf(kNumberPicture);
    }
    RewindCsvFile(true);
    NextCsvLine();
  }

  void windowOpened() override {
    rt::Window& w = window();
    fieldsList_ = w.byEquate("?ImportFields");
    targetsList_ = w.byEquate("?Targets");
    nextButton_ = w.byEquate("?NextButton");
    // The number is for display: the setter accepts whatever is entered and drops it, so
    // lineNumber_ changes only through sampling.
    if (const int n = w.byEquate("?LineNumber"))
      w.bind(n, rt::Binding{[this] { return std::to_string(lineNumber_); }, [](std::string_view) { return true; }});
    w.bind(w.byEquate("?StripHeader"), rt::bindFlag(stripHeader_));
    showLists();
  }

  int firstFocus() override { return fieldsList_; }

  // ok() runs the import before it asks the window to close, so the input is closed only after the
  // import has returned.
  void afterWindowClosed() override { CloseCsvInput(); }

  void takeEvent(const rt::Event& e) override {
    // The test for 0 keeps an event without a control from matching a list whose id is 0.
    if (e.control != 0 && (e.control == fieldsList_ || e.control == targetsList_)) return listEvent(e);
    // Control numbers start at 1; the range is checked before the definition is asked for the
    // control.
    if (e.kind != rt::EventKind::Accepted || e.control < 1 || e.control > window().def().count()) return;
    const std::string& equate = window().def().control(e.control).equate;
    if (equate == "?NextButton") sampleNext();
    else if (equate == "?PictureButton") editPicture();
    else if (equate == "?AssignButton") assign(true);
    else if (equate == "?UnassignButton") assign(false);
    else if (equate == "?OkButton") ok();
    else if (equate == "?CancelButton") closeWith(rt::ResponseCancelled);
  }

  void listEvent(const rt::Event& e) {
    const bool fields = e.control == fieldsList_;
    int& at = fields ? fieldsAt_ : targetsAt_;
    const int size = static_cast<int>(fields ? fields_.size() : targets_.size());
    // Highlights count from 1, and 0 means none. The row is held within the list: row 7 of 5
    // entries becomes 5.
    if (e.kind == rt::EventKind::NewSelection && e.key != rt::key::MouseRight) at = std::clamp(e.row, 0, size);
    else if (auto to = movedHighlight(e, at, size, window().listRows(e.control))) at = *to;
    else return;
    // The other list follows to the assignment of the new highlight.
    if (fields && fieldsAt_ > 0) {
      // Takes the first match from the top: if Field_2 fills targets 4 and 9, highlighting Field_2
      // moves the other list to 4. Without a match that list stays where it is.
      auto t = std::find_if(targets_.begin(), targets_.end(),
                            [&](const TargetEntry& x) { return x.source == fields_[fieldsAt_ - 1].field; });
      if (t != targets_.end()) targetsAt_ = static_cast<int>(t - targets_.begin()) + 1;
    } else if (!fields && targetsAt_ > 0 && !targets_[targetsAt_ - 1].source.empty()) {
      auto f = std::find_if(fields_.begin(), fields_.end(),
                            [&](const FileField& x) { return x.field == targets_[targetsAt_ - 1].source; });
      if (f != fields_.end()) fieldsAt_ = static_cast<int>(f - fields_.begin()) + 1;
    }
    showLists();
  }

  void sampleNext() {
    // At the end of the file the last sample and its line number stay on show, and the button is
    // disabled.
    if (NextCsvLine() == 0) {
      window().setDisabled(nextButton_, true);
      return;
    }
    ++lineNumber_;
    for (FileField& f : fields_) {
      if (NextCsvField() == 0) break;  // a short line: the rest keep what they showed
      f.value = shown(CsvLine);
    }
    showLists();
    refresh();
    window().select(fieldsList_);
  }

  void editPicture() {
    if (FileField* f = highlightedField()) {
      const std::string picture = EnterPicture(f->picture);
      // A blank answer keeps the old picture. Only the picture and its kind change here; the
      // sampled value is left as it was.
      if (!rt::isBlank(picture)) {
        f->picture = std::string(rt::clip(picture));
        f->display = kindOf(f->picture);
        showLists();
      }
    }
    window().select(fieldsList_);
  }

  // Acts on the highlighted target. Assigning replaces an earlier source, and unassigning needs no
  // highlighted file field.
  void assign(bool on) {
    if (targetsAt_ < 1 || targetsAt_ > static_cast<int>(targets_.size())) return;
    if (on && !highlightedField()) return;
    targets_[targetsAt_ - 1].source = on ? highlightedField()->field : std::string();
    showLists();
    window().select(targetsList_);
  }

  void ok() {
    // Also true when there are no targets at all. The window stays open so the user can assign
    // something.
    if (std::all_of(targets_.begin(), targets_.end(), [](const TargetEntry& t) { return t.source.empty(); })) {
      rt::message("You must select one or more fields to import.", "No Fields Selected for Import!",
                  rt::MessageIcon::SystemLogo, rt::button::Ok);
      window().select(fieldsList_);
      return;
    }
    ImportRequest request;
    request.table = &table_;
    request.stripHeader = stripHeader_;
    request.fileSize = size_;
    // Every file field gets a column, even one without targets, so a column's position matches the
    // field's position on the line. With three fields and only Field_2 assigned, to two targets,
    // the columns hold 0, 2 and 0 targets.
    for (const FileField& f : fields_) {
      ImportColumn c{f.picture, {}};
      for (const TargetEntry& t : targets_)
        if (t.source == f.field) c.targets.push_back(t.field);
      request.columns.push_back(std::move(c));
    }
    runImport(request);
    closeWith(rt::ResponseCompleted);
  }

  // The pointer leads into fields_, which does not grow after beforeWindow(); null means no
  // highlight.
  FileField* highlightedField() {
    return fieldsAt_ >= 1 && fieldsAt_ <= static_cast<int>(fields_.size()) ? &fields_[fieldsAt_ - 1] : nullptr;
  }

  void showLists() {
    rt::Window& w = window();
    std::vector<rt::ListRow> rows;
    for (const FileField& f : fields_) rows.push_back(rt::ListRow{{f.field, f.display, f.value}, {}});
    w.setRows(fieldsList_, std::move(rows), fieldsAt_);
    w.setThumb(fieldsList_, thumbFor(fieldsAt_, static_cast<int>(fields_.size())));
    // The rows were moved away above, so clear() brings the vector back to a known empty state
    // before it is used again.
    rows.clear();
    for (const TargetEntry& t : targets_)
      rows.push_back(rt::ListRow{{t.field, t.source.empty() ? "" : "=", t.source}, {}});
    w.setRows(targetsList_, std::move(rows), targetsAt_);
    w.setThumb(targetsList_, thumbFor(targetsAt_, static_cast<int>(targets_.size())));
  }

  const ImportTable& table_;
  std::vector<FileField> fields_;
  std::vector<TargetEntry> targets_;
  int64_t size_ = 0;
  long lineNumber_ = 0;
  int fieldsAt_ = 0, targetsAt_ = 0;
  bool stripHeader_ = false;
  int fieldsList_ = 0, targetsList_ = 0, nextButton_ = 0;
};

}  // namespace

// A new window object for each call: assignments, pictures and the header choice do not carry over
// to the next import.
void VORNA042() { ImportWindow(mailImport()).run(); }
void VORNA043() { ImportWindow(checksImport()).run(); }

}  // namespace shell
