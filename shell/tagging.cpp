// Record tags in the tag file: set, clear, test, walk in value order, count and clear a
// whole table, with a per-thread cached count.
#include "shell/tagging.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "runtime/file/file_error.h"
#include "runtime/window/program.h"
#include "runtime/window/window.h"
#include "shell/file_use.h"
#include "shell/progress_window.h"
#include "shell/records/tagfile.h"
#include "shell/warnings.h"

namespace shell {

namespace {

using rec::TagFile_;

constexpr int kCountBatch = 100;
constexpr int kClearBatch = 10;
constexpr int32_t kClearWithoutWindow = 50;
constexpr int kLockWaitSeconds = 1;

// What a list learnt of a table's tags (its pointers while few; nullptr: many), and the
// tag file's state it learnt it from: while the file is as it was, nothing is read again.
struct KnownTags {
  rt::ChangeMark mark;
  std::shared_ptr<const std::vector<int32_t>> few;
};

// Every tag of a table, however many, read for a list that shows the tagged records only.
// This thread's own writes since are noted, not applied at once (tagging all of a list
// would otherwise copy the whole set for each record), and applied when next asked.
struct EveryTag {
  rt::ChangeMark mark;
  std::shared_ptr<const std::vector<int32_t>> pointers;
  std::vector<std::pair<int32_t, bool>> ownWrites;
};

struct TagState {
  TagCount cache;
  std::map<int16_t, KnownTags> known;
  std::map<int16_t, EveryTag> every;
  bool walking = false;  // a walk holds one use of the tag file
  int16_t walkTable = 0;
  std::string walkValue;  // the value and row of the last tag the walk handed out
  int32_t walkRow = 0;
};

TagState& state() {
  thread_local TagState s;
  return s;
}

rt::DataFile& tags() { return dataFile(TagFile_); }

// One use of the tag file for the length of a routine.
class TagFileUse {
 public:
  TagFileUse() { useFile(TagFile_); }
  ~TagFileUse() { releaseFile(TagFile_); }
  TagFileUse(const TagFileUse&) = delete;
  TagFileUse& operator=(const TagFileUse&) = delete;
};

// A tag that cannot be written (a read-only folder, a full disk) costs that tag, not the
// program: the user is told, and the list goes on as it was. False, for the callers'
// loops to stop at the first refusal and say it once.
bool say(const ErrorDescription& error) {
  // What was written before stays, and no lock waits on the user; a batch that cannot be
  // committed either is gone, and so is the count that counted it.
  if (!tags().flush()) state().cache = TagCount{};
  rt::message(TagsRefusedText(error), "Tags Not Written", rt::MessageIcon::Exclamation);
  return false;
}
bool refused() { return say(takeErrorDescription()); }

// The buffer set to user 0 and the table; the rest blank.
void fillKey(int16_t table, int32_t pointer = 0, std::string_view value = {}) {
  rt::Record& r = tags().rec;
  r.clear();
  r.setInt(rec::TF__USR, 0);
  r.setInt(rec::TF__TBL, table);
  r.setInt(rec::TF__PTR, pointer);
  r.setString(rec::TF__VAL, value);  // its first 10 characters
}

bool ofTable(int16_t table) {
  const rt::Record& r = tags().rec;
  return r.getInt(rec::TF__USR) == 0 && r.getInt(rec::TF__TBL) == table;
}

// The table's tag row of the record, read into the buffer.
bool getRow(int16_t table, int32_t pointer) {
  fillKey(table, pointer);
  return tags().get(rec::TF__PTRKEY);
}

// Keeps the cache right for its own table; a change to another table empties it.
void countBy(int16_t table, int32_t delta) {
  TagCount& c = state().cache;
  if (c.table == table) c.count += delta;
  else c = TagCount{};
}

// The tag file's state when a write begins, while any table's tags are known.
rt::ChangeMark markBeforeWrite() {
  return state().known.empty() && state().every.empty() ? rt::ChangeMark{} : tags().changeMark();
}

// The sorted `pointers` with `writes` (in the order they were made) applied.
std::shared_ptr<const std::vector<int32_t>> applied(const std::vector<int32_t>& pointers,
                                                    const std::vector<std::pair<int32_t, bool>>& writes) {
  std::map<int32_t, bool> last;
  for (const auto& [pointer, on] : writes) last[pointer] = on;
  auto out = std::make_shared<std::vector<int32_t>>();
  out->reserve(pointers.size() + last.size());
  auto w = last.begin();
  for (const int32_t p : pointers) {
    for (; w != last.end() && w->first < p; ++w)
      if (w->second) out->push_back(w->first);
    if (w != last.end() && w->first == p) {
      if (w->second) out->push_back(p);
      ++w;
    } else {
      out->push_back(p);
    }
  }
  for (; w != last.end(); ++w)
    if (w->second) out->push_back(w->first);
  return out;
}

// The same as knowOwnWrite for every table's complete sets.
void noteOwnWrite(const rt::ChangeMark& before, const rt::ChangeMark& after, int16_t table, int32_t pointer, bool on) {
  auto& every = state().every;
  for (auto it = every.begin(); it != every.end();) {
    EveryTag& e = it->second;
    if (before.others < 0 || after.others != before.others || !(e.mark == before)) {
      it = every.erase(it);
      continue;
    }
    e.mark = after;
    if (it->first == table) e.ownWrites.emplace_back(pointer, on);
    ++it;
  }
}

// After this thread's own write to one table's tag of `pointer`: what was known of the file
// as it stood before the write holds still, with that tag added or removed.
void knowOwnWrite(const rt::ChangeMark& before, int16_t table, int32_t pointer, bool on) {
  auto& known = state().known;
  if (known.empty() && state().every.empty()) return;
  const rt::ChangeMark after = tags().changeMark();
  noteOwnWrite(before, after, table, pointer, on);
  for (auto it = known.begin(); it != known.end();) {
    KnownTags& k = it->second;
    if (before.others < 0 || after.others != before.others || !(k.mark == before)) {
      it = known.erase(it);
      continue;
    }
    k.mark = after;
    if (it->first == table && k.few) {
      auto few = std::make_shared<std::vector<int32_t>>(*k.few);
      const auto at = std::lower_bound(few->begin(), few->end(), pointer);
      const bool had = at != few->end() && *at == pointer;
      if (on && !had) few->insert(at, pointer);
      if (!on && had) few->erase(at);
      if (few->size() > static_cast<size_t>(kFewTags)) k.few = nullptr;
      else k.few = std::move(few);
      // Many tags stay many when one goes: the next change of the file reads them again.
    }
    ++it;
  }
}

// Reads the next row of the scan: true while it belongs to the table.
bool nextOfTable(int16_t table) { return tags().next() && ofTable(table); }

void endWalk() {
  TagState& s = state();
  if (!s.walking) return;
  s.walking = false;
  releaseFile(TagFile_);
}

int32_t stepWalk(int16_t table) {
  TagState& s = state();
  if (!nextOfTable(table)) {
    endWalk();
    return 0;
  }
  s.walkTable = table;
  s.walkValue = tags().rec.getString(rec::TF__VAL);
  s.walkRow = tags().pointer();
  return static_cast<int32_t>(tags().rec.getInt(rec::TF__PTR));
}

bool hasTags(int16_t table) {
  fillKey(table);
  tags().setKeyValues(rec::TF__VALKEY);
  return nextOfTable(table);
}

// The "Progress..." window of a long count or clearing: batch after batch until one
// reports the end. True when the work ended; false when the user cancelled
// (only with `cancellable`) or the program is ending.
bool runProgress(const std::string& upper, bool cancellable, const std::function<bool()>& batch,
                 const std::function<void(ProgressWindow&)>& show) {
  ProgressWindow p;
  p.setUpper(upper);
  p.hideCancel(!cancellable);
  // A count runs to its end: a part count would be cached as the whole.
  p.keepOpenOnClose(!cancellable);
  show(p);
  return p.run(nullptr, [&] {
           const bool ended = batch();
           show(p);
           return ended;
         }) == ProgressWindow::Outcome::Completed;
}

enum class Clearing { Done, Cancelled, Refused, NotOnlyTable };

// The quick way: the file holds this table's tags only, so it is emptied at once. The lock
// comes before the look, so that no row of another table added meanwhile is wiped.
Clearing emptyWhenOnlyTable(int16_t table) {
  rt::DataFile& f = tags();
  if (!f.lock(kLockWaitSeconds)) return Clearing::NotOnlyTable;
  f.setKey(rec::TF__PTRKEY);
  bool only = f.next() && ofTable(table);
  f.setKey(rec::TF__PTRKEY);
  only = only && f.previous() && ofTable(table);
  const bool emptied = only && f.empty();
  const ErrorDescription error = only && !emptied ? takeErrorDescription() : ErrorDescription{};
  f.unlock();
  if (only && !emptied) say(error);
  return !only ? Clearing::NotOnlyTable : emptied ? Clearing::Done : Clearing::Refused;
}

// The slow way, in batches of 10, the first 50 at once and the rest behind the window.
// Each batch is one short transaction, so other threads and stations can write the tag
// file between batches.
Clearing clearOneByOne(int16_t table, int32_t total) {
  rt::BusyCursor busy;
  rt::DataFile& f = tags();
  fillKey(table);
  f.setKeyValues(rec::TF__VALKEY);
  int32_t deleted = 0;
  bool ended = false, refusedWrite = false;
  ErrorDescription error;
  const auto batch = [&] {
    const bool streaming = f.stream();  // without it each delete commits on its own
    for (int i = 0; i < kClearBatch && !ended; ++i) {
      ended = !nextOfTable(table);
      if (ended) break;
      if (!f.erase()) {
        error = takeErrorDescription();
        ended = refusedWrite = true;
        break;
      }
      ++deleted;
    }
    if (streaming && !f.flush() && !refusedWrite) {
      error = takeErrorDescription();
      ended = refusedWrite = true;
    }
    return ended;
  };
  const auto outcome = [&](bool done) {
    if (refusedWrite) say(error);
    return refusedWrite ? Clearing::Refused : done ? Clearing::Done : Clearing::Cancelled;
  };
  while (!batch() && deleted < kClearWithoutWindow) rt::yield();
  if (ended) return outcome(true);
  return outcome(runProgress("Clearing Tags", true, batch, [&](ProgressWindow& p) {
    const int percent = percentOf(deleted, total);
    p.setPercent(percent);
    p.setLower(std::to_string(percent) + "%");
  }));
}

}  // namespace

TagCount cachedTagCount() { return state().cache; }

bool SetTag_(int16_t table, int32_t pointer, std::string_view value) {
  if (table == 0 || pointer == 0) return true;
  TagFileUse use;
  rt::DataFile& f = tags();
  const rt::ChangeMark before = markBeforeWrite();
  // Most records tagged have no tag yet: the tag is added without looking for one first,
  // and a record tagged already (by this station or just now by another) has its value
  // replaced.
  fillKey(table, pointer, value);
  if (f.add()) {
    countBy(table, 1);
    knowOwnWrite(before, table, pointer, true);
    return true;
  }
  if (rt::errorCode() != rt::kDuplicateKey || !getRow(table, pointer)) return refused();
  f.rec.setString(rec::TF__VAL, value);
  if (!f.put()) return refused();
  knowOwnWrite(before, table, pointer, true);
  return true;
}

bool ClrTag_(int16_t table, int32_t pointer) {
  if (table == 0 || pointer == 0) return true;
  TagFileUse use;
  const rt::ChangeMark before = markBeforeWrite();
  bool written = true;
  if (getRow(table, pointer)) {
    written = tags().erase() || refused();
    if (written) {
      countBy(table, -1);
      knowOwnWrite(before, table, pointer, false);
    }
  }
  tags().rec.clear();
  return written;
}

bool IsTagged(int16_t table, int32_t pointer) {
  if (table == 0 || pointer == 0) return false;
  TagFileUse use;
  if (getRow(table, pointer)) return true;
  tags().rec.clear();
  return false;
}

int32_t FirstTag(int16_t table) {
  if (table == 0) return 0;
  endWalk();  // a walk left before its end gives its use back
  useFile(TagFile_);
  state().walking = true;
  fillKey(table);
  tags().setKeyValues(rec::TF__VALKEY);
  return stepWalk(table);
}

int32_t NextTag(int16_t table) {
  TagState& s = state();
  if (!s.walking || table != s.walkTable) return 0;
  // Continue after the last tag handed out, by its value and then its row.
  fillKey(table, 0, s.walkValue);
  tags().setKeyValues(rec::TF__VALKEY, s.walkRow + 1);
  return stepWalk(table);
}

int32_t FirstTaggedRecord(int16_t table, rt::DataFile& file) {
  for (int32_t p = FirstTag(table); p != 0; p = NextTag(table))
    if (file.getByPointer(p)) return p;
  return 0;
}

int32_t NextTaggedRecord(int16_t table, rt::DataFile& file) {
  for (int32_t p = NextTag(table); p != 0; p = NextTag(table))
    if (file.getByPointer(p)) return p;
  return 0;
}

int32_t CountTags(int16_t table) {
  if (table == 0) return 0;
  TagState& s = state();
  if (s.cache.table == table) return s.cache.count;
  TagFileUse use;
  rt::BusyCursor busy;
  rt::DataFile& f = tags();
  fillKey(table);  // the table's first row, whatever was read before
  f.setKeyValues(rec::TF__PTRKEY);
  int32_t count = 0;
  bool ended = false;
  const auto batch = [&](int reads) {
    for (int i = 0; i < reads && !ended; ++i) {
      ended = !nextOfTable(table);
      if (!ended) ++count;
    }
    return ended;
  };
  // The first row and one batch at once: up to 100 tags are counted without a window.
  if (!batch(kCountBatch + 1)) {
    const int64_t rows = f.records();
    runProgress("Counting Tags", false, [&] { return batch(kCountBatch); },
                [&](ProgressWindow& p) {
                  p.setPercent(percentOf(count, rows));
                  p.setLower(std::to_string(count));
                });
  }
  s.cache = TagCount{table, count};
  return count;
}

void ClearTagsWindow(int16_t table) {
  if (table == 0) return;
  TagFileUse use;
  if (!hasTags(table)) return;
  TagState& s = state();
  const TagCount before = s.cache;
  s.cache = TagCount{};
  Clearing how = emptyWhenOnlyTable(table);
  if (how == Clearing::NotOnlyTable)
    how = clearOneByOne(table, before.table == table ? before.count : CountTags(table));
  tags().rec.clear();
  // After a cancel, or tags that could not be removed, the rest is counted again next time.
  s.cache = how == Clearing::Done ? TagCount{table, 0} : TagCount{};
}

bool CommitTags() {
  TagFileUse use;
  if (tags().flush()) return true;
  return TagCommitRefused(takeErrorDescription());
}

bool TagCommitRefused(const ErrorDescription& error) {
  state().cache = TagCount{};
  return say(error);
}

std::string TagsRefusedText(const ErrorDescription& error) {
  return "Tags cannot be written to " + std::string(rec::TagFileName) + ".  Error: " + error.text + ".";
}

}  // namespace shell

