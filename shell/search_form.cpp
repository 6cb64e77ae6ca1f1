// The search form's window: criteria, match marks, the search actions, the matches shown
// one by one and what "&Edit This" does with one.
#include "shell/search_form.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/window/program.h"
#include "shell/file_use.h"
#include "shell/form.h"
#include "shell/form_bindings.h"
#include "shell/procedures.h"
#include "shell/records/tagfile.h"

namespace shell {
namespace {

// Keeps the order of the setup's list and appends the searched file, and the tag file when a tag
// table is set, only if they are not listed yet. Both forms call it while building their base, so
// a setup without a file throws from the constructor.
std::vector<const rt::Layout*> filesOf(const SearchFormSetup& s) {
  if (!s.file) throw std::logic_error(s.procedure + ": a search form needs the file it searches");
  std::vector<const rt::Layout*> files = s.files;
  const auto listed = [&](const rt::Layout* l) { return std::find(files.begin(), files.end(), l) != files.end(); };
  if (!listed(s.file)) files.push_back(s.file);
  if (s.tagTable != 0 && !listed(&rec::TagFile_)) files.push_back(&rec::TagFile_);
  return files;
}

}  // namespace

// The base is initialised before setup_, so the names and the file list are read from the
// parameter before it is moved away.
SearchForm::SearchForm(SearchFormSetup setup)
    : Procedure(setup.procedure, setup.label, filesOf(setup)), setup_(std::move(setup)) {}

SearchForm::~SearchForm() = default;

void SearchForm::resolveControls() {
  const auto button = [&](const std::string& equate) { return required(equate, {rt::ControlKind::Button}); };
  searchType_ = button(setup_.buttons.searchType);
  begin_ = button(setup_.buttons.begin);
  ok_ = button(setup_.buttons.ok);
  cancel_ = button(setup_.buttons.cancel);
  // Only this button is compulsory here. The others may be 0, and the code that hides or shows
  // them tests for that first.
  if (!begin_) throw std::logic_error(setup_.procedure + ": a search form needs its button to begin the search");
  criteria_.clear();
  for (const SearchCriterion& c : setup_.criteria) criteria_.push_back(required(c.equate));
  hidden_.clear();
  for (const std::string& equate : setup_.hidden) hidden_.push_back(required(equate));
}

void SearchForm::windowOpened() {
  rt::Window& w = window();
  bindRecordControls(w, files().files());
  rt::DataFile& file = dataFile(*setup_.file);
  std::vector<QbeField> fields;
  // criteria_ was filled in the order of setup_.criteria, so the same index gives a criterion and
  // its control.
  for (size_t i = 0; i < setup_.criteria.size(); ++i) {
    const SearchCriterion& c = setup_.criteria[i];
    QbeField f;
    f.field = c.field;
    f.memo = c.memo;
    f.control = criteria_[i];
    f.kind = c.kind;
    f.defaultType = c.defaultType;
    fields.push_back(f);
  }
  std::function<std::string()> tagValue = setup_.tagText;
  // A tag field takes precedence over tagText. The field is read when the function is called, so
  // the value follows the record then in the buffer.
  if (setup_.tagValue) tagValue = [&file, f = setup_.tagValue] { return file.rec.getText(*f); };
  search_ = std::make_unique<QbeSearch>(file, setup_.tagTable, std::move(fields), setup_.keys, std::move(tagValue));
  if (setup_.ownProgressWindow) search_->setProgressProcedure(setup_.procedure);
  search_->moveDatesToStart(setup_.moveDatesToStart);
  search_->createIndicators(w);
  blankAll();
  w.setText(0, setup_.title);
  w.setDefault(begin_);
  if (ok_) w.setHidden(ok_, true);
  if (searchType_ && !setup_.searchTypeShown) w.setHidden(searchType_, true);
  for (const int n : hidden_) w.setHidden(n, true);
  // Makes a right click arrive as an AlertKey event, which takeEvent turns into a choice of match
  // type.
  w.alert(rt::key::MouseRight);
}

// Every criterion starts empty: the record the controls show is cleared, memos too.
void SearchForm::blankAll() {
  dataFile(*setup_.file).rec.clear();
  window().display();
}

int SearchForm::firstFocus() {
  return setup_.criteria.empty() ? Procedure::firstFocus() : window().byEquate(setup_.criteria.front().equate);
}

// ---------------------------------------------------------------- events

void SearchForm::takeEvent(const rt::Event& e) {
  using K = rt::EventKind;
  // The same button acts by mode_: begin starts a search in Criteria and finds the next match in
  // Showing, and in Updating it does nothing. A new mode has to be considered in every branch
  // here.
  switch (e.kind) {
    case K::Selected:
      return focusMoved(e.control);
    case K::AlertKey:
      if (e.key == rt::key::MouseRight && mode_ == Mode::Criteria && search_->fieldAt(e.control)) searchType();
      return;
    case K::CloseWindow:
    case K::CloseDown:
      return closing(e);
    case K::Completed:
      if (mode_ == Mode::Updating && setup_.edit.save)
        if (const int32_t answer = setup_.edit.save()) closeWith(answer);
      return;
    case K::Accepted:
      break;
    default:
      return;
  }
  const int c = e.control;
  if (QbeField* f = search_->fieldAt(c); f && mode_ == Mode::Criteria) return criterionAccepted(*f);
  // 0 also stands for a button the window lacks, so it must not reach the comparisons below.
  if (c == 0) return;
  if (c == searchType_) {
    if (mode_ == Mode::Showing) editThis();
    else if (mode_ == Mode::Criteria) searchType();
  } else if (c == begin_) {
    if (mode_ == Mode::Showing) findNext();
    else if (mode_ == Mode::Criteria) beginSearch();
  } else if (c == ok_ && mode_ == Mode::Updating) {
    // OK does not save by itself: the save routine runs in the Completed case above.
    window().acceptAll();
  } else if (c == cancel_) {
    if (mode_ == Mode::Showing) backToCriteria();
    else closeWith(rt::ResponseCancelled);
  }
}

void SearchForm::closing(const rt::Event& e) {
  // Closing the window while a match shows goes back to the criteria, as Cancel does.
  if (e.kind == rt::EventKind::CloseWindow && mode_ == Mode::Showing) {
    // Holds back the close so that the window stays for the criteria. CloseDown is not held back,
    // even while a match shows.
    window().cycle();
    backToCriteria();
  }
}

void SearchForm::focusMoved(int control) {
  if (mode_ == Mode::Criteria) search_->focusMoved(control, searchType_);
  if (setup_.statusMessage.empty()) return;
  const rt::Window& w = window();
  const bool without = std::any_of(setup_.withoutStatus.begin(), setup_.withoutStatus.end(),
                                   [&](const std::string& equate) { return w.byEquate(equate) == control; });
  window().setStatus(1, without ? std::string() : setup_.statusMessage);
}

void SearchForm::criterionAccepted(QbeField& f) { search_->accepted(window(), f); }

// "&Search Type", or a right click on a criterion: the match type of the criterion that
// last had the focus.
void SearchForm::searchType() {
  if (search_->chooseMatchType(window())) return;
  if (!setup_.searchTypeShown)
    rt::message("You must select a data field first!", "", rt::MessageIcon::Information);
}

// ---------------------------------------------------------------- searching

void SearchForm::beginSearch() {
  // Marking 12 matches ends the form with -12; a count of 0 or less brings the criteria back
  // instead. An action that is none of the three leaves the window as it is.
  const int action = search_->begin();
  if (action == kQbeSelect || action == kQbeUnselect) {
    const int32_t n = search_->markMatches();
    if (n > 0) return closeWith(-n);
    backToCriteria();
  } else if (action == kQbeEdit) {
    findNext();
  }
}

void SearchForm::findNext() {
  // Serves the first match and the later ones alike, since begin becomes "&Find Next" once a match
  // shows.
  if (search_->nextMatch()) return showing(true);
  showing(false);  // the criteria are back in the buffer
  window().select(firstFocus());
}

// Mode, read-only state and captions change together, because takeEvent chooses a button's action
// by mode_ while the user goes by its caption. It also runs for each further match, where
// display() brings the new record into the controls.
void SearchForm::showing(bool on) {
  mode_ = on ? Mode::Showing : Mode::Criteria;
  rt::Window& w = window();
  if (setup_.readOnlyWhileShowing)
    for (const QbeField& f : search_->fields()) w.setReadOnly(f.control, on);
  if (searchType_) {
    w.setText(searchType_, on ? "&Edit This" : "&Search Type");
    // "&Edit This" is there to press even where "&Search Type" is not, when it is offered.
    w.setHidden(searchType_, on ? setup_.edit.does == EditThis::None : !setup_.searchTypeShown);
  }
  w.setText(begin_, on ? "&Find Next" : "&Begin Search");
  w.display();
}

void SearchForm::backToCriteria() {
  // Must come before showing(false), whose display() would otherwise show the last match as the
  // criteria.
  search_->restoreCriteria();
  showing(false);
  window().select(firstFocus());
}

// The captions and the controls are as they were before the action is taken.
void SearchForm::editThis() {
  // Sets mode_ back to Criteria but does not restore the criteria, so the buffer still holds the
  // match whose pointer is taken below.
  showing(false);
  const EditSetup& edit = setup_.edit;
  rt::DataFile& file = dataFile(*setup_.file);
  const int32_t pointer = file.pointer();
  switch (edit.does) {
    case EditThis::Respond:
      if (WindowPlace* place = setup_.place) {
        const rt::Rect at = window().position(0);
        *place = {at.x, at.y};
      }
      // The caller's form on the match notices another station's change when it saves.
      file.watch();
      // If the match can no longer be read, the form ends as cancelled, so the caller does not
      // take the buffer for a valid match.
      closeWith(file.getByPointer(pointer) ? edit.response : rt::ResponseCancelled);
      return;
    case EditThis::Switch:
      switchToUpdate();
      return;
    case EditThis::None:
      return;
    case EditThis::Call:
      break;
  }
  const ProcedureFn procedure = findProcedure(edit.procedure);
  if (!procedure) return;
  // The search window goes first; the match is then read again under watch, so that the
  // form called on it notices another station's change when it saves.
  window().close();
  // Set before the read, so that a failed read ends with this response too, and again after the
  // call in case the called procedure changed it.
  setResponse(edit.response);
  file.watch();
  if (!file.getByPointer(pointer)) return;
  call(procedure, edit.request, false);
  setResponse(edit.response);
}

void SearchForm::switchToUpdate() {
  // Replaces the Criteria mode that editThis has just set. From here the form leads to saving or
  // closing, not back to the criteria.
  mode_ = Mode::Updating;
  rt::Window& w = window();
  if (searchType_) w.setHidden(searchType_, true);
  w.setHidden(begin_, true);
  for (const QbeField& f : search_->fields()) {
    w.setReadOnly(f.control, false);
    if (f.indicator) w.setHidden(f.indicator, true);
  }
  if (ok_) {
    w.setHidden(ok_, false);
    w.setDefault(ok_);
  }
  w.display();
  window().select(firstFocus());
}

// ---------------------------------------------------------------- request 2

namespace {

// The search window as an update form on the record in the buffer.
class SearchUpdateForm : public Form {
 public:
  explicit SearchUpdateForm(SearchFormSetup s)
      : Form({.procedure = s.procedure,
              .files = filesOf(s),
              .record = s.file,
              .label = s.label,
              .closeQuestion = CloseQuestion::SaveChanges,
              .showChanges = 0,
              .okButton = s.buttons.ok,
              .cancelButton = s.buttons.cancel}),
        setup_(std::move(s)) {}

