// The search of a query-by-example form: its criteria, the scan and the tagging.
#include "shell/qbe_search.h"

#include <algorithm>
#include <optional>

#include "runtime/value/codepage.h"
#include "runtime/value/text.h"
#include "runtime/window/program.h"
#include "shell/file_use.h"
#include "shell/progress_window.h"
#include "shell/records/tagfile.h"
#include "shell/shared_batches.h"
#include "shell/tagging.h"
#include "runtime/value/gcc_restrict.h"

namespace shell {
namespace {

constexpr int kBatch = 100;          // records read between two looks at the progress window
constexpr int kIndicatorGap = 11;    // dialog units from a mark to its field
constexpr int kIndicatorWidth = 10;
constexpr rt::Colour kMarkColour = 0xFF0000;
constexpr size_t kCriterionTextLimit = 255;   // characters of a field a text criterion sees

// The scale of the leading part of a number: while the number divides by 10 without a
// fraction it is divided, and the scale goes up tenfold.
std::string scaleOf(rt::Decimal v) {
  rt::Decimal scale(1);
  // Zero divides by 10 for ever; it has no leading part and keeps the scale 1.
  while (!v.isZero() && (v / 10).truncated() == v / 10) {
    v = v / 10;
    scale = scale * 10;
  }
  return scale.plain();
}

}  // namespace

QbeEvaluator EvaluatorOf(int kind) {
  switch (kind) {
    case kKindNumber: case kKindPicture: case kKindDate: case kKindCheck:
      return QbeEvaluator::Number;
    case kKindText:
      return QbeEvaluator::Other;
    default:
      return QbeEvaluator::Text;
  }
}

QbeSearch::QbeSearch(rt::DataFile& file, int16_t tagTable, std::vector<QbeField> fields,
                     std::vector<const rt::Key*> keys, std::function<std::string()> tagValue)
    : file_(file),
      table_(tagTable),
      fields_(std::move(fields)),
      keys_(std::move(keys)),
      tagValue_(std::move(tagValue)),
      withinRange_([this](const rt::Record& r) { return rt::Verdict{.last = !matches(stopIndex_, r)}; }) {}

QbeField* QbeSearch::fieldAt(int control) {
  if (control == 0) return nullptr;
  for (QbeField& f : fields_)
    if (f.control == control) return &f;
  return nullptr;
}

// ---------------------------------------------------------------- field values

QbeEvaluator QbeSearch::evaluatorOf(const QbeField& f) const { return f.evaluator.value_or(EvaluatorOf(f.kind)); }

std::string QbeSearch::textOf(const QbeField& f, const rt::Record& r) const {
  if (f.memo) return r.memo(*f.memo);
  return f.field->type == rt::FieldType::String ? r.getString(*f.field) : r.getText(*f.field);
}

rt::Decimal QbeSearch::numberOf(const QbeField& f, const rt::Record& r) const {
  if (f.memo) return rt::Decimal::read(r.memo(*f.memo));
  if (f.kind == kKindPicture && f.field->type == rt::FieldType::String) {
    // A text shown through a digit pattern is the number its digits make, whatever stands
    // between them: a phone stored "303-555-0100" or "(303) 555-0100" is 3035550100, as
    // the pattern shows it and as a value typed through it is stored.
    std::string digits;
    for (const char c : r.getString(*f.field))
      if (c >= '0' && c <= '9') digits += c;
    return rt::Decimal::read(digits);
  }
  return r.getNumber(*f.field);
}

void QbeSearch::blank(QbeField& f) {
  rt::Record& r = file_.rec;
  if (f.memo) r.setMemo(*f.memo, "");
  else if (f.field->type == rt::FieldType::String) r.setString(*f.field, "");
  else r.setNumber(*f.field, rt::Decimal());
}

// ---------------------------------------------------------------- entering criteria

void QbeSearch::showMark(rt::Window& form, const QbeField& f) {
  if (!f.indicator) return;
  rt::FontDef font = MatchMarkFont(f.matchType);
  font.colour = kMarkColour;
  form.setFont(f.indicator, font);
  form.setText(f.indicator, MatchTypeCaption(f.matchType));
}

void QbeSearch::createIndicators(rt::Window& form) {
  for (QbeField& f : fields_) {
    const rt::Rect at = form.position(f.control);
    rt::ControlDef mark;
    mark.kind = rt::ControlKind::String;
    mark.at = {at.x - kIndicatorGap, at.y, kIndicatorWidth, at.h > 0 ? at.h : 10};
    f.indicator = form.createControl(mark);
    showMark(form, f);
  }
}

void QbeSearch::focusMoved(int control, int searchType) {
  if (fieldAt(control)) current_ = control;
  else if (control != searchType) current_ = 0;
}

void QbeSearch::accepted(rt::Window& form, QbeField& f) {
  if (f.matchType == 0) f.matchType = f.defaultType;
  if (f.matchType == 0) {
    blank(f);
    form.display(f.control);
  }
  showMark(form, f);
}

ZR_GCC12_RESTRICT_QUIET_BEGIN
bool QbeSearch::chooseMatchType(rt::Window& form) {
  QbeField* f = current();
  if (!f) return false;
  const int type = PickMatchType(f->kind, f->matchType);
  if (type == LOC_MATCHTYPE_IGNOREFIELD) {
    f->matchType = type;
    f->upper.clear();
    blank(*f);
  } else if (IsRangeType(type)) {
    std::string upper = f->upper;
    if (upper.empty() && evaluatorOf(*f) == QbeEvaluator::Number) upper = "0";
    std::string picture = f->control <= form.def().count() ? form.def().control(f->control).picture : "";
    if (picture.empty() && f->field) picture = f->field->picture;
    if (EnterLimits(std::string(rt::clip(textOf(*f))), upper, picture)) {
      f->matchType = type;
      f->upper = upper;
    }
  } else if (type == LOC_MATCHTYPE_BEGINSWITH && f->kind == kKindPicture) {
    f->matchType = type;
    f->upper = scaleOf(numberOf(*f));
  } else if (type > 0) {
    f->matchType = type;
  }
  showMark(form, *f);
  form.display(f->control);
  form.select(f->control);
  return true;
}
ZR_GCC12_RESTRICT_QUIET_END

// ---------------------------------------------------------------- searching

QbeSearch::Copy QbeSearch::copyOf(const QbeField& f) const {
  const std::string text = textOf(f);
  return {evaluatorOf(f) == QbeEvaluator::Number ? text : rt::upper(text), numberOf(f), rt::Decimal::read(f.upper)};
}

int QbeSearch::begin() {
  action_ = kQbeCancel;
  copies_.clear();
  for (const QbeField& f : fields_) copies_.push_back(copyOf(f));
  if (std::none_of(fields_.begin(), fields_.end(), [](const QbeField& f) { return f.matchType != 0; })) {
    rt::message("You must specify at least one search field!", "", rt::MessageIcon::Information);
    return action_;
  }
  const int32_t firstTag = FirstTag(table_);
  action_ = AskQbeAction(table_, firstTag, 0, 0);
  if (action_ == kQbeCancel) return action_;
  if (action_ == kQbeSelect && firstTag != 0 &&
      rt::message("Clear old selections first?", "", rt::MessageIcon::Exclamation, rt::button::Yes | rt::button::No) ==
          rt::button::Yes)
    ClearTagsWindow(table_);
  position();
  return action_;
}

void QbeSearch::position() {
  stop_ = 0;
  started_ = ended_ = false;
  read_ = found_ = 0;
  for (const rt::Key* key : keys_) {
    if (!key || key->count == 0) continue;
    const rt::Field* first = key->components[0].field;
    for (size_t i = 0; i < fields_.size(); ++i) {
      const QbeField& f = fields_[i];
      if (f.field == first && f.matchType != 0 &&
          PositionSearchKey(file_, *key, *first, f.matchType, f.control, stop_, !moveDates_)) {
        copies_[i] = copyOf(f);  // a criterion moved to its start is the one restored
        order_ = Order::Key;
        total_ = file_.records();
        chooseTests();
        return;
      }
    }
  }
  if (action_ == kQbeUnselect) {
    // Only tagged records can lose a tag.
    order_ = Order::Tags;
    total_ = CountTags(table_);
  } else {
    order_ = Order::File;
    file_.setFileOrder();
    total_ = file_.records();
  }
  chooseTests();
}

void QbeSearch::chooseTests() {
  stopIndex_ = fields_.size();
  tests_.clear();
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (stop_ != 0 && fields_[i].control == stop_ && stopIndex_ == fields_.size()) stopIndex_ = i;
    else if (fields_[i].matchType != 0) tests_.push_back(i);
  }
}

