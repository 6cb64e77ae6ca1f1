// The downline over a names file of 100,000 members ten levels deep (10,000 a level, the
// sponsor ids forming the tree) and 100,000 clients of level 0, beside the same work done
// directly with SQLite. One member in a hundred carries the company code ZETA, the others
// one of nine more.
//
//   BM_SearchUpline            "Search Upline" from a member on level 10: nine sponsors
//                              read by their id and marked; beside BM_SearchUpline_Sqlite,
//                              the same keyed reads and writes as statements of their own
//   BM_Genealogy/1000|0        the genealogy to page files on the real clock, with 1,000 members
//                              tagged or with none (every record), printed once untimed first;
//                              beside BM_GenealogyPages_Sqlite, the same records walked in the
//                              level key's order and the same pages made straight
//                              (bench/bare_pages.h)
//   BM_Levels*                 the levels browse driven as a user drives it: opening, PgDn,
//                              "Enter Level:" 5, typing 7, a thumb drag, Show Tagged over
//                              1,000 tags; beside BM_LevelsPage_Sqlite, the bare keyset page
//                              (for the opening BM_LevelsOpen_Sqlite: the file opened, the
//                              page and the key's ends for the thumb's stops; for Show
//                              Tagged BM_LevelsTaggedPage_Sqlite, the page over the tagged
//                              members alone), each taken less one BM_EventRoundTrip, an
//                              event the list ignores
//   BM_UplineListOpen          the up-line list with 120 marked members; no key holds the
//                              mark, so it reads the level key until its page is full;
//                              beside BM_UplinePage_Sqlite, the same scan with the same test
//   BM_CompanyCodeSearch       tagging the 1,000 ZETA members on the real clock; beside
//                              BM_CompanyScan_Sqlite, every record read in file order and
//                              tested, the matches tagged in one transaction
//   BM_ClearViewAbove          clearing 120 marks, unpaced; beside BM_ClearScan_Sqlite, every
//                              record read in file order and the marked ones written back
//   records_read               records the program (or the bare work) read
// The ratios are printed after the table.
//   bench_downline [--benchmark_filter=...]   (files are built in a folder of this run under TMPDIR)
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bare_pages.h"
#include "bench/program_bench.h"
#include "bench/search_run.h"
#include "contacts/contacts.h"
#include "contacts/downline_lists.h"
#include "contacts/highlighted_member.h"
#include "contacts/upline.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/schema.h"
#include "runtime/file/transaction.h"
#include "runtime/value/codepage.h"
#include "runtime/value/date.h"
#include "runtime/value/text.h"
#include "shell/records/mail.h"
#include "shell/records/tagfile.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = program_bench::dataRoot("downline");
constexpr int kMembers = 100000, kClients = 100000, kPerLevel = kMembers / 10;
constexpr int kMarked = 120;
constexpr int kZetaEvery = 100;  // member m carries ZETA when m % 100 == 7: 1,000 of them

// Member m (0-based, pointer m + 1) stands on level 1 + m / 10,000; on level 2 and below,
// his sponsor is the member of the level above at half his place there.
int levelOf(int m) { return 1 + m / kPerLevel; }
int sponsorOf(int m) { return (levelOf(m) - 2) * kPerLevel + (m % kPerLevel) / 2; }
std::string idOf(int m) { return "M" + std::to_string(m); }
// Letters made from the number, so a sponsor's name is known without reading him.
std::string nameOf(int n, int salt) {
  std::string s(6, 'a');
  uint64_t v = static_cast<uint64_t>(n) * 2654435761u + static_cast<uint64_t>(salt) * 40503u;
  for (char& c : s) {
    c = static_cast<char>('a' + v % 26);
    v /= 26;
  }
  s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}
bool isZeta(int m) { return m % kZetaEvery == 7; }

void fill(rt::Record& r, int64_t number, std::mt19937_64&) {
  const int n = static_cast<int>(number);
  r.setString(rec::MAI_FIRSTNAME, nameOf(n, 1));
  r.setString(rec::MAI_LASTNAME, nameOf(n, 2));
  r.setString(rec::MAI_CITY, nameOf(n, 3));
  r.setString(rec::MAI_STATE, "TX");
  r.setInt(rec::MAI_DATE, rt::makeDate(1, 1, 2020) + n % 1500);
  if (n >= kMembers) return;  // a client: level 0, no sponsor
  r.setString(rec::MAI_IDNUMBER, idOf(n));
  r.setInt(rec::MAI_LEVEL, levelOf(n));
  r.setString(rec::MAI_TAB4, isZeta(n) ? "ZETA" : "CO" + std::to_string(n % 9));
  if (levelOf(n) > 1) {
    const int s = sponsorOf(n);
    r.setString(rec::MAI_SPONSORID, idOf(s));
    r.setString(rec::MAI_SPONSOR, nameOf(s, 1) + " " + nameOf(s, 2));
  }
}

