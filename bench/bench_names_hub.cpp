// "Names And Information" over the 1,000,000 names of bench_browse, beside the same work
// done directly with SQLite.
//
// The real names list and its window (a list of 16 rows), driven as a user drives it (an
// event, then until the program rests): opening it; on each of the six tabs choosing the
// tab, a locator keystroke, a locator entry taken with Tab, PgDn, PgUp, End, Home and a
// thumb drag; Show Tagged with 10 tags among the million and again with 100,000 (toggling
// on, PgDn, Next Tag, Prev Tag, the thumb, the rebuild when the list regains the focus,
// toggling off); Tag and Untag of one row; BM_EventRoundTrip, an event the list does
// nothing with. Beside them, each page as many rows as the list shows:
// BM_KeysetPage_Sqlite (one page in the tab's key from a key value), BM_PageForward_Sqlite
// (the page after the last, page after page from the first, for PgDn), BM_PageBackward_Sqlite
// (the page before the first, page after page from the last, for PgUp), BM_LetterPages_Sqlite
// (a letter's page, then the first page, for the locator's letter and Backspace),
// BM_StopPages_Sqlite (the page at a thumb stop made as the list makes it), BM_TabPage_Sqlite
// (the highlighted record by its pointer, then the page from it), BM_EdgePage_Sqlite (the
// first page, or the last read from the end, for Home and End), BM_HubOpen_Sqlite (the file
// opened, the first page and the thumb stops' end rows), BM_TagPage_Sqlite (a tag
// committed, then the page and the last record), BM_TaggedPage_Sqlite (a page over the
// tagged pointers alone) and BM_PageAndTags_Sqlite (Show Tagged off: a page of every
// name, and its tags where they are many). Each list operation's ratio is printed as it
// stands and less one event round trip.
//
// Reported besides: Tag All over a tab of 100,000 names against BM_TagRows_Sqlite (the
// same names read in the same order and the same tag rows inserted directly, committed
// every 20 ms as the program commits); a keyed search tagging 1,000 of the million; a search
// with no usable key, unpaced, against BM_Scan_Sqlite (the same test on every record); the
// report of tagged contacts with 10 tags; and the file layer's views that step past
// refused blocks of keys, over MAI:KEYCONTACT and MAI:KEYLEVEL where 1,000 names pass.
//   records_read  rows read from the names file (the ones a filter refused included)
// The ratios are printed after the table.
//   bench_names_hub [--benchmark_filter=...]   (files are built in a folder of this run under TMPDIR)
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/names_file.h"
#include "bench/program_bench.h"
#include "contacts/contacts.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/schema.h"
#include "runtime/file/transaction.h"
#include "runtime/file/view.h"
#include "runtime/value/date.h"
#include "shell/records/mail.h"
#include "shell/records/plf.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = program_bench::dataRoot("hub");
const fs::path kMillion = kRoot / "million";
const fs::path kSmall = kRoot / "small";
constexpr int64_t kNames = 1000000;
constexpr int64_t kSmallNames = 100000;
// The rows of the file layer's views that step past refused blocks of keys.
constexpr int kRows = 20;
// 1,000 names share a last name the search finds, 1,000 have a follow-up date and a level.
constexpr int kMarked = 1000;
const char* const kSearchName = "Qqsearch";

// The keys of the six tabs, in tab order, and the locator entry of each.
const rt::Key* const kTabKeys[] = {&rec::MAI_KEYFIRSTNAME, &rec::MAI_KEYLASTNAME, &rec::MAI_KEYCOMPANYNAME,
                                   &rec::MAI_KEYCITY,      &rec::MAI_KEYSTATE,    &rec::MAI_KEYZIP};
const char* const kLocators[] = {"?FirstNameLocator", "?LastNameLocator", "?CompanyLocator",
                                 "?CityLocator",      "?StateLocator",    "?ZipLocator"};
const char* locator(int tab) { return kLocators[tab - 1]; }
char typed(int tab, int n) { return tab == 6 ? static_cast<char>('1' + n % 9) : static_cast<char>('a' + n % 26); }

int64_t namesRead() { return rt::rowsReadFrom("MAIL"); }

using program_bench::inFolder;

