// The reference lists over large files, beside the same work done directly with SQLite.
//
// Driven as a user drives them (an event, then until the program rests):
//   the zip look-up over 100,000 zip codes: opening at the first city, a page down, "ma"
//   typed on "State" (two keystrokes, each locating), the change from "City" to "State"
//   (its thumb stops kept from the last visit), and a thumb drag on "State";
//   the help list over 10,000 titles: opening, a page down, a locator keystroke;
//   the web bookmarks over 100,000: the first page of "Games", a category that holds one
//   bookmark in a thousand, chosen from "All".
// BM_EventRoundTrip is an event the look-up takes and ignores: the hand-over to the
// program's thread and back that every list operation includes. Beside them:
//   BM_ZipPage_Sqlite, BM_HelpPage_Sqlite   the bare keyset query for one page in a key's order
//   BM_ZipTabPage_Sqlite      a zip read by its pointer and the page of the state key from it
//   BM_ZipOpen_Sqlite, BM_HelpOpen_Sqlite   the file opened and its first page (with the
//                             help key's first and last record, for its thumb stops)
//   BM_CategoryPage_Sqlite    the same rows walked in site-name order, each record's category
//                             tested as the filter tests it, until a page of "Games" is found
//   records_read  records the list read through its view (a filter's passes only: the
//                 records it passes over are tested inside the file layer)
// The ratios are printed after the table, each operation less its events' round trips
// ("ma", two events, over two keyset pages: each keystroke locates once).
//   bench_reference [--benchmark_filter=...]   (files are built in a folder of this run under TMPDIR)
#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>

#include "bench/program_bench.h"
#include "cards/lists.h"
#include "cards/procedures.h"
#include "runtime/value/text.h"
#include "shell/records/help.h"
#include "shell/records/web.h"
#include "shell/records/zip.h"

