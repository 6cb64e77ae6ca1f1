// The search every query-by-example form runs. The form shows fields of one record
// buffer; it lists them here with their kinds and the keys it may scan by, and calls
// these steps from its event handlers:
//
//   entering criteria   focusMoved, accepted, chooseMatchType (the match type window and,
//                       for ranges, the upper limit window; the mark beside the field)
//   "Begin Search"      begin(): criteria copied (texts in capitals), "You must specify at
//                       least one search field!", AskQbeAction, "Clear old selections
//                       first?", the scan positioned by the first key that can be
//   Select / Unselect   markMatches(): every match tagged or untagged behind the progress
//                       window; the form then ends with minus the number
//   Edit                nextMatch(): the next match read into the buffer for the form to
//                       show; at the end the criteria come back
//
//   shell::QbeSearch search(dataFile(rec::CHECKS), rec::PrintedChecksTagTable,
//       {{&rec::CHE_LASTNAME, nullptr, lastNameControl, shell::kKindString, shell::LOC_MATCHTYPE_BEGINSWITH}, ...},
//       {&rec::CHE_KEYFIRSTNAME, &rec::CHE_KEYCHECKNUMBER, ...},
//       [] { return dataFile(rec::CHECKS).rec.getText(rec::CHE_CHECKID); });
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/file/data_file.h"
#include "runtime/window/window.h"
#include "shell/qbe.h"
#include "shell/warnings.h"

namespace shell {

class ProgressWindow;

// How a field is tested against its criterion.
enum class QbeEvaluator { Text, Number, Other };
// Strings and options as texts, numbers, pictures, dates and checks as numbers, memos
// (kind text) by MatchOther.
QbeEvaluator EvaluatorOf(int kind);

// One search field: a field of the record buffer or one of its memos (one of the two is
// given) and the control of the form that shows it.
struct QbeField {
  const rt::Field* field = nullptr;
  const rt::Memo* memo = nullptr;
  int control = 0;
  int kind = kKindString;
  int defaultType = 0;  // taken by a value accepted without a match type; 0: none, and the value is blanked
  std::optional<QbeEvaluator> evaluator;  // EvaluatorOf(kind) unless given

  // The user's criterion.
  int matchType = 0;
  // The upper limit of a range as the field stores values (numbers in plain form, dates
  // as day numbers); for "begins with" on a picture field, the scale of the leading part.
  std::string upper;
  int indicator = 0;  // the control showing the mark, once made
};

class QbeSearch {
 public:
  // `keys` are tried in order; the first component of each is one of the fields.
  // `tagValue` gives the value of a tag set on a match (read from the record buffer).
  QbeSearch(rt::DataFile& file, int16_t tagTable, std::vector<QbeField> fields, std::vector<const rt::Key*> keys,
            std::function<std::string()> tagValue);
  QbeSearch(const QbeSearch&) = delete;
  QbeSearch& operator=(const QbeSearch&) = delete;

  std::vector<QbeField>& fields() { return fields_; }
  // The progress window's stored definition: the procedure's own ("vorna$VORNA023"); by
  // default the shell's.
  void setProgressProcedure(std::string procedure) { progress_ = std::move(procedure); }
  // A date criterion "In this year" or "In this year + month" that positions the scan
  // becomes 1 January of its year or the 1st of its month, and stays so in the form (the
  // check searches). By default it only positions the scan from there.
  void moveDatesToStart(bool on) { moveDates_ = on; }
  // The field shown by `control`, or nullptr.
  QbeField* fieldAt(int control);

  // ---- Entering criteria ----
  // Makes the marks, each 11 units to the left of its field.
  void createIndicators(rt::Window& form);
  // The focus went to `control`: a field becomes the current one; any other control but
  // `searchType` (the button that works on the current field) leaves none current.
  void focusMoved(int control, int searchType);
  QbeField* current() { return fieldAt(current_); }
  // A value was accepted into the field: a field without a match type takes its default,
  // and without one its value is blanked.
  void accepted(rt::Window& form, QbeField& field);
  // "Search Type" on the current field: the match type window; 0 blanks the field; a range
  // asks for its upper limit, the value being the lower (cancelled: nothing changes);
  // "begins with" on a picture field keeps the scale of its value. Then the mark is
  // shown and the field has the focus. False when there is no current field.
  bool chooseMatchType(rt::Window& form);
  void showMark(rt::Window& form, const QbeField& field);

  // ---- Searching ----
  // "Begin Search": the chosen action (kQbeEdit, kQbeSelect, kQbeUnselect) with the scan
  // positioned, or kQbeCancel when the form goes back to its criteria.
  int begin();
  // Select or unselect: the number of matches tagged or untagged; 0 after "There are no
  // matching records!", the criteria back in the buffer.
  int32_t markMatches();
  // Edit: true with the next match in the buffer; false after "There are no matching
  // records!" or "There are no more matching records!", the criteria back in the buffer.
  bool nextMatch();
  // The values copied at begin() back into the buffer, text criteria in capitals.
  void restoreCriteria();

  int action() const { return action_; }
  int32_t found() const { return found_; }
  int32_t read() const { return read_; }
  // The control of the field whose key orders the scan and ends it, or 0.
  int stopControl() const { return stop_; }
  // The scan reads the records tagged in the table (unselect without a key).
  bool scansTags() const { return order_ == Order::Tags; }

 private:
  enum class Order { File, Key, Tags };
  struct Copy {
    std::string text;
    rt::Decimal number;
    rt::Decimal upper;  // the upper limit as a number, read once rather than per record
  };

  QbeEvaluator evaluatorOf(const QbeField& f) const;
  Copy copyOf(const QbeField& f) const;
  std::string textOf(const QbeField& f) const { return textOf(f, file_.rec); }
  std::string textOf(const QbeField& f, const rt::Record& r) const;
  rt::Decimal numberOf(const QbeField& f) const { return numberOf(f, file_.rec); }
  rt::Decimal numberOf(const QbeField& f, const rt::Record& r) const;
  void blank(QbeField& f);
  bool matches(size_t index, const rt::Record& r) const;
  void position();
  void chooseTests();
  bool readNext();
  bool step();
  bool walk(const std::function<bool()>& onMatch, rt::DataFile* writes = nullptr);
  void show(ProgressWindow& p) const;
  void endOfMatches();

  rt::DataFile& file_;
  int16_t table_;
  std::vector<QbeField> fields_;
  std::vector<const rt::Key*> keys_;
  std::function<std::string()> tagValue_;
  std::string progress_;
  bool moveDates_ = false;
  int current_ = 0;

  std::vector<Copy> copies_;  // one per field
  int action_ = kQbeCancel;
  Order order_ = Order::File;
  int stop_ = 0;
  // The field whose key orders the scan and ends it (fields_.size() when none), and the
  // other fields each record is tested against.
  size_t stopIndex_ = 0;
  std::vector<size_t> tests_;
  rt::RowTest withinRange_;  // a row read along the key: the last when past the stop field's range
  bool started_ = false, ended_ = false;
  int32_t read_ = 0, found_ = 0;
  // Of a walk that writes: the matches found when its writes were last committed, and
  // the error of a commit that failed.
  int32_t committed_ = 0;
  std::optional<ErrorDescription> refusedCommit_;
  int64_t total_ = 0;
};

}  // namespace shell
