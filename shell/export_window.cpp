// "Choose Fields for Export...": the window the two exports share. The user marks fields
// in the list of all fields, adds them to the list of fields to export, orders them,
// changes their pictures, and starts the export.
#include "runtime/value/text.h"
#include "runtime/window/program.h"
#include "shell/csv_file.h"
#include "shell/csv_lists.h"
#include "shell/export_run.h"
#include "shell/export_tables.h"
#include "shell/file_use.h"
#include "shell/import_export.h"
#include "shell/procedure.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"

namespace shell {
namespace {

// Works on two lists: all_ is filled once from the table, and export_ starts empty and receives
// copies, whose order becomes the order of the columns in the file. Highlights count from 1, with
// 0 for none, while the entries behind them count from 0. Changes to export_ end in
// showExportList(), which also brings the kind text up to date.
class ExportWindow : public PlainWindow {
 public:
  // The tag file is listed beside the data file because beforeWindow() looks for tags, and
  // runExport() needs the data file open in this thread.
  explicit ExportWindow(const ExportTable& table)
      : PlainWindow(table.procedure, {&rec::TagFile_, table.layout}), table_(table) {}

 private:
  void beforeWindow() override {
    for (const ExportField& f : table_.fields) all_.entries.push_back({f.name, f.picture, false});
    all_.highlight = all_.entries.empty() ? 0 : 1;
    // Looked at once: tags made while the window is open do not change what it exports.
    // Only a tag whose record exists counts: the tag a deleted record left behind would
    // make the export of every record an empty one.
    taggedOnly_ = FirstTaggedRecord(table_.tagTable, dataFile(*table_.layout)) != 0;
  }

  void windowOpened() override {
    rt::Window& w = window();
    allList_ = w.byEquate("?AllFields");
    exportList_ = w.byEquate("?ExportFields");
    kindControl_ = w.byEquate("?KindText");
    w.bind(kindControl_, rt::bindText(kind_));
    w.bind(w.byEquate("?HeaderCheck"), rt::bindFlag(header_));
    for (int k : markingKeys()) w.alert(k);
    all_.show(w, allList_);
    showExportList();
  }

  int firstFocus() override { return allList_; }

  void beforeRefresh() override { kind_ = kindText(); }

  void takeEvent(const rt::Event& e) override {
    // The list numbers are 0 until windowOpened() sets them, so without the test for 0 an event of
    // no control could pass for one of a list.
    if (e.control != 0 && (e.control == allList_ || e.control == exportList_)) {
      MarkedList& list = e.control == allList_ ? all_ : export_;
      if (!list.apply(e, window().listRows(e.control))) return;
      if (e.control == allList_) all_.show(window(), allList_);
      else showExportList();
      return;
    }
    if (e.kind != rt::EventKind::Accepted || e.control < 1 || e.control > window().def().count()) return;
    const std::string& equate = window().def().control(e.control).equate;
    if (equate == "?AddButton") add();
    else if (equate == "?RemoveButton") remove();
    else if (equate == "?ShiftUpButton") shift(-1);
    else if (equate == "?ShiftDownButton") shift(+1);
    else if (equate == "?PictureButton") editPicture();
    else if (equate == "?OkButton") ok();
    else if (equate == "?CancelButton") closeWith(rt::ResponseCancelled);
  }

  // Copies the marked fields in the order of the full list. A new copy brings its mark along; a
  // field already in the export list is only marked, so it keeps its place and its edited picture.
  void add() {
    for (const ExportEntry& a : all_.entries) {
      if (!a.mark) continue;
      auto same = std::find_if(export_.entries.begin(), export_.entries.end(),
                               [&](const ExportEntry& x) { return rt::compareNoCase(x.field, a.field) == 0; });
      if (same != export_.entries.end()) same->mark = true;
      else export_.entries.push_back(a);
    }
    showExportList();
    focusAfterChange();
  }

  // Moves the highlight up by one for each removed entry at or above it. With A, B, C, D, the
  // highlight on 3 and B and D marked, only B counts, so the highlight becomes 2 and stays on C.
  // If the highlighted entry goes too, the highlight lands on the kept entry before it, or on 0
  // when there is none.
  void remove() {
    std::vector<ExportEntry> kept;
    int highlight = export_.highlight;
    for (size_t i = 0; i < export_.entries.size(); ++i) {
      if (!export_.entries[i].mark) kept.push_back(export_.entries[i]);
      else if (static_cast<int>(i) + 1 <= export_.highlight) --highlight;
    }
    export_.entries = std::move(kept);
    export_.highlight = highlight;
    export_.anchor = 0;  // it may have been removed, or moved
    showExportList();
    focusAfterChange();
  }

  // Swaps the highlighted entry with its neighbour and lets the highlight follow: from 3 with -1,
  // entries[2] and entries[1] change places and the highlight is 2. At either end of the list
  // nothing happens.
  void shift(int by) {
    const int from = export_.highlight, to = from + by;
    if (!export_.highlighted() || to < 1 || to > export_.size()) return;
    std::swap(export_.entries[from - 1], export_.entries[to - 1]);
    export_.highlight = to;
    showExportList();
  }

  void editPicture() {
    if (ExportEntry* e = export_.highlighted()) {
      const std::string picture = EnterPicture(e->picture);
      // A blank result means the user cancelled, so the old picture stays. The result comes back
      // padded to a fixed width, hence the clipping.
      if (!rt::isBlank(picture)) e->picture = std::string(rt::clip(picture));
      showExportList();
    } else if (export_.size() > 0) {
      export_.highlight = 1;
      showExportList();
    } else {
      window().select(allList_);
    }
  }

  void ok() {
    if (export_.entries.empty()) {
      rt::message("You must select one or more fields to export.", "No Fields Selected for Export!",
                  rt::MessageIcon::SystemLogo, rt::button::Ok);
      window().select(allList_);
      return;
    }
    ExportRequest request;
    request.table = &table_;
    request.columns = export_.entries;
    request.header = header_;
    request.taggedOnly = taggedOnly_;
    // The run finishes before the window closes, so the local request outlives the job that refers
    // to it. The window closes with the run's response even when no file was chosen.
    closeWith(runExport(request));
  }

  void focusAfterChange() { window().select(export_.entries.empty() ? allList_ : exportList_); }

  void showExportList() {
    export_.show(window(), exportList_);
    kind_ = kindText();
    window().display(kindControl_);
  }

  std::string kindText() {
    const ExportEntry* e = export_.highlighted();
    return e ? csvKindText(e->picture, "Alpha-numeric") : std::string();
  }

  const ExportTable& table_;
  MarkedList all_, export_;
  bool taggedOnly_ = false, header_ = false;
  std::string kind_;
  int allList_ = 0, exportList_ = 0, kindControl_ = 0;
};

}  // namespace

// The window object lives for this one call, so chosen fields and edited pictures start afresh at
// each opening.
void VORNA041() { ExportWindow(mailExport()).run(); }
void VORNA044() { ExportWindow(checksExport()).run(); }

}  // namespace shell