bool QbeSearch::matches(size_t i, const rt::Record& r) const {
  const QbeField& f = fields_[i];
  const Copy& c = copies_[i];
  switch (evaluatorOf(f)) {
    case QbeEvaluator::Text:
      return MatchText(f.matchType, std::string_view(textOf(f, r)).substr(0, kCriterionTextLimit), c.text, f.upper);
    case QbeEvaluator::Number:
      return MatchNumber(f.matchType, numberOf(f, r), c.number, c.upper);
    case QbeEvaluator::Other:
      return MatchOther(f.matchType, textOf(f, r), c.text);
  }
  return true;
}

bool QbeSearch::readNext() {
  // Along the key, the first record past the stop field's range is the last the scan
  // reads: what the file reads ahead ends there, not a fetch of rows further on.
  if (order_ == Order::Key && stopIndex_ < fields_.size()) return file_.next(withinRange_);
  if (order_ != Order::Tags) return file_.next();
  const int32_t pointer = started_ ? NextTaggedRecord(table_, file_) : FirstTaggedRecord(table_, file_);
  started_ = true;
  return pointer != 0;
}

// Reads one record and tests it: true when it matches. The end of the records, a record
// that cannot be read, or one past the stop field ends the walk.
bool QbeSearch::step() {
  if (!readNext()) {
    ended_ = true;
    return false;
  }
  ++read_;
  if (stopIndex_ < fields_.size() && !matches(stopIndex_, file_.rec)) {
    ended_ = true;  // the key order has passed the matching records
    return false;
  }
  for (const size_t i : tests_)
    if (!matches(i, file_.rec)) return false;
  ++found_;
  return true;
}