// The 120 marked members: spread over every level.
int markedMember(int k) { return k * (kMembers / kMarked); }

void setMarks(bool on) {
  rt::DataFile f(rec::MAIL);
  f.open();
  rt::beginTransaction(f, 2);
  for (int k = 0; k < kMarked; ++k)
    if (f.getByPointer(markedMember(k) + 1)) {
      f.rec.setString(rec::MAI_FROMWHAT, on ? "X" : "");
      f.put();
    }
  rt::commitTransaction();
}

// The folder, its files built once per run.
const fs::path& ensureFiles() {
  static const bool built = [] {
    program_bench::inFolder(kRoot);
    program_bench::ensureFile(rec::MAIL, kMembers + kClients, fill);
    setMarks(true);
    return true;
  }();
  (void)built;
  return kRoot;
}

// The 1,000 ZETA members tagged in the levels table of `t`, as the company-code search
// leaves them.
void tagZetaIn(rt::DataFile& t) {
  rt::beginTransaction(t, 2);
  for (int m = 0; m < kMembers; ++m)
    if (isZeta(m)) {
      t.rec.clear();
      t.rec.setInt(rec::TF__TBL, rec::LevelsTagTable);
      t.rec.setInt(rec::TF__PTR, m + 1);
      t.rec.setString(rec::TF__VAL, nameOf(m, 1));
      t.add();
    }
  rt::commitTransaction();
}
void tagZeta() {
  fs::remove(kRoot / "TagFile_.KVD");
  rt::DataFile t(rec::TagFile_);
  t.create();
  t.open();
  tagZetaIn(t);
}
// The same while the levels list is open (it clears the table as it opens), in the tag
// file it has open, as the company-code search started from the list tags them.
void tagZetaBesideTheList() {
  rt::DataFile t(rec::TagFile_);
  t.open();
  tagZetaIn(t);
}
std::vector<int64_t> zetaPointers() {
  std::vector<int64_t> pointers;
  for (int m = 0; m < kMembers; ++m)
    if (isZeta(m)) pointers.push_back(m + 1);
  return pointers;
}
void untagAll() { fs::remove(kRoot / "TagFile_.KVD"); }

// The member "Search Upline" starts from: the last of level 10.
constexpr int kStart = kMembers - 1;

using program_bench::readCounter;

class Bench : public program_bench::Driver {
 public:
  Bench()
      : Driver(ensureFiles(), {{"?Levels", program_bench::countedList(contacts::levelsBrowseSetup)},
                               {"?Upline", program_bench::countedList(contacts::uplineListSetup)},
                               {"?Search", [] {
                                  contacts::publishHighlightedMember(kStart + 1);
                                  contacts::searchUpline();
                                }}}) {}
};

Bench& bench() { return program_bench::program<Bench>(); }

// ---- "Search Upline" ----

// The start member's up-line, whose marks the searches leave.
void unmarkChain() {
  rt::DataFile f(rec::MAIL);
  f.open();
  for (int m = kStart; levelOf(m) > 1;) {
    m = sponsorOf(m);
    if (f.getByPointer(m + 1)) {
      f.rec.setString(rec::MAI_FROMWHAT, "");
      f.put();
    }
  }
  setMarks(true);
}

void BM_SearchUpline(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) b.press("?Search");
  unmarkChain();
  readCounter(state, 11 * state.iterations());
}

