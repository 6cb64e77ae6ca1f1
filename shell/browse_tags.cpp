// The browse's tag buttons: tag and untag the highlighted record, tag or untag every
// record the list can show, find the next or previous tagged record, show only the
// tagged ones.
#include <algorithm>

#include "runtime/window/program.h"
#include "shell/browse.h"
#include "shell/file_use.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"

namespace shell {
namespace {

// Records tagged in one transaction of the tag file before the other windows get a turn.
// Each transaction ends with a write to the disk, which costs far more than tagging a
// record: few and large batches, yet short enough to keep the other windows live.
constexpr int kTagBatch = 1000;

}  // namespace

std::string Browse::tagValue() const {
  return setup_.tagValue ? file().rec.getText(*setup_.tagValue) : std::string();
}

void Browse::tagOne(bool on) {
  if (setup_.tagTable == 0 || rows_.empty()) return;
  if (!rereadHighlighted()) return vanished();
  const int32_t pointer = file().pointer();
  if (!(on ? SetTag_(setup_.tagTable, pointer, tagValue()) : ClrTag_(setup_.tagTable, pointer))) return;
  if (knownTags_) {
    auto known = std::make_shared<std::vector<int32_t>>(*knownTags_);
    const auto at = std::lower_bound(known->begin(), known->end(), pointer);
    const bool had = at != known->end() && *at == pointer;
    if (on && !had) known->insert(at, pointer);
    if (!on && had) known->erase(at);
    knownTags_ = std::move(known);
  }
  markRow(rows_[static_cast<size_t>(selected_ - 1)], on);
  showRows();
  // On to the next record, so that tagging row after row needs one button only.
  window().post(rt::EventKind::ScrollDown, list_);
  window().select(list_);
  if (setup_.refreshAfterTag) forceRefresh();
}

void Browse::markRow(Row& row, bool on) {
  row.tagged = on;
  row.tagAsked = true;
  rt::ListRow& shown = cellsOf(row);
  for (size_t i = 0; i < setup_.columns.size() && i < shown.cells.size(); ++i)
    if (setup_.columns[i].mark) {
      shown.cells[i] = std::string(on ? 1 : 0, 'X');
      shown.icons[i] = on ? setup_.columns[i].markIcon : setup_.columns[i].unmarkedIcon;
    }
}

// The rows whose tags the fill left to ask, asked for in one read of the tag file.
void Browse::askPageTags() {
  std::vector<int32_t> pointers;
  for (const Row& row : rows_)
    if (!row.tagAsked) pointers.push_back(row.pointer);
  if (pointers.empty()) return;
  const std::vector<bool> tagged = TaggedAmong(setup_.tagTable, pointers);
  size_t i = 0;
  for (Row& row : rows_)
    if (!row.tagAsked) markRow(row, tagged[i++]);
}

// Every record of the view that the list can show is tagged (or untagged), not only the
// page. The window takes no input meanwhile, so nothing closes the list under the loop;
// the other threads' windows get their turns between batches. A turn never comes inside
// the tag file's transaction: another thread's tag would wait on it while holding the turn.
// The first write or commit refused (a full disk) ends the loop, said once; the batches
// committed before keep their tags.
void Browse::tagAll(bool on) {
  if (setup_.tagTable == 0) return;
  rt::BusyCursor busy;
  window().setBlocked(true);
  rt::DataFile& tags = dataFile(rec::TagFile_);
  setUpView();
  view_.setToStart();
  file().send("QUICKSCAN=on");
  int inBatch = 0;
  bool refused = false;
  const auto endBatch = [&] {
    refused = !CommitTags();
    inBatch = 0;
    if (!refused) rt::yield();
  };
  while (!refused && read(+1)) {
    const bool isTagged = tagged();
    if (!passes(isTagged) || (!on && !isTagged)) continue;
    if (inBatch == 0) tags.stream();  // not had: each tag commits on its own
    const int32_t pointer = file().pointer();
    if (!(on ? SetTag_(setup_.tagTable, pointer, tagValue()) : ClrTag_(setup_.tagTable, pointer))) {
      refused = true;  // said, and what the batch wrote before it committed
      break;
    }
    if (++inBatch >= kTagBatch) endBatch();
  }
  if (inBatch > 0 && !refused) endBatch();
  file().send("QUICKSCAN=off");
  window().setBlocked(false);
  refill(Refill::KeepPage);
  postNewSelection();
  window().select(list_);
}

// The view narrowed to the tagged records while they are few, so that a search among many
// records reads the tagged ones alone; false when it reads every record.
bool Browse::narrowToTags() {
  knowTags();
  if (!knownTags_) return false;
  view_.close();
  view_.restrictTo(knownTags_);
  return view_.open() || setUpView();
}

void Browse::nextTag(int dir) {
  if (setup_.tagTable == 0 || rows_.empty()) return;
  if (showTagged_ && rowCount() < pageSize()) return nextTagOnPage(dir);
  if (showTagged_ && nextTagOnFullPage(dir)) return;
  bool found = false;
  const bool narrowed = !showTagged_ && narrowToTags();
  {
    rt::BusyCursor busy;
    startBeyond(rows_[static_cast<size_t>(std::clamp(selected_, 1, rowCount()) - 1)], dir);
    file().send("QUICKSCAN=on");
    while (!found && read(dir)) {
      const bool isTagged = tagged();
      found = isTagged && passes(isTagged);
    }
    file().send("QUICKSCAN=off");
  }
  if (narrowed) setUpView();  // every record again
  if (failed_) return;
  if (!found) {
    copyRow();  // the search read through the buffer
    rt::message("There are no more tagged records!", "", setup_.noMoreTagsIcon);
    return;
  }
  // At that very record, not at its key's first record: among equal keys the search
  // would otherwise land on the same record again and again.
  resetAtRecord();
  window().select(list_);
}

// Every tagged record the list shows is on its page, which is not full: the next one is
// the next row, and beyond the page's ends there is none.
void Browse::nextTagOnPage(int dir) {
  const int to = std::clamp(selected_, 1, rowCount()) + dir;
  if (to < 1 || to > rowCount()) {
    copyRow();
    rt::message("There are no more tagged records!", "", setup_.noMoreTagsIcon);
    return;
  }
  selected_ = to;
  afterFill();
  postNewSelection();
  window().select(list_);
}

// Only the tagged records show and the page stands as it was read: the next one in `dir`
// is the neighbouring row when the page holds it. The list then stands as the search
// would leave it, that record first with the page after it (topped up from before it near
// the end), so only the rows beyond the page's end are read. False when the page does not
// hold it or may be out of date: the search finds it.
bool Browse::nextTagOnFullPage(int dir) {
  const int to = std::clamp(selected_, 1, rowCount()) + dir;
  if (to < 1 || to > rowCount() || !pageStands()) return false;
  const int32_t found = rows_[static_cast<size_t>(to - 1)].pointer;
  fill(to - 1, +1);
  selected_ = 1;
  for (int i = 0; i < rowCount(); ++i)
    if (rows_[static_cast<size_t>(i)].pointer == found) selected_ = i + 1;
  afterFill();
  postNewSelection();
  window().select(list_);
  return true;
}

void Browse::searchForTags(ProcedureFn form) {
  rereadHighlighted();
  const int32_t answer = call(form, rt::RequestSearch, false);
  rt::ProcedureResponse = 0;
  restoreRequest();
  setResponse(rt::ResponseCancelled);
  searchAnswered(answer);
}

// The list starts again where the highlighted row stands, at its key as read and its
// pointer: the page's own read finds the record there (or the next one shown), so the
// record is not read on its own first.
void Browse::toggleShowTagged() {
  showTagged_ = !showTagged_;
  if (button_.showTagged) window().setText(button_.showTagged, showTagged_ ? "Sho&w All" : "Sho&w Tagged");
  if (rows_.empty()) {
    resetAtKeyValues();
  } else {
    if (windowOpen()) selected_ = std::clamp(window().selectedRow(list_), 1, rowCount());
    const Row& row = rows_[static_cast<size_t>(std::clamp(selected_, 1, rowCount()) - 1)];
    setUpView();
    startAt(row, row.pointer);
    reset();
  }
  window().select(list_);
}

// A search form tags or untags what it finds and answers minus their number: the list
// then shows the tagged records. Any other answer leaves the tags as they were; the list
// is read again where it stood, since the form may have changed records.
void Browse::searchAnswered(int32_t answer) {
  if (answer < 0) {
    if (!showTagged_) return press(button_.showTagged);
    forceRefresh();
    refresh();
    return;
  }
  refillKeepingPage();
  prepareStops();
  listReloaded();
  postNewSelection();
  refresh();
}

}  // namespace shell