void QbeSearch::show(ProgressWindow& p) const {
  const int percent = percentOf(read_, total_);
  p.setUpper(std::to_string(found_) + " Found");
  p.setPercent(percent);
  p.setLower(std::to_string(percent) + "% Completed");
}

// Runs the walk behind the progress window, a batch of records at a time, until
// it ends or `onMatch` stops it at a match (true). Cancel ends it as if no record were
// left. True when it stopped at a match. With `writes`, what `onMatch` writes to that
// file goes into the transaction that batches share for about 20 ms, as the import's do:
// a commit writes to the disk, which costs far more than a tag. It is committed before
// the window looks for input again, so that other windows never wait on it; a commit
// refused (a full disk) stops the walk with its error in refusedCommit_.
bool QbeSearch::walk(const std::function<bool()>& onMatch, rt::DataFile* writes) {
  if (ended_) return false;
  std::optional<ProgressWindow> window;
  if (progress_.empty()) window.emplace();
  else window.emplace(progress_);
  ProgressWindow& p = *window;
  p.setTitle("Searching for Matching Records");
  show(p);
  std::optional<SharedBatches> shared;
  if (writes) shared.emplace(*writes, p);
  bool stopped = false;
  const auto batch = [&] {
    do {
      for (int i = 0; i < kBatch && !ended_ && !stopped; ++i)
        if (step()) {
          if (shared) shared->begin();  // not had: each write commits on its own, or says why it failed
          stopped = onMatch();
        }
      show(p);
    } while (!stopped && !ended_ && shared && shared->more());
    if (shared && !shared->commit()) {
      refusedCommit_ = takeErrorDescription();
      stopped = true;
    } else if (shared) {
      committed_ = found_;
    }
    return stopped || ended_;
  };
  // The scan reads ahead, as a report's does: a row one fetch old is as good as the
  // record read a moment later, and a read per row would cost a lock of the file each.
  file_.send("QUICKSCAN=on");
  const ProgressWindow::Outcome outcome = p.run(batch, batch);
  file_.send("QUICKSCAN=off");
  if (outcome != ProgressWindow::Outcome::Completed) ended_ = true;
  return stopped;
}

int32_t QbeSearch::markMatches() {
  const bool tag = action_ == kQbeSelect;
  useFile(rec::TagFile_);
  rt::DataFile& tags = dataFile(rec::TagFile_);
  bool refused = false;
  committed_ = 0;
  refusedCommit_.reset();
  walk(
      [&] {
        const int32_t pointer = file_.pointer();
        refused = !(tag ? SetTag_(table_, pointer, tagValue_ ? tagValue_() : std::string()) : ClrTag_(table_, pointer));
        return refused;
      },
      &tags);
  if (refusedCommit_) TagCommitRefused(*refusedCommit_);
  releaseFile(rec::TagFile_);
  if (refused || refusedCommit_) {
    // The search ends with what it could tag; the user has been told why, once.
    ended_ = true;
    restoreCriteria();
    return refused ? found_ - 1 : committed_;
  }
  if (found_ == 0) endOfMatches();
  return found_;
}

bool QbeSearch::nextMatch() {
  if (walk([] { return true; })) return true;
  endOfMatches();
  return false;
}

void QbeSearch::endOfMatches() {
  rt::message(found_ == 0 ? "There are no matching records!" : "There are no more matching records!", "",
              rt::MessageIcon::Information);
  restoreCriteria();
}

void QbeSearch::restoreCriteria() {
  rt::Record& r = file_.rec;
  for (size_t i = 0; i < copies_.size() && i < fields_.size(); ++i) {
    const QbeField& f = fields_[i];
    if (f.memo) r.setMemo(*f.memo, copies_[i].text);
    else if (f.field->type == rt::FieldType::String) r.setString(*f.field, copies_[i].text);
    else r.setNumber(*f.field, copies_[i].number);
  }
}

}  // namespace shell