// The same walk with statements: the start member by his pointer, then each sponsor by
// the id key, marked and written back, and the start member read again.
void BM_SearchUpline_Sqlite(benchmark::State& state) {
  ensureFiles();
  const size_t k = program_bench::keyNumber(rec::MAIL, rec::MAI_KEYIDNUMBER);
  sqlite3* db = nullptr;
  sqlite3_open_v2((kRoot / "MAIL.KVD").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_busy_timeout(db, 2000);
  sqlite3_stmt *byId = nullptr, *byKey = nullptr, *write = nullptr;
  const std::string cols = rt::schema::rowColumns(rec::MAIL);
  sqlite3_prepare_v2(db, ("SELECT " + cols + " FROM records WHERE id = ?1").c_str(), -1, &byId, nullptr);
  sqlite3_prepare_v2(db, ("SELECT " + cols + " FROM records WHERE " + rt::schema::keyColumn(k) + " = ?1 ORDER BY id LIMIT 1").c_str(),
                     -1, &byKey, nullptr);
  sqlite3_prepare_v2(db, "UPDATE records SET ver = ver + 1, rec = ?1 WHERE id = ?2", -1, &write, nullptr);
  rt::Record r(rec::MAIL), probe(rec::MAIL);
  int64_t read = 0;
  for (auto _ : state) {
    sqlite3_bind_int(byId, 1, kStart + 1);
    sqlite3_step(byId);
    program_bench::loadRow(byId, r);
    sqlite3_reset(byId);
    ++read;
    for (int pass = 0; pass < 12; ++pass) {
      const std::string sponsor(rt::clip(r.getString(rec::MAI_SPONSORID)));
      if (sponsor.empty()) break;
      probe.clear();
      probe.setString(rec::MAI_IDNUMBER, sponsor);
      const std::string key = rt::keys::encode(rec::MAI_KEYIDNUMBER, probe.bytes());
      sqlite3_bind_blob(byKey, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(byKey) != SQLITE_ROW) {
        sqlite3_reset(byKey);
        break;
      }
      program_bench::loadRow(byKey, r);
      const int64_t id = sqlite3_column_int64(byKey, rt::schema::kColId);
      sqlite3_reset(byKey);
      ++read;
      r.setString(rec::MAI_FROMWHAT, "X");
      sqlite3_bind_blob(write, 1, r.bytes(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(write, 2, id);
      sqlite3_step(write);
      sqlite3_reset(write);
    }
    sqlite3_bind_int(byId, 1, kStart + 1);  // the start member again
    sqlite3_step(byId);
    program_bench::loadRow(byId, r);
    sqlite3_reset(byId);
    ++read;
  }
  unmarkChain();
  sqlite3_finalize(byId);
  sqlite3_finalize(byKey);
  sqlite3_finalize(write);
  sqlite3_close(db);
  readCounter(state, read);
}

// ---- Reports and processes, unpaced, as the program's main thread ----

// Argument: the members tagged (1,000 or 0: every record).
void BM_Genealogy(benchmark::State& state) {
  ensureFiles();
  fs::current_path(kRoot);
  if (state.range(0) > 0) tagZeta();
  else untagAll();
  program_bench::printEachOnRealClock(state, contacts::VORNA086, {}, {}, true);
  untagAll();
  const int64_t records = state.range(0) > 0 ? state.range(0) : kMembers + kClients;
  state.counters["records/s"] =
      benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsIterationInvariantRate);
  readCounter(state, records * state.iterations());
}

// The genealogy's pages made straight: the records of the level key in its order, each
// loaded, every one or (argument 1,000) only the tagged ones, joined from a table of their
// pointers; each level under a heading, each record a line of its six fields formatted
// through the report's pictures, on pages with the report's title and column headers, each
// page written as a page file. The file is opened for each run, as the report's thread
// opens it, with its cache of pages empty.
void BM_GenealogyPages_Sqlite(benchmark::State& state) {
  using P = program_bench::BarePages;
  ensureFiles();
  const std::string col = rt::schema::keyColumn(program_bench::keyNumber(rec::MAIL, rec::MAI_KEYLEVEL));
  const std::string cols = rt::schema::rowColumns(rec::MAIL);
  const std::string sql = state.range(0) > 0
                              ? "SELECT " + cols + " FROM few CROSS JOIN records ON records.id = few.ptr ORDER BY " + col + ", id"
                              : "SELECT " + cols + " FROM records WHERE " + col + " IS NOT NULL ORDER BY " + col + ", id";
  const std::vector<P::Item> form = {
      P::text(1115, 604, "Genealogy", 14, true), P::line(1052, 906, 5823),     P::text(1188, 948, "Name - First, Last"),
      P::text(3958, 948, "Sponsor"),             P::text(4917, 948, "Entry Date"), P::text(5729, 948, "St."),
      P::text(6094, 948, "First Phone#"),        P::line(1063, 1177, 5813)};
  rt::Record r(rec::MAIL);
  int64_t read = 0, pages = 0;
  for (auto _ : state) {
    // The file opened for the run, as a report's thread opens it, and the pointers put
    // in a table of the connection.
    sqlite3* db = nullptr;
    sqlite3_open_v2((kRoot / "MAIL.KVD").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (state.range(0) > 0) {
      sqlite3_exec(db, "CREATE TEMP TABLE few(ptr INTEGER PRIMARY KEY); BEGIN", nullptr, nullptr, nullptr);
      sqlite3_stmt* add = nullptr;
      sqlite3_prepare_v2(db, "INSERT INTO few VALUES (?1)", -1, &add, nullptr);
      for (int m = 0; m < kMembers; ++m)
        if (isZeta(m)) {
          sqlite3_bind_int(add, 1, m + 1);
          sqlite3_step(add);
          sqlite3_reset(add);
        }
      sqlite3_finalize(add);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    P out(kRoot / "bare-pages", {1000, 1240, 6000, 7760}, form);
    int64_t level = -1;
    while (sqlite3_step(s) == SQLITE_ROW) {
      program_bench::loadRow(s, r);
      ++read;
      if (r.getInt(rec::MAI_LEVEL) != level) {
        level = r.getInt(rec::MAI_LEVEL);
        out.band(6000, 500, {P::line(31, 115, 5896), P::text(63, 198, "Level"), P::field(573, 198, "@n2", r, rec::MAI_LEVEL),
                             P::line(42, 427, 5885)});
      }
      out.band(6000, 250, {P::field(104, 21, "@s15", r, rec::MAI_FIRSTNAME), P::field(1240, 21, "@s15", r, rec::MAI_LASTNAME),
                           P::field(2490, 21, "@s20", r, rec::MAI_SPONSOR), P::field(3969, 21, "@d1", r, rec::MAI_DATE),
                           P::field(4635, 21, "@s2", r, rec::MAI_STATE), P::field(4802, 21, "@S15", r, rec::MAI_HOMEPHONE)});
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    out.finish();
    pages += out.pages();
  }
  readCounter(state, read);
  state.counters["pages"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kAvgIterations);
}

// On the real clock, as the user runs it: the batches run back to back and their tags
// share a transaction.
void BM_CompanyCodeSearch(benchmark::State& state) {
  ensureFiles();
  fs::current_path(kRoot);
  program_bench::endProgram();
  program_bench::SearchRun run([] {
    rt::ProcedureRequest = rt::RequestSearch;
    contacts::VORNA165();
  });
  program_bench::measure(
      state,
      [&](int) {
        if (run.select()) return true;
        state.SkipWithError("the search did not end");
        return false;
      },
      {.before =
           [&](int) {
             untagAll();
             run.open({{"?CompanyId", "zeta"}});
           }},
      {program_bench::rowsRead(std::string(rec::MAIL.label))});
  untagAll();
}

// Every record in file order, loaded, its company id tested in capitals; the matches
// tagged with their first names.
void BM_CompanyScan_Sqlite(benchmark::State& state) {
  ensureFiles();
  fs::current_path(kRoot);
  untagAll();
  program_bench::Sqlite q(kRoot, rec::MAIL);
  q.prepare(program_bench::selectInOrder(rec::MAIL, nullptr));
  program_bench::BareTags tags(kRoot.string(), rec::LevelsTagTable);
  rt::Record r(rec::MAIL);
  int64_t read = 0;
  for (auto _ : state) {
    while (sqlite3_step(q.s) == SQLITE_ROW) {
      program_bench::loadRow(q.s, r);
      ++read;
      if (rt::upper(rt::clip(r.getString(rec::MAI_TAB4))).rfind("ZETA", 0) == 0)
        tags.found(sqlite3_column_int64(q.s, rt::schema::kColId), r.getText(rec::MAI_FIRSTNAME));
    }
    sqlite3_reset(q.s);
    tags.tag();
    state.PauseTiming();
    tags.untag();
    state.ResumeTiming();
  }
  untagAll();
  readCounter(state, read);
  state.counters["tagged"] = benchmark::Counter(static_cast<double>(tags.tagged()), benchmark::Counter::kAvgIterations);
}

void BM_ClearViewAbove(benchmark::State& state) {
  ensureFiles();
  fs::current_path(kRoot);
  program_bench::runEach(state, "wait 6000s\n", contacts::VORNA162, "the clearing",
                         {.before = [](int) { setMarks(true); }});
  setMarks(true);
  readCounter(state, (kMembers + kClients) * state.iterations());
}

// Every record in file order, loaded; the marked ones cleared and written back.
void BM_ClearScan_Sqlite(benchmark::State& state) {
  ensureFiles();
  sqlite3* db = nullptr;
  sqlite3_open_v2((kRoot / "MAIL.KVD").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_busy_timeout(db, 2000);
  sqlite3_stmt *scan = nullptr, *write = nullptr;
  sqlite3_prepare_v2(db, ("SELECT " + rt::schema::rowColumns(rec::MAIL) + " FROM records ORDER BY id").c_str(), -1, &scan,
                     nullptr);
  sqlite3_prepare_v2(db, "UPDATE records SET ver = ver + 1, rec = ?1 WHERE id = ?2", -1, &write, nullptr);
  rt::Record r(rec::MAIL);
  int64_t read = 0;
  for (auto _ : state) {
    state.PauseTiming();
    setMarks(true);
    state.ResumeTiming();
    std::vector<std::pair<int64_t, std::string>> marked;
    while (sqlite3_step(scan) == SQLITE_ROW) {
      program_bench::loadRow(scan, r);
      ++read;
      if (rt::isBlank(r.getString(rec::MAI_FROMWHAT))) continue;
      r.setString(rec::MAI_FROMWHAT, "");
      marked.emplace_back(sqlite3_column_int64(scan, rt::schema::kColId),
                          std::string(reinterpret_cast<const char*>(r.bytes()), r.size()));
    }
    sqlite3_reset(scan);
    for (const auto& [id, image] : marked) {
      sqlite3_bind_blob(write, 1, image.data(), static_cast<int>(image.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(write, 2, id);
      sqlite3_step(write);
      sqlite3_reset(write);
    }
  }
  sqlite3_finalize(scan);
  sqlite3_finalize(write);
  sqlite3_close(db);
  setMarks(true);
  readCounter(state, read);
}

// ---- The two lists ----

void home(int) { bench().key(rt::key::Home); }
void BM_LevelsOpen(benchmark::State& state) {
  bench().eachOpening(state, "?Levels", {}, program_bench::fileWork("MAIL"));
}
// An event the list takes and does nothing with: what every list operation costs besides
// its work.
void BM_EventRoundTrip(benchmark::State& state) {
  bench().onList(state, "?Levels", [](int) { bench().nothing(); });
}
void BM_LevelsPageDown(benchmark::State& state) {
  bench().onList(state, "?Levels", [](int) { bench().key(rt::key::PgDn); }, {.before = home});
}
void BM_LevelsEnterLevel(benchmark::State& state) {
  uint64_t seq = 0;
  bench().onList(state, "?Levels", [&](int) { bench().type("?LevelEntry", "5", seq); },
                 {.before = [&](int n) {
                   home(n);
                   seq = bench().seq("?LevelEntry");
                 }});
}
void BM_LevelsTyping(benchmark::State& state) {
  bench().onList(state, "?Levels", [](int) { bench().key('7'); }, {.before = home});
}
void BM_LevelsThumbDrag(benchmark::State& state) {
  bench().onList(state, "?Levels", [](int) { bench().drag(60); }, {.before = home});
}
// Show Tagged over the 1,000 ZETA members tagged once the list is open, then (untimed)
// Show All again.
void BM_LevelsShowTagged(benchmark::State& state) {
  bench().onList(state, "?Levels", [](int) { bench().press("?ShowTagged"); },
                 {.before = [](int n) {
                   if (n == 0) tagZetaBesideTheList();
                   else bench().press("?ShowTagged");
                 }},
                 program_bench::fileWork("MAIL"));
  untagAll();
}
void BM_UplineListOpen(benchmark::State& state) { bench().eachOpening(state, "?Upline"); }

// One page of the levels browse from level 1.
void levelsPage(benchmark::State& state, program_bench::ListReads how) {
  static const int rows = bench().rowsOf("?Levels");
  ensureFiles();
  program_bench::listReads(state, kRoot, rec::MAIL, rec::MAI_KEYLEVEL, rows,
                           [](rt::Record& r, int) { r.setInt(rec::MAI_LEVEL, 1); }, how);
}
void BM_LevelsPage_Sqlite(benchmark::State& state) { levelsPage(state, {.opens = false, .stops = false}); }
// Show Tagged's: the first page in level order over the tagged members alone. One member
// in a hundred is tagged, all along the key: probing the key's order finds the page after
// a few hundred keys, where the set driving the query would read all 1,000 records.
void BM_LevelsTaggedPage_Sqlite(benchmark::State& state) {
  static const int rows = bench().rowsOf("?Levels");
  ensureFiles();
  program_bench::taggedPage(state, kRoot, rec::MAIL, rec::MAI_KEYLEVEL, zetaPointers(), rows,
                            [](rt::Record& r, int) { r.setInt(rec::MAI_LEVEL, 1); }, true);
}
// The opening's: the file opened, the first page and the level key's first and last
// record, which the thumb's stops lie between.
void BM_LevelsOpen_Sqlite(benchmark::State& state) { levelsPage(state, {.opens = true, .stops = true}); }

// The up-line list's page: the level key read from its start, each record tested for the
// mark, until the page holds as many as the list shows.
void BM_UplinePage_Sqlite(benchmark::State& state) {
  static const int rows = bench().rowsOf("?Upline");
  ensureFiles();
  program_bench::walk(
      state, kRoot, rec::MAIL, program_bench::selectInOrder(rec::MAIL, &rec::MAI_KEYLEVEL, true),
      [](const rt::Record& r) { return std::string(rt::clip(r.getString(rec::MAI_FROMWHAT))) == "X"; }, rows);
}

void ms(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); }
void once(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime(); }

// Those that run a program of their own first: the lists' program runs from its first use on.
BENCHMARK(BM_Genealogy)->Arg(1000)->Arg(0)->Apply(once);
BENCHMARK(BM_GenealogyPages_Sqlite)->Arg(1000)->Arg(0)->Apply(once);
BENCHMARK(BM_CompanyCodeSearch)->Apply(once);
BENCHMARK(BM_CompanyScan_Sqlite)->Apply(once);
BENCHMARK(BM_ClearViewAbove)->Apply(once);
BENCHMARK(BM_ClearScan_Sqlite)->Apply(once);
BENCHMARK(BM_SearchUpline)->Apply(ms);
BENCHMARK(BM_SearchUpline_Sqlite)->Apply(ms);
BENCHMARK(BM_EventRoundTrip)->Apply(ms);
// Each list operation beside its bare side (see program_bench::inTurn).
BENCHMARK(BM_LevelsOpen)->Apply(ms);
BENCHMARK(BM_LevelsOpen_Sqlite)->Apply(ms);
BENCHMARK(BM_LevelsPageDown)->Apply(ms);
BENCHMARK(BM_LevelsEnterLevel)->Apply(ms);
BENCHMARK(BM_LevelsPage_Sqlite)->Apply(ms);
BENCHMARK(BM_LevelsTyping)->Apply(ms);
BENCHMARK(BM_LevelsThumbDrag)->Apply(ms);
BENCHMARK(BM_LevelsShowTagged)->Apply(ms);
BENCHMARK(BM_LevelsTaggedPage_Sqlite)->Apply(ms);
BENCHMARK(BM_UplineListOpen)->Apply(ms);
BENCHMARK(BM_UplinePage_Sqlite)->Apply(ms);

void ratios(program_bench::RatioReporter& r) {
  r.ratio("BM_SearchUpline/real_time", "BM_SearchUpline_Sqlite/real_time");
  const std::string event = "BM_EventRoundTrip/real_time";
  r.eventRatio("BM_LevelsOpen/real_time", "BM_LevelsOpen_Sqlite/real_time", event);
  for (const char* op : {"PageDown", "EnterLevel", "Typing", "ThumbDrag"})
    r.eventRatio(std::string("BM_Levels") + op + "/real_time", "BM_LevelsPage_Sqlite/real_time", event);
  r.eventRatio("BM_LevelsShowTagged/real_time", "BM_LevelsTaggedPage_Sqlite/real_time", event);
  r.ratio("BM_UplineListOpen/real_time", "BM_UplinePage_Sqlite/real_time");
  for (const char* arg : {"/1000", "/0"})
    r.ratio(std::string("BM_Genealogy") + arg + "/iterations:2/real_time",
            std::string("BM_GenealogyPages_Sqlite") + arg + "/iterations:2/real_time");
  r.ratio("BM_CompanyCodeSearch/iterations:2/real_time", "BM_CompanyScan_Sqlite/iterations:2/real_time");
  r.ratio("BM_ClearViewAbove/iterations:2/real_time", "BM_ClearScan_Sqlite/iterations:2/real_time");
}

}  // namespace

int main(int argc, char** argv) {
  return program_bench::run(argc, argv, {.qt = true, .before = contacts::registerProcedures, .ratios = ratios});
}