namespace {

namespace fs = std::filesystem;
using program_bench::ensureFile;
using program_bench::randomName;
using program_bench::readCounter;

const fs::path kRoot = program_bench::dataRoot("reference");
constexpr int64_t kZips = 100000, kTitles = 10000, kBookmarks = 100000;
constexpr int kGamesEvery = 1000;
constexpr int kGamesTab = 16;  // "All", then the fifteen categories; "Games" is the last
constexpr const char* kStates[] = {"AL", "AK", "AZ", "CA", "CO", "FL", "GA", "IL", "MA", "MD", "ME", "MI", "MN",
                                   "NC", "NJ", "NY", "OH", "OR", "PA", "TX", "UT", "VA", "WA", "WI"};

const fs::path& ensureFiles() {
  program_bench::inFolder(kRoot);
  ensureFile(rec::ZIP, kZips, [](rt::Record& r, int64_t j, std::mt19937_64& e) {
    std::string zip = std::to_string(j % 99999);
    zip.insert(0, 5 - zip.size(), '0');
    r.setString(rec::ZIP_CITY, randomName(e, 4, 18));
    r.setString(rec::ZIP_STATE, kStates[e() % std::size(kStates)]);
    r.setString(rec::ZIP_ZIP, zip);
  });
  ensureFile(rec::HELP, kTitles, [](rt::Record& r, int64_t j, std::mt19937_64& e) {
    r.setString(rec::HEL_HELP, randomName(e, 6, 20) + " " + std::to_string(j));
    r.setMemo(rec::HEL_HELPINFO, "How to go about it, step by step.");
  });
  ensureFile(rec::WEB, kBookmarks, [](rt::Record& r, int64_t j, std::mt19937_64& e) {
    const std::string name = randomName(e, 5, 25);
    r.setString(rec::WEB_SITENAME, name);
    r.setString(rec::WEB_URL, "www." + name + ".example");
    r.setString(rec::WEB_GENERAL, j % kGamesEvery == kGamesEvery - 1 ? "Games" : "General");
  });
  return kRoot;
}

// The program: a window whose buttons open the three lists.
class Bench : public program_bench::Driver {
 public:
  Bench()
      : Driver(ensureFiles(), {{"?Zip", program_bench::countedList(cards::zipLookupSetup)},
                               {"?Help", program_bench::countedList(cards::helpListSetup)},
                               {"?Web", program_bench::countedList(cards::webListSetup)}}) {}
};

Bench& bench() { return program_bench::program<Bench>(); }

// Runs `op` once per iteration on the list `opener` opens, on tab `tab`.
void onList(benchmark::State& state, const char* opener, const std::function<void(Bench&, int)>& op,
            const program_bench::Untimed& untimed = {}, int tab = 1) {
  Bench& b = bench();
  b.press(opener);
  if (tab != 1) b.tab(tab);
  program_bench::measure(state, [&](int n) { op(b, n); }, untimed);
  b.close();
}

void BM_ZipLookupOpen(benchmark::State& state) { bench().eachOpening(state, "?Zip"); }

// An event the look-up takes and does nothing with (Accepted on its hidden OK button): the
// hand-over to the program's thread and back that every list operation includes.
void BM_EventRoundTrip(benchmark::State& state) {
  onList(state, "?Zip", [](Bench& b, int) { b.press("?OK"); });
}
void BM_ZipPageDown(benchmark::State& state) {
  onList(state, "?Zip", [](Bench& b, int) { b.key(rt::key::PgDn); });
}

// "ma" on "State", each keystroke locating; taken back untimed.
void BM_ZipStateTyped(benchmark::State& state) {
  onList(
      state, "?Zip",
      [](Bench& b, int) {
        b.key('m');
        b.key('a');
      },
      {.after = [](int) {
        bench().key(rt::key::Backspace);
        bench().key(rt::key::Backspace);
      }},
      2);
}

// From "City" (chosen untimed) to "State": the page at the highlighted zip; the thumb
// stops are those the list made at the tab's last visit.
void BM_ZipTabChange(benchmark::State& state) {
  onList(state, "?Zip", [](Bench& b, int) { b.tab(2); }, {.before = [](int n) {
           bench().tab(1);
           for (int k = 0; k < n % 5; ++k) bench().key(rt::key::PgDn);  // from a different city each time
         }});
}

void BM_ZipThumbDrag(benchmark::State& state) {
  onList(state, "?Zip", [](Bench& b, int n) { b.drag(2 + (n * 37) % 97); }, {}, 2);
}

void BM_HelpListOpen(benchmark::State& state) { bench().eachOpening(state, "?Help"); }
// Down through the titles, back to the top untimed before the list's end.
void BM_HelpPageDown(benchmark::State& state) {
  onList(state, "?Help", [](Bench& b, int) { b.key(rt::key::PgDn); }, {.before = [](int n) {
           if ((n + 1) % 500 == 0) bench().key(rt::key::Home);
         }});
}
void BM_HelpLocatorKeystroke(benchmark::State& state) {
  onList(state, "?Help", [](Bench& b, int n) { b.key(n % 2 == 0 ? 'a' + (n / 2) % 26 : rt::key::Backspace); });
}

// The first page of "Games", chosen from the top of "All" (chosen untimed).
void BM_WebCategoryPage(benchmark::State& state) {
  onList(state, "?Web", [](Bench& b, int) { b.tab(kGamesTab); }, {.before = [](int) {
           bench().tab(1);
           bench().key(rt::key::Home);
         }});
}

// ---- The same work straight from SQLite ----

int zipRows() {
  static const int rows = bench().rowsOf("?Zip");
  return rows;
}

std::string letters(int n) { return std::string(1, static_cast<char>('A' + n % 26)) + static_cast<char>('a' + (n / 26) % 26); }

void BM_ZipPage_Sqlite(benchmark::State& state) {
  ensureFiles();
  program_bench::keysetPage(state, kRoot, rec::ZIP, rec::ZIP_KEYCITY, zipRows(),
                            [](rt::Record& r, int n) { r.setString(rec::ZIP_CITY, letters(n)); });
}

// The highlighted zip read again by its pointer, with its state key, then the page in state
// order from it, as the list keeps it highlighted in the new order: its state's records from
// it on, then the states beyond while the page is short. The thumb stops' ends are known
// from the tab's last visit, as the list keeps them while the file stands. The records
// counted are the page's, as on the program's side, where the read by pointer is not among
// them. The highlighted zips are spread over the file as the cities' pages spread them.
void BM_ZipTabPage_Sqlite(benchmark::State& state) {
  ensureFiles();
  program_bench::PageAtRecord bare(kRoot, rec::ZIP, rec::ZIP_KEYSTATE, zipRows());
  int n = 0;
  for (auto _ : state) {
    bare.pageAt(1 + (static_cast<int64_t>(n++) * 7919) % kZips);
  }
  readCounter(state, bare.rowsRead());
}

void BM_HelpPage_Sqlite(benchmark::State& state) {
  static const int rows = bench().rowsOf("?Help");
  ensureFiles();
  program_bench::keysetPage(state, kRoot, rec::HELP, rec::HEL_KEYHELP, rows,
                            [](rt::Record& r, int n) { r.setString(rec::HEL_HELP, letters(n)); });
}

// The openings' own: the file opened and its first page, with the key's first and last
// record where the list has thumb stops (the help list; the zip look-up's city order has
// none).
void BM_ZipOpen_Sqlite(benchmark::State& state) {
  ensureFiles();
  program_bench::listReads(state, kRoot, rec::ZIP, rec::ZIP_KEYCITY, zipRows(), [](rt::Record&, int) {},
                           {.opens = true, .stops = false});
}
void BM_HelpOpen_Sqlite(benchmark::State& state) {
  static const int rows = bench().rowsOf("?Help");
  ensureFiles();
  program_bench::listReads(state, kRoot, rec::HELP, rec::HEL_KEYHELP, rows, [](rt::Record&, int) {},
                           {.opens = true, .stops = true});
}

// The first page of "Games" in site-name order: every record from the start of the key
// read and its category compared with the tab's, as the filter does.
void BM_CategoryPage_Sqlite(benchmark::State& state) {
  static const int rows = bench().rowsOf("?Web");
  ensureFiles();
  program_bench::walk(
      state, kRoot, rec::WEB, program_bench::selectInOrder(rec::WEB, &rec::WEB_KEYSITENAME),
      [](const rt::Record& r) { return rt::compareClipped(r.getString(rec::WEB_GENERAL), "Games") == 0; }, rows);
}

// The work happens in the program's thread: wall time is what the user waits.
BENCHMARK(BM_EventRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();
// Each list operation beside its bare side (see program_bench::inTurn).
BENCHMARK(BM_ZipLookupOpen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipOpen_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipPageDown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipStateTyped)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipPage_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipThumbDrag)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipTabChange)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipTabPage_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HelpListOpen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HelpOpen_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HelpPageDown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HelpLocatorKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HelpPage_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WebCategoryPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CategoryPage_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each operation over its bare counterpart; an operation of one event less one event
// round trip.
void ratios(program_bench::RatioReporter& r) {
  const std::string event = "BM_EventRoundTrip/real_time";
  r.eventRatio("BM_ZipLookupOpen/real_time", "BM_ZipOpen_Sqlite/real_time", event);
  for (const char* zip : {"BM_ZipPageDown/real_time", "BM_ZipThumbDrag/real_time"})
    r.eventRatio(zip, "BM_ZipPage_Sqlite/real_time", event);
  // Two keystrokes, two events, each locating once: over two keyset pages.
  r.eventRatio("BM_ZipStateTyped/real_time", "BM_ZipPage_Sqlite/real_time", event, "", 2, 2);
  r.eventRatio("BM_ZipTabChange/real_time", "BM_ZipTabPage_Sqlite/real_time", event);
  r.eventRatio("BM_HelpListOpen/real_time", "BM_HelpOpen_Sqlite/real_time", event);
  for (const char* help : {"BM_HelpPageDown/real_time", "BM_HelpLocatorKeystroke/real_time"})
    r.eventRatio(help, "BM_HelpPage_Sqlite/real_time", event);
  r.ratio("BM_WebCategoryPage/real_time", "BM_CategoryPage_Sqlite/real_time");
}

}  // namespace

int main(int argc, char** argv) {
  return program_bench::run(argc, argv, {.before = cards::registerProcedures, .ratios = ratios});
}