// The names (a kept copy when an earlier run built them), an empty branding file, and the
// marked names.
void ensureMillion() {
  static bool done = false;
  if (done) return;
  done = true;
  inFolder(kMillion);
  bench_names::ensureNamesFile(kNames);
  rt::DataFile plf(rec::PLF);
  if (!plf.open()) plf.create();
  rt::DataFile f(rec::MAIL);
  f.open();
  if (f.getByPointer(1) && f.rec.getString(rec::MAI_LASTNAME).rfind(kSearchName, 0) == 0) return;
  rt::beginTransaction(f, 2);
  for (int i = 0; i < kMarked; ++i) {
    if (f.getByPointer(1 + i * 1000)) {
      f.rec.setString(rec::MAI_LASTNAME, kSearchName + std::to_string(i));
      f.put();
    }
    if (f.getByPointer(501 + i * 1000)) {
      f.rec.setInt(rec::MAI_CONTDAY, rt::makeDate(3, 15, 2024) + i % 60);
      f.rec.setInt(rec::MAI_LEVEL, 1 + i % 9);
      f.put();
    }
  }
  rt::commitTransaction();
}

void ensureSmall() {
  inFolder(kSmall);
  bench_names::ensureNamesFile(kSmallNames);
  rt::DataFile plf(rec::PLF);
  if (!plf.open()) plf.create();
}

// ---- Tags straight in the tag file ----