namespace shell {

std::shared_ptr<const std::vector<int32_t>> FewTaggedPointers(int16_t table) {
  if (table == 0) return nullptr;
  TagFileUse use;
  rt::DataFile& f = tags();
  const rt::ChangeMark mark = f.changeMark();
  auto& known = state().known;
  if (auto it = known.find(table); it != known.end() && mark.others >= 0 && it->second.mark == mark)
    return it->second.few;
  std::shared_ptr<std::vector<int32_t>> pointers;
  const TagCount cached = cachedTagCount();
  if (cached.table != table || cached.count <= kFewTags) {
    fillKey(table);
    f.setKeyValues(rec::TF__PTRKEY);
    f.send("QUICKSCAN=on");
    pointers = std::make_shared<std::vector<int32_t>>();
    while (nextOfTable(table) && pointers->size() <= static_cast<size_t>(kFewTags))
      pointers->push_back(static_cast<int32_t>(f.rec.getInt(rec::TF__PTR)));
    f.send("QUICKSCAN=off");
    if (pointers->size() > static_cast<size_t>(kFewTags)) pointers = nullptr;
    else std::sort(pointers->begin(), pointers->end());
  }
  if (mark.others >= 0) known[table] = KnownTags{mark, pointers};
  return pointers;
}

std::shared_ptr<const std::vector<int32_t>> AllTaggedPointers(int16_t table) {
  if (table == 0) return nullptr;
  TagFileUse use;
  rt::DataFile& f = tags();
  const rt::ChangeMark mark = f.changeMark();
  auto& every = state().every;
  if (auto it = every.find(table); it != every.end() && mark.others >= 0 && it->second.mark == mark) {
    EveryTag& e = it->second;
    if (!e.ownWrites.empty()) {
      e.pointers = applied(*e.pointers, e.ownWrites);
      e.ownWrites.clear();
    }
    return e.pointers;
  }
  every.erase(table);
  if (auto few = FewTaggedPointers(table)) return few;
  fillKey(table);
  f.setKeyValues(rec::TF__PTRKEY);
  f.send("QUICKSCAN=on");
  auto pointers = std::make_shared<std::vector<int32_t>>();
  while (nextOfTable(table)) pointers->push_back(static_cast<int32_t>(f.rec.getInt(rec::TF__PTR)));
  f.send("QUICKSCAN=off");
  f.rec.clear();
  // In the key's order already; a file read in another collation would not be.
  if (!std::is_sorted(pointers->begin(), pointers->end())) std::sort(pointers->begin(), pointers->end());
  if (mark.others >= 0) every[table] = EveryTag{mark, pointers, {}};
  return pointers;
}

std::vector<bool> TaggedAmong(int16_t table, const std::vector<int32_t>& pointers) {
  std::vector<bool> tagged(pointers.size(), false);
  if (table == 0 || pointers.empty()) return tagged;
  TagFileUse use;
  std::vector<bool> found =
      tags().keysFound(rec::TF__PTRKEY, pointers.size(), [&](size_t i) { fillKey(table, pointers[i]); });
  tags().rec.clear();
  // A tag file that cannot be read shows no tags, as a single test would.
  if (found.size() == pointers.size())
    for (size_t i = 0; i < pointers.size(); ++i) tagged[i] = found[i] && pointers[i] != 0;
  return tagged;
}

}  // namespace shell