 protected:
  void resolveControls() override {
    Form::resolveControls();
    for (const std::string* button : {&setup_.buttons.searchType, &setup_.buttons.begin})
      searchButtons_.push_back(required(*button, {rt::ControlKind::Button}));
    // Drops the buttons the window lacks: 0 addresses the window itself in calls such as
    // position(0), so bindControls must not hide it.
    std::erase(searchButtons_, 0);
  }
  void bindControls() override {
    rt::Window& w = window();
    for (const int n : searchButtons_) w.setHidden(n, true);
    if (const int ok = w.byEquate(setup_.buttons.ok)) {
      w.setHidden(ok, false);
      w.setDefault(ok);
    }
    // A place of 40, 25 moves the window there with its size unchanged and is then reset to 0, 0,
    // so it serves one opening only. A search window that stood at exactly 0, 0 counts as no
    // place.
    if (WindowPlace* place = setup_.place; place && (place->x != 0 || place->y != 0)) {
      rt::Rect at = w.position(0);
      at.x = place->x;
      at.y = place->y;
      w.setPosition(0, at);
      *place = {};
    }
  }

 private:
  SearchFormSetup setup_;
  std::vector<int> searchButtons_;  // hidden while the window is an update form
};

}  // namespace

// The form lives only as long as run(), so a place that a search leaves for the next form must
// belong to the caller and outlast this call.
void RunSearchForm(SearchFormSetup setup) {
  if (rt::ProcedureRequest == rt::RequestChange) SearchUpdateForm(std::move(setup)).run();
  else SearchForm(std::move(setup)).run();
}

}  // namespace shell