struct TagWriter {
  explicit TagWriter(const fs::path& folder) {
    sqlite3_open_v2((folder / "TagFile_.KVD").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_prepare_v2(db, "INSERT INTO records(ver, rec, k0, k1) VALUES(1, ?1, ?2, ?3)", -1, &insert, nullptr);
  }
  ~TagWriter() {
    sqlite3_finalize(erase);
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }
  void clear() { sqlite3_exec(db, "DELETE FROM records", nullptr, nullptr, nullptr); }
  // A tag row inserted with its two keys.
  void write(const rt::Record& r) {
    sqlite3_bind_blob(insert, 1, r.bytes(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
    for (int k = 0; k < 2; ++k) {
      const std::string key = rt::keys::encode(*rec::TagFile_.keys[static_cast<size_t>(k)], r.bytes());
      sqlite3_bind_blob(insert, 2 + k, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  // The tag of one name written or removed and committed on its own, as Tag and Untag
  // write it.
  void tagOne(int32_t pointer, bool on) {
    rt::Record r(rec::TagFile_);
    r.setInt(rec::TF__TBL, rec::NamesTagTable);
    r.setInt(rec::TF__PTR, pointer);
    r.setString(rec::TF__VAL, "x");
    if (!on) {
      if (!erase)
        sqlite3_prepare_v2(db, ("DELETE FROM records WHERE " + rt::schema::keyColumn(0) + " = ?1").c_str(), -1, &erase,
                           nullptr);
      const std::string key = rt::keys::encode(rec::TF__PTRKEY, r.bytes());
      sqlite3_bind_blob(erase, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      sqlite3_step(erase);
      sqlite3_reset(erase);
      return;
    }
    write(r);
  }
  // The names tag table's rows for `count` pointers spread evenly over `names`.
  void tag(int64_t count, int64_t names) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    rt::Record r(rec::TagFile_);
    for (int64_t i = 0; i < count; ++i) {
      r.clear();
      r.setInt(rec::TF__TBL, rec::NamesTagTable);
      r.setInt(rec::TF__PTR, 1 + i * (names / count) + 7);
      r.setString(rec::TF__VAL, "x");
      write(r);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  // What Tag All does, bare: every name of `folder`'s file read in first-name order (its
  // record and memos), a tag row written for it with its first name as the tag's value,
  // committed as the program's batches commit, after about 20 ms of work.
  void tagAll(const fs::path& folder) {
    program_bench::Sqlite names(folder, rec::MAIL);
    names.prepare(program_bench::selectInOrder(rec::MAIL, &rec::MAI_KEYFIRSTNAME));
    rt::Record name(rec::MAIL), r(rec::TagFile_);
    using Clock = std::chrono::steady_clock;
    Clock::time_point began;
    bool open = false;
    while (sqlite3_step(names.s) == SQLITE_ROW) {
      if (!open) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        began = Clock::now();
        open = true;
      }
      program_bench::loadRow(names.s, name);
      r.clear();
      r.setInt(rec::TF__TBL, rec::NamesTagTable);
      r.setInt(rec::TF__PTR, sqlite3_column_int64(names.s, rt::schema::kColId));
      r.setString(rec::TF__VAL, name.getText(rec::MAI_FIRSTNAME));
      write(r);
      if (Clock::now() - began >= std::chrono::milliseconds(20)) {
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        open = false;
      }
    }
    if (open) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* erase = nullptr;
};

// ---- The names list ----

// The names list in the folder `folder`; the current folder is the million's otherwise.
void namesList(const fs::path& folder) {
  fs::current_path(folder);
  contacts::VORNA001();
  fs::current_path(kMillion);
}

class Bench : public program_bench::Driver {
 public:
  Bench() : Driver(prepared()) {}
  void open(const char* which = "?Million") { press(which); }

 private:
  static std::function<void()> prepared() {
    ensureSmall();
    ensureMillion();
    rt::setClockForTesting([] { return rt::makeDate(3, 15, 2024); });
    return program_bench::opener(kRoot, {{"?Million", [] { namesList(kMillion); }},
                                         {"?Small", [] { namesList(kSmall); }}});
  }
};

// The program of the list benchmarks; the searches and the report run programs of their
// own, one at a time, after it ended.
Bench& bench() { return program_bench::program<Bench>(); }

using program_bench::readCounter;
using Op = std::function<void(Bench&, int)>;

// Runs `op` on the list opened on tab `tab`, `before` untimed ahead of each.
void onTab(benchmark::State& state, int tab, const Op& before, const Op& op) {
  Bench& b = bench();
  b.open();
  b.tab(tab);
  program_bench::measure(
      state, [&](int n) { op(b, n); },
      {.before = before ? std::function<void(int)>([&](int n) { before(b, n); }) : nullptr},
      {program_bench::rowsRead("MAIL")});
  b.close();
}
void onTab(benchmark::State& state, int tab, const Op& op) { onTab(state, tab, nullptr, op); }

int tabOf(benchmark::State& state) { return static_cast<int>(state.range(0)); }

// An event the list takes and does nothing with: what every list operation costs besides
// its work.
void BM_EventRoundTrip(benchmark::State& state) {
  onTab(state, 1, [](Bench& b, int) { b.nothing(); });
}

void BM_HubOpen(benchmark::State& state) {
  bench().eachOpening(state, "?Million", {}, {program_bench::rowsRead("MAIL")});
}

// Choosing tab N from the tab before it (chosen untimed).
void BM_Tab(benchmark::State& state) {
  const int tab = tabOf(state);
  onTab(state, tab, [tab](Bench& b, int) { b.tab(tab == 1 ? 2 : tab - 1); }, [tab](Bench& b, int) { b.tab(tab); });
}
// A character, then Backspace: each keystroke locates again.
void BM_LocatorKey(benchmark::State& state) {
  const int tab = tabOf(state);
  onTab(state, tab, [tab](Bench& b, int n) { b.key(n % 2 == 0 ? typed(tab, n / 2) : rt::key::Backspace); });
}
// Two characters typed into the tab's locator entry, then Tab: the desktop hands the text
// over once as it leaves the entry, and that edit takes the entry.
void BM_LocatorEntry(benchmark::State& state) {
  const int tab = tabOf(state);
  onTab(state, tab, [tab](Bench& b, int n) { b.type(locator(tab), std::string(1, typed(tab, n)) + typed(tab, n * 7)); });
}
void BM_PageDown(benchmark::State& state) {
  onTab(state, tabOf(state), [](Bench& b, int n) { if (n % 50 == 0) b.key(rt::key::Home); },
        [](Bench& b, int) { b.key(rt::key::PgDn); });
}
void BM_PageUp(benchmark::State& state) {
  onTab(state, tabOf(state), [](Bench& b, int n) { if (n % 50 == 0) b.key(rt::key::End); },
        [](Bench& b, int) { b.key(rt::key::PgUp); });
}
void BM_End(benchmark::State& state) {
  onTab(state, tabOf(state), [](Bench& b, int) { b.key(rt::key::Home); }, [](Bench& b, int) { b.key(rt::key::End); });
}
void BM_Home(benchmark::State& state) {
  onTab(state, tabOf(state), [](Bench& b, int) { b.key(rt::key::End); }, [](Bench& b, int) { b.key(rt::key::Home); });
}
void BM_ThumbDrag(benchmark::State& state) {
  onTab(state, tabOf(state), [](Bench& b, int n) { b.drag(2 + (n * 37) % 97); });
}

// Tag and Untag of the highlighted row (Untag of the row tagged just before, untimed).
void BM_TagOne(benchmark::State& state) {
  const bool untag = state.range(0) == 1;
  TagWriter(kMillion).clear();
  onTab(state, 1, [untag](Bench& b, int) {
          b.key(rt::key::Home);
          if (untag) {
            b.press("?Tag");
            b.key(rt::key::Home);
          }
        },
        [untag](Bench& b, int) { b.press(untag ? "?Untag" : "?Tag"); });
  TagWriter(kMillion).clear();
}

// ---- Show Tagged: argument the number of tags among the million ----

void tagged(benchmark::State& state, const Op& before, const Op& op) {
  {
    TagWriter w(kMillion);
    w.clear();
    w.tag(state.range(0), kNames);
  }
  onTab(
      state, 1,
      [&before](Bench& b, int n) {
        if (n == 0) b.press("?ShowTagged");
        if (before) before(b, n);
      },
      op);
  TagWriter(kMillion).clear();
}

// Show Tagged is on ahead of every iteration's untimed part (the first one turns it on):
// the untimed part turns it off for the toggle on, and back on for the toggle off.
void BM_ShowTaggedOn(benchmark::State& state) {
  tagged(state, [](Bench& b, int) { b.press("?ShowTagged"); }, [](Bench& b, int) { b.press("?ShowTagged"); });
}
void BM_ShowTaggedOff(benchmark::State& state) {
  tagged(state, [](Bench& b, int n) { if (n > 0) b.press("?ShowTagged"); }, [](Bench& b, int) { b.press("?ShowTagged"); });
}
void BM_TaggedPageDown(benchmark::State& state) {
  tagged(state, [](Bench& b, int n) { if (n % 20 == 0) b.key(rt::key::Home); }, [](Bench& b, int) { b.key(rt::key::PgDn); });
}
// From the fifth row Next Tag, then Prev Tag back: neither reaches an end.
void BM_TaggedNextTag(benchmark::State& state) {
  const bool prev = state.range(1) == 1;
  tagged(state,
         [](Bench& b, int) {
           b.key(rt::key::Home);
           for (int i = 0; i < 4; ++i) b.key(rt::key::Down);
         },
         [prev](Bench& b, int) { b.press(prev ? "?PrevTag" : "?NextTag"); });
}
void BM_TaggedThumb(benchmark::State& state) {
  tagged(state, nullptr, [](Bench& b, int n) { b.drag(2 + (n * 37) % 97); });
}
void BM_TaggedGainFocus(benchmark::State& state) {
  tagged(state, nullptr, [](Bench& b, int) { b.gainFocus(); });
}

// ---- Bare pages straight from SQLite ----

// The rows the names list shows: a bare page reads as many.
int listRows() {
  static const int rows = bench().rowsOf("?Million");
  return rows;
}

void BM_KeysetPage_Sqlite(benchmark::State& state) {
  ensureMillion();
  const int tab = tabOf(state);
  const rt::Key& key = *kTabKeys[tab - 1];
  int n = 0;
  program_bench::keysetPage(state, kMillion, rec::MAIL, key, listRows(), [&](rt::Record& r, int) {
    r.setString(*key.components[0].field, std::string(1, typed(tab, n)) + typed(tab, n * 7));
    ++n;
  });
}

// PgDn's: the page after the last one read, page after page from the first (read again,
// untimed, every 50 pages as the list goes Home), so that the same pages pass through the
// caches as the list's do; pages from a few typed keys stay in the processor's caches.
void BM_PageForward_Sqlite(benchmark::State& state) {
  ensureMillion();
  program_bench::KeysetPages bare(kMillion, rec::MAIL, *kTabKeys[tabOf(state) - 1], listRows());
  program_bench::pagesInTurn(state, bare, true, 50);
}

// PgUp's: the page before the first one read, page after page from the last (read again,
// untimed, every 50 pages as the list goes to its end).
void BM_PageBackward_Sqlite(benchmark::State& state) {
  ensureMillion();
  program_bench::KeysetPages bare(kMillion, rec::MAIL, *kTabKeys[tabOf(state) - 1], listRows());
  program_bench::pagesInTurn(state, bare, false, 50);
}

// A locator keystroke's: a letter's page, then the first page as Backspace clears it.
void BM_LetterPages_Sqlite(benchmark::State& state) {
  ensureMillion();
  const int tab = tabOf(state);
  program_bench::KeysetPages bare(kMillion, rec::MAIL, *kTabKeys[tab - 1], listRows());
  int n = 0;
  for (auto _ : state) {
    bare.pageFrom(n % 2 == 0 ? std::string(1, typed(tab, n / 2)) : std::string());
    ++n;
  }
  readCounter(state, bare.rowsRead());
}

// A thumb drag's on the first tab: the page at the stop dragged to, the stops made as the
// list makes them from the tab's first and last record.
void BM_StopPages_Sqlite(benchmark::State& state) {
  ensureMillion();
  program_bench::KeysetPages bare(kMillion, rec::MAIL, *kTabKeys[tabOf(state) - 1], listRows());
  const std::vector<std::string> stops = bare.textStops();
  const int64_t before = bare.rowsRead();
  int n = 0;
  for (auto _ : state) bare.pageFrom(stops[static_cast<size_t>(1 + (n++ * 37) % 97)]);
  readCounter(state, bare.rowsRead() - before);
}

// A tab change's: the highlighted record (the first in first-name order, where the list
// opens and stands throughout) read again by its pointer, and the page in the tab's key
// from that record, as the list reads it to keep the record highlighted in the new order.
void BM_TabPage_Sqlite(benchmark::State& state) {
  ensureMillion();
  int64_t first = 0;
  {
    program_bench::Sqlite q(kMillion, rec::MAIL);
    q.prepare(program_bench::selectInOrder(rec::MAIL, &rec::MAI_KEYFIRSTNAME) + " LIMIT 1");
    if (sqlite3_step(q.s) == SQLITE_ROW) first = sqlite3_column_int64(q.s, rt::schema::kColId);
  }
  const int tab = tabOf(state);
  program_bench::PageAtRecord bare(kMillion, rec::MAIL, *kTabKeys[tab - 1], listRows());
  // The tab chosen before, its page read untimed before each change as the list's is: the
  // pages of both orders pass through the processor's caches on both sides.
  program_bench::PageAtRecord before(kMillion, rec::MAIL, *kTabKeys[tab == 1 ? 1 : tab - 2], listRows());
  program_bench::tabChanges(state, bare, before, first);
}

// End and Home's: the last page in the tab's key read from its end (argument 1), or the
// first page (0).
void BM_EdgePage_Sqlite(benchmark::State& state) {
  ensureMillion();
  const bool last = state.range(1) == 1;
  program_bench::KeysetPages page(kMillion, rec::MAIL, *kTabKeys[state.range(0) - 1], listRows());
  for (auto _ : state) last ? page.lastPage() : page.pageFrom("");
  readCounter(state, page.rowsRead());
}

// The opening's: the file opened, the first page in first-name order and the key's first
// and last record, which the first tab's thumb stops lie between.
void BM_HubOpen_Sqlite(benchmark::State& state) {
  ensureMillion();
  program_bench::listReads(state, kMillion, rec::MAIL, rec::MAI_KEYFIRSTNAME, listRows(), [](rt::Record&, int) {},
                           {.opens = true, .stops = true});
}

// One page in first-name order from a key value over the tagged pointers alone. Tags that
// all fit on one page are read from the start: the list then shows every one of them,
// wherever it stands.
void BM_TaggedPage_Sqlite(benchmark::State& state) {
  ensureMillion();
  std::vector<int64_t> pointers;
  for (int64_t i = 0; i < state.range(0); ++i) pointers.push_back(1 + i * (kNames / state.range(0)) + 7);
  const int rows = listRows();
  const bool all = state.range(0) <= rows;
  program_bench::taggedPage(state, kMillion, rec::MAIL, rec::MAI_KEYFIRSTNAME, pointers, rows,
                            [all](rt::Record& r, int n) {
                              if (!all) r.setString(rec::MAI_FIRSTNAME, std::string(1, typed(1, n)));
                            });
}

// Show Tagged off bare, argument the number of tags: a page of every name in the first
// tab's key from a key value and, where the tags are too many for the list to keep their
// pointers, which of the page's records are tagged, asked of the tag file in one statement
// as the list asks it.
void BM_PageAndTags_Sqlite(benchmark::State& state) {
  ensureMillion();
  const int64_t tags = state.range(0);
  {
    TagWriter w(kMillion);
    w.clear();
    w.tag(tags, kNames);
  }
  {
    program_bench::Sqlite names(kMillion, rec::MAIL);
    program_bench::Sqlite tagFile(kMillion, rec::TagFile_);
    for (sqlite3* db : {names.db, tagFile.db})
      program_bench::useFileLayerCache(db);
    const std::string col =
        rt::schema::keyColumn(program_bench::keyNumber(rec::MAIL, rec::MAI_KEYFIRSTNAME));
    names.prepare("SELECT " + rt::schema::rowColumns(rec::MAIL) + " FROM records WHERE " + col + " >= ?1 ORDER BY " +
                  col + ", id LIMIT ?2");
    std::string among = "SELECT DISTINCT " + rt::schema::keyColumn(0) + " FROM records WHERE " +
                        rt::schema::keyColumn(0) + " IN (";
    const int rows = listRows();
    for (int i = 1; i <= rows; ++i) among += (i > 1 ? ", ?" : "?") + std::to_string(i);
    tagFile.prepare(among + ")");
    const bool asked = tags > shell::kFewTags;
    rt::Record r(rec::MAIL), tag(rec::TagFile_);
    int64_t read = 0, tagged = 0;
    int n = 0;
    for (auto _ : state) {
      r.clear();
      r.setString(rec::MAI_FIRSTNAME, std::string(1, typed(1, n++)));
      const std::string from = rt::keys::encode(rec::MAI_KEYFIRSTNAME, r.bytes());
      sqlite3_bind_blob(names.s, 1, from.data(), static_cast<int>(from.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(names.s, 2, rows);
      int row = 0;
      while (sqlite3_step(names.s) == SQLITE_ROW) {
        program_bench::loadRow(names.s, r);
        ++read;
        if (!asked) continue;
        tag.clear();
        tag.setInt(rec::TF__TBL, rec::NamesTagTable);
        tag.setInt(rec::TF__PTR, static_cast<int32_t>(sqlite3_column_int64(names.s, rt::schema::kColId)));
        const std::string key = rt::keys::encode(rec::TF__PTRKEY, tag.bytes());
        sqlite3_bind_blob(tagFile.s, ++row, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      }
      sqlite3_reset(names.s);
      if (asked) {
        while (sqlite3_step(tagFile.s) == SQLITE_ROW) ++tagged;
        sqlite3_reset(tagFile.s);
      }
    }
    benchmark::DoNotOptimize(tagged);
    readCounter(state, read);
  }
  TagWriter(kMillion).clear();
}

// Tag and Untag bare: the tag written or removed and committed, then the page the list
// shows again from the first name with the last record (the first tab's thumb stops).
void BM_TagPage_Sqlite(benchmark::State& state) {
  ensureMillion();
  const bool untag = state.range(0) == 1;
  constexpr int32_t kPointer = 12345;
  TagWriter w(kMillion);
  w.clear();
  program_bench::KeysetPages page(kMillion, rec::MAIL, rec::MAI_KEYFIRSTNAME, listRows());
  for (auto _ : state) {
    if (untag) {
      state.PauseTiming();
      w.tagOne(kPointer, true);
      state.ResumeTiming();
    }
    w.tagOne(kPointer, !untag);
    page.pageFrom("");
    page.lastRecord();
    if (!untag) {
      state.PauseTiming();
      w.tagOne(kPointer, false);
      state.ResumeTiming();
    }
  }
  w.clear();
  readCounter(state, page.rowsRead());
}

// ---- Tag All over 100,000 names ----

void BM_TagAll(benchmark::State& state) {
  Bench& b = bench();
  program_bench::measure(state, [&](int) { b.press("?TagAll"); },
                         {.before =
                              [&](int) {
                                TagWriter(kSmall).clear();
                                b.open("?Small");
                              },
                          .after = [&](int) { b.close(); }},
                         {program_bench::rowsRead("MAIL")});
  TagWriter(kSmall).clear();
}

// Tag All's bare counterpart (TagWriter::tagAll).
void BM_TagRows_Sqlite(benchmark::State& state) {
  ensureSmall();
  for (auto _ : state) {
    state.PauseTiming();
    TagWriter w(kSmall);
    w.clear();
    state.ResumeTiming();
    w.tagAll(kSmall);
  }
  TagWriter(kSmall).clear();
}

// ---- Searches and the report, unpaced, as the program's main thread ----

void search() {
  rt::ProcedureRequest = rt::RequestSearch;
  contacts::VORNA023();
}

// Argument 0: the last name, by its key (1,000 matches); 1: the address, which no key
// holds, so every record is read (no match).
void BM_Search(benchmark::State& state) {
  ensureMillion();
  fs::current_path(kMillion);
  const bool keyed = state.range(0) == 0;
  const std::string script = std::string("type \"") + (keyed ? "qqsearch\" into ?LastName" : "zzzz\" into ?Address") +
                             "\npress \"Begin Search\"\npress \"Select\"\nwait 6000s\n" +
                             (keyed ? "" : "answer Ok\npress \"Cancel\"\n");
  program_bench::runEach(state, script, search, "the search", {.before = [](int) { TagWriter(kMillion).clear(); }},
                         {program_bench::rowsRead("MAIL")});
  TagWriter(kMillion).clear();
}

// The search's test on every record straight from SQLite: the address in capitals
// compared with the criterion's beginning.
void BM_Scan_Sqlite(benchmark::State& state) {
  ensureMillion();
  program_bench::walk(state, kMillion, rec::MAIL, program_bench::selectInOrder(rec::MAIL, nullptr),
                      [](const rt::Record& r) {
                        std::string a = r.getString(rec::MAI_ADDRESS);
                        for (char& c : a) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                        return a.rfind("ZZZZ", 0) == 0;
                      });
}

void BM_TaggedReport(benchmark::State& state) {
  ensureMillion();
  {
    TagWriter w(kMillion);
    w.clear();
    w.tag(10, kNames);
  }
  fs::current_path(kMillion);
  program_bench::printEach(state, program_bench::kPrintReport, contacts::VORNA002, {}, {program_bench::rowsRead("MAIL")});
  TagWriter(kMillion).clear();
}

// ---- The file layer: views that step past refused blocks of keys ----

// Argument 0: "(Mai:ContDay > 0)" over MAI:KEYCONTACT; 1: "(MAI:Level <> ' ')" over
// MAI:KEYLEVEL. Second argument: 0 the first page, 1 the next, 2 the last, 3 the previous.
void BM_SkippingView(benchmark::State& state) {
  ensureMillion();
  fs::current_path(kMillion);
  rt::DataFile f(rec::MAIL);
  f.open();
  f.send("QUICKSCAN=on");
  rt::View v(f);
  const bool level = state.range(0) == 1;
  v.setKey(level ? rec::MAI_KEYLEVEL : rec::MAI_KEYCONTACT);
  v.setFilter(level ? "(MAI:Level <> ' ')" : "(Mai:ContDay > 0)");
  v.open();
  const int which = static_cast<int>(state.range(1));
  const bool forward = which < 2;
  int64_t read = 0, shown = 0;
  for (auto _ : state) {
    state.PauseTiming();
    v.setToStart();
    if (which == 1 || which == 3)
      for (int i = 0; i < kRows; ++i) forward ? v.next() : v.previous();
    const int64_t start = namesRead();
    state.ResumeTiming();
    for (int i = 0; i < kRows && (forward ? v.next() : v.previous()); ++i) ++shown;
    read += namesRead() - start;
  }
  readCounter(state, read);
  state.counters["rows_shown"] = benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kAvgIterations);
}

// The list operations tab by tab, each beside its bare side (see inTurn).
const bool kTabOperations = [] {
  using program_bench::inTurn;
  inTurn("BM_EventRoundTrip", BM_EventRoundTrip);
  inTurn("BM_HubOpen", BM_HubOpen);
  inTurn("BM_HubOpen_Sqlite", BM_HubOpen_Sqlite);
  for (int64_t tab = 1; tab <= 6; ++tab) {
    inTurn("BM_Tab", BM_Tab, {tab});
    inTurn("BM_TabPage_Sqlite", BM_TabPage_Sqlite, {tab});
    inTurn("BM_LocatorKey", BM_LocatorKey, {tab});
    inTurn("BM_LetterPages_Sqlite", BM_LetterPages_Sqlite, {tab});
    inTurn("BM_LocatorEntry", BM_LocatorEntry, {tab});
    inTurn("BM_ThumbDrag", BM_ThumbDrag, {tab});
    // Only the first tab has thumb stops: a drag on the others moves nothing.
    if (tab == 1) inTurn("BM_StopPages_Sqlite", BM_StopPages_Sqlite, {tab});
    inTurn("BM_KeysetPage_Sqlite", BM_KeysetPage_Sqlite, {tab});
    inTurn("BM_PageDown", BM_PageDown, {tab});
    inTurn("BM_PageForward_Sqlite", BM_PageForward_Sqlite, {tab});
    inTurn("BM_PageUp", BM_PageUp, {tab});
    inTurn("BM_PageBackward_Sqlite", BM_PageBackward_Sqlite, {tab});
    inTurn("BM_Home", BM_Home, {tab});
    inTurn("BM_EdgePage_Sqlite", BM_EdgePage_Sqlite, {tab, 0});
    inTurn("BM_End", BM_End, {tab});
    inTurn("BM_EdgePage_Sqlite", BM_EdgePage_Sqlite, {tab, 1});
  }
  return true;
}();

// Tag and Untag, then Show Tagged with each number of tags, beside their bare sides.
const bool kTagOperations = [] {
  using program_bench::inTurn;
  for (int64_t untag = 0; untag <= 1; ++untag) {
    inTurn("BM_TagOne", BM_TagOne, {untag});
    inTurn("BM_TagPage_Sqlite", BM_TagPage_Sqlite, {untag});
  }
  for (int64_t tags : {10, 100000}) {
    inTurn("BM_ShowTaggedOn", BM_ShowTaggedOn, {tags});
    inTurn("BM_TaggedPageDown", BM_TaggedPageDown, {tags});
    inTurn("BM_TaggedPage_Sqlite", BM_TaggedPage_Sqlite, {tags});
    inTurn("BM_TaggedNextTag", BM_TaggedNextTag, {tags, 0});
    inTurn("BM_TaggedNextTag", BM_TaggedNextTag, {tags, 1});
    inTurn("BM_TaggedThumb", BM_TaggedThumb, {tags});
    inTurn("BM_TaggedGainFocus", BM_TaggedGainFocus, {tags});
    inTurn("BM_ShowTaggedOff", BM_ShowTaggedOff, {tags});
    inTurn("BM_PageAndTags_Sqlite", BM_PageAndTags_Sqlite, {tags});
  }
  return true;
}();
BENCHMARK(BM_TagAll)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_TagRows_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Search)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Search)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Scan_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_TaggedReport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SkippingView)->ArgsProduct({{0, 1}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond)->UseRealTime();

void ratios(program_bench::RatioReporter& r) {
  const std::string event = "BM_EventRoundTrip/real_time";
  for (const auto& [name, t] : r.times()) {
    const auto slash = name.find('/');
    const std::string base = name.substr(0, slash);
    // Each list operation over its bare side, then less one event round trip.
    const auto both = [&](const std::string& bare) {
      r.ratio(name, bare, name);
      r.eventRatio(name, bare, event);
    };
    if (base == "BM_HubOpen") both("BM_HubOpen_Sqlite/real_time");
    if (base == "BM_Tab") both("BM_TabPage_Sqlite" + name.substr(slash));
    const std::string tab = name.substr(slash, name.find('/', slash + 1) - slash);
    if (base == "BM_Home") both("BM_EdgePage_Sqlite" + tab + "/0/real_time");
    if (base == "BM_End") both("BM_EdgePage_Sqlite" + tab + "/1/real_time");
    if (base == "BM_LocatorEntry") both("BM_KeysetPage_Sqlite" + name.substr(slash));
    if (base == "BM_PageDown") both("BM_PageForward_Sqlite" + name.substr(slash));
    if (base == "BM_PageUp") both("BM_PageBackward_Sqlite" + name.substr(slash));
    if (base == "BM_LocatorKey") both("BM_LetterPages_Sqlite" + name.substr(slash));
    if (base == "BM_ThumbDrag")
      both((tab == "/1" ? "BM_StopPages_Sqlite" : "BM_KeysetPage_Sqlite") + name.substr(slash));
    if (base == "BM_TagOne") both("BM_TagPage_Sqlite" + name.substr(slash));
    // Show Tagged off shows every name again: a page in the first tab's key, its tags.
    if (base == "BM_ShowTaggedOff") both("BM_PageAndTags_Sqlite" + name.substr(slash));
    for (const char* list : {"BM_ShowTaggedOn", "BM_TaggedPageDown", "BM_TaggedThumb", "BM_TaggedGainFocus",
                             "BM_TaggedNextTag"})
      if (base == list) {
        const std::string count = name.substr(slash + 1, name.find('/', slash + 1) - slash - 1);
        both("BM_TaggedPage_Sqlite/" + count + "/real_time");
      }
  }
  r.ratio("BM_TagAll/iterations:3/real_time", "BM_TagRows_Sqlite/iterations:3/real_time");
  r.ratio("BM_Search/1/iterations:1/real_time", "BM_Scan_Sqlite/iterations:1/real_time");
}

}  // namespace

int main(int argc, char** argv) {
  return program_bench::run(argc, argv, {.qt = true, .before = contacts::registerProcedures, .ratios = ratios});
}
