// The contact book over large names files, beside the same work done directly with SQLite.
//
// The client picker over 1,000,000 names, driven as a user drives it (an event, then until
// the program rests): opening at a caller's key, choosing each of the six tabs, a locator
// keystroke and a thumb drag on each. Beside each, its bare counterpart: the same reads
// straight from SQLite (WHERE k >= ? ORDER BY k, id LIMIT rows), with the file opened for
// the opening, and the key's first and last record (the thumb's stops) for the opening
// (a tab chosen again keeps the stops it made).
//   records_read  records the picker read through its view
//   rows_fetched, statements  the rows SQLite returned to the picker (read ahead included)
//                 and the statements that read them
//
// The report of tagged contacts over 100,000 names with 1,000 tagged, unpaced, into page
// files (the printer takes them and throws them away): pages per second and records read.
// Beside it, BM_TaggedWalk_Sqlite: a walk of the last-name key with the same tag lookup
// per record, statement by statement (0) and in one held read transaction (1).
//
// BM_EventRoundTrip is an event the picker takes and ignores: the hand-over to the
// program's thread and back that every picker operation includes.
// The ratios of each picker operation over its bare counterpart and of the report over
// the walk are printed after the table.
//   bench_contacts [--benchmark_filter=...]   (files are built in a folder of this run under TMPDIR)
#include <sqlite3.h>

#include <filesystem>
#include <sstream>

#include "bench/names_file.h"
#include "bench/program_bench.h"
#include "contacts/client_picker.h"
#include "contacts/contacts.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/schema.h"
#include "runtime/headless/scenario.h"
#include "runtime/window/procedure_state.h"
#include "shell/file_use.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = program_bench::dataRoot("contacts");
constexpr int64_t kPickerNames = 1000000;
constexpr int64_t kReportNames = 100000;
constexpr int kTagEvery = 100;  // 1,000 of 100,000 tagged

// The keys of the picker's six tabs, in tab order.
const rt::Key* const kTabKeys[] = {&rec::MAI_KEYFIRSTNAME, &rec::MAI_KEYLASTNAME, &rec::MAI_KEYCOMPANYNAME,
                                   &rec::MAI_KEYCITY,      &rec::MAI_KEYSTATE,    &rec::MAI_KEYZIP};

// A character a user might type first on each tab.
char typed(int tab, int n) { return tab == 6 ? static_cast<char>('1' + n % 9) : static_cast<char>('a' + n % 26); }

using program_bench::inFolder;

// ---- The client picker ----

std::string gCallerKey;  // the first name the caller leaves in the buffer

// The program: a window whose button calls the picker as a form does, with request 4 and
// the caller's first name in the buffer.
class PickerBench : public program_bench::Driver {
 public:
  PickerBench() : Driver(prepared()) {}
  void open(const std::string& callerKey) {
    gCallerKey = callerKey;
    press("?Open");
  }
  // An event the picker takes and does nothing with (Accepted on its heading panel): what
  // the hand-over to the program's thread and back costs by itself.
  void nothing() { press("?HeadingPanel"); }

 private:
  static std::function<void()> prepared() {
    inFolder(kRoot / "picker");
    bench_names::ensureNamesFile(kPickerNames);
    return program_bench::opener(kRoot / "picker", {{"?Open", [] {
                                                       shell::ProcedureFiles files{&rec::MAIL};
                                                       files.open();
                                                       shell::dataFile(rec::MAIL).rec.clear();
                                                       shell::dataFile(rec::MAIL).rec.setString(rec::MAI_FIRSTNAME,
                                                                                                gCallerKey);
                                                       rt::ProcedureRequest = rt::RequestSelect;
                                                       program_bench::Counting<>(contacts::clientPickerSetup()).run();
                                                     }}});
  }
};

PickerBench& picker() { return program_bench::program<PickerBench>(); }

using program_bench::readCounter;

// Runs `op` once per iteration on the picker opened on tab `tab`; counts the records read.
void onTab(benchmark::State& state, int tab, const std::function<void(PickerBench&, int)>& op,
           const program_bench::Untimed& untimed = {}) {
  PickerBench& b = picker();
  b.open("M");
  b.tab(tab);
  program_bench::measure(state, [&](int n) { op(b, n); }, untimed, program_bench::fileWork("MAIL"));
  b.close();
}

void BM_EventRoundTrip(benchmark::State& state) {
  onTab(state, 1, [](PickerBench& b, int) { b.nothing(); });
}

void BM_PickerOpenAtCallersKey(benchmark::State& state) {
  PickerBench& b = picker();
  program_bench::measure(state, [&](int n) { b.open(std::string(1, typed(1, n)) + typed(1, n * 7)); },
                         {.after = [&](int) { b.close(); }}, program_bench::fileWork("MAIL"));
}

// Choosing tab N (from the tab before it, chosen untimed).
void BM_PickerTab(benchmark::State& state) {
  const int tab = static_cast<int>(state.range(0));
  onTab(state, tab, [tab](PickerBench& b, int) { b.tab(tab); },
        {.before = [tab](int) { picker().tab(tab == 1 ? 2 : tab - 1); }});
}

// A character, then Backspace: each keystroke locates again.
void BM_PickerLocatorKeystroke(benchmark::State& state) {
  const int tab = static_cast<int>(state.range(0));
  onTab(state, tab, [tab](PickerBench& b, int n) { b.key(n % 2 == 0 ? typed(tab, n / 2) : rt::key::Backspace); });
}

void BM_PickerThumbDrag(benchmark::State& state) {
  onTab(state, static_cast<int>(state.range(0)), [](PickerBench& b, int n) { b.drag(2 + (n * 37) % 97); });
}

// The rows the picker shows.
int pickerRows() {
  static const int rows = [] {
    PickerBench& b = picker();
    b.open("M");
    const int r = b.rows();
    b.close();
    return r;
  }();
  return rows;
}

// The opening's own bare counterpart: the names file opened, the page at the caller's key
// in first-name order and the key's first and last record for the thumb's stops.
void BM_PickerOpen_Sqlite(benchmark::State& state) {
  program_bench::listReads(state, kRoot / "picker", rec::MAIL, rec::MAI_KEYFIRSTNAME, pickerRows(),
                           [](rt::Record& r, int n) {
                             r.setString(rec::MAI_FIRSTNAME, std::string(1, typed(1, n)) + typed(1, n * 7));
                           },
                           {.opens = true, .stops = true});
}

// A tab's: the highlighted record (the first name at or after "M", where the picker opened
// and stays) read again and the page in that tab's order from it, over the open file. The
// thumb stops are those the picker made at the tab's last visit, kept while the file
// stands as it was: no first and last record.
void BM_PickerTab_Sqlite(benchmark::State& state) {
  const int tab = static_cast<int>(state.range(0));
  const int rows = pickerRows();
  int64_t highlighted = 0;
  {
    program_bench::Sqlite q(kRoot / "picker", rec::MAIL);
    const std::string col = rt::schema::keyColumn(program_bench::keyNumber(rec::MAIL, rec::MAI_KEYFIRSTNAME));
    q.prepare("SELECT id FROM records WHERE " + col + " >= ?1 ORDER BY " + col + ", id LIMIT 1");
    rt::Record r(rec::MAIL);
    r.setString(rec::MAI_FIRSTNAME, "M");
    const std::string from = rt::keys::encode(rec::MAI_KEYFIRSTNAME, r.bytes());
    sqlite3_bind_blob(q.s, 1, from.data(), static_cast<int>(from.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(q.s) == SQLITE_ROW) highlighted = sqlite3_column_int64(q.s, 0);
  }
  program_bench::PageAtRecord bare(kRoot / "picker", rec::MAIL, *kTabKeys[tab - 1], rows);
  for (auto _ : state) bare.pageAt(highlighted);
  readCounter(state, bare.rowsRead());
}

// The keystrokes' and the drags' own bare counterparts: the same pages in the same order
// (a letter's page, the first page after Backspace; the thumb's stops made as the picker
// makes them), so that SQLite's cache holds what it would hold for the picker.
void BM_PickerLocatorKeystroke_Sqlite(benchmark::State& state) {
  const int tab = static_cast<int>(state.range(0));
  program_bench::KeysetPages bare(kRoot / "picker", rec::MAIL, *kTabKeys[tab - 1], pickerRows());
  int n = 0;
  for (auto _ : state) {
    bare.pageFrom(n % 2 == 0 ? std::string(1, typed(tab, n / 2)) : std::string());
    ++n;
  }
  readCounter(state, bare.rowsRead());
}

void BM_PickerThumbDrag_Sqlite(benchmark::State& state) {
  const int tab = static_cast<int>(state.range(0));
  program_bench::KeysetPages bare(kRoot / "picker", rec::MAIL, *kTabKeys[tab - 1], pickerRows());
  const std::vector<std::string> stops = bare.textStops();
  const int64_t before = bare.rowsRead();
  int n = 0;
  for (auto _ : state) bare.pageFrom(stops[static_cast<size_t>(1 + (n++ * 37) % 97)]);
  readCounter(state, bare.rowsRead() - before);
}

// ---- The report of tagged contacts ----

void ensureTaggedNames() {
  inFolder(kRoot / "report");
  bench_names::ensureNamesFile(kReportNames);
  if (rt::DataFile tags(rec::TagFile_); tags.open() && tags.records() == kReportNames / kTagEvery) return;
  fs::remove("TagFile_.KVD");
  program_bench::inProgram([] {
    for (int32_t p = 1; p <= kReportNames; p += kTagEvery) shell::SetTag_(rec::NamesTagTable, p, "x");
  });
}

void BM_TaggedReport(benchmark::State& state) {
  ensureTaggedNames();
  program_bench::printEach(state, program_bench::kPrintReport, contacts::VORNA002, {}, {program_bench::rowsRead("MAIL")});
}

// The same scan straight from SQLite: every record in last-name order, each looked up in
// the tag file's pointer key. Argument 0: each read a statement of its own, as the program
// reads files that other stations write meanwhile; 1: the whole walk in one read
// transaction on each file, which on a shared drive would hold every other station's
// writes back until it ends.
void BM_TaggedWalk_Sqlite(benchmark::State& state) {
  ensureTaggedNames();
  program_bench::taggedWalk(state, rec::MAIL, rec::MAI_KEYLASTNAME, rec::NamesTagTable, state.range(0) == 1);
}

// The work happens in the program's thread: wall time is what the user waits. Each picker
// operation runs beside its bare side, tab by tab (see inTurn).
const bool kPickerOperations = [] {
  using program_bench::inTurn;
  inTurn("BM_EventRoundTrip", BM_EventRoundTrip);
  inTurn("BM_PickerOpenAtCallersKey", BM_PickerOpenAtCallersKey);
  inTurn("BM_PickerOpen_Sqlite", BM_PickerOpen_Sqlite);
  for (int64_t tab = 1; tab <= 6; ++tab) {
    inTurn("BM_PickerTab", BM_PickerTab, {tab});
    inTurn("BM_PickerTab_Sqlite", BM_PickerTab_Sqlite, {tab});
    inTurn("BM_PickerLocatorKeystroke", BM_PickerLocatorKeystroke, {tab});
    inTurn("BM_PickerLocatorKeystroke_Sqlite", BM_PickerLocatorKeystroke_Sqlite, {tab});
    inTurn("BM_PickerThumbDrag", BM_PickerThumbDrag, {tab});
    inTurn("BM_PickerThumbDrag_Sqlite", BM_PickerThumbDrag_Sqlite, {tab});
  }
  return true;
}();
BENCHMARK(BM_TaggedReport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_TaggedWalk_Sqlite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Each picker operation over its own bare counterpart on its tab, and the report over the
// walk.
void ratios(program_bench::RatioReporter& r) {
  const std::string event = "BM_EventRoundTrip/real_time";
  r.eventRatio("BM_PickerOpenAtCallersKey/real_time", "BM_PickerOpen_Sqlite/real_time", event);
  for (const char* op : {"BM_PickerTab", "BM_PickerLocatorKeystroke", "BM_PickerThumbDrag"})
    for (int tab = 1; tab <= 6; ++tab) {
      const std::string arg = "/" + std::to_string(tab) + "/real_time";
      r.eventRatio(op + arg, op + std::string("_Sqlite") + arg, event);
    }
  for (const char* walk : {"BM_TaggedWalk_Sqlite/0/iterations:3/real_time", "BM_TaggedWalk_Sqlite/1/iterations:3/real_time"})
    r.ratio("BM_TaggedReport/iterations:3/real_time", walk, std::string("BM_TaggedReport over ") + walk);
}

}  // namespace

int main(int argc, char** argv) {
  return program_bench::run(argc, argv, {.qt = true, .before = contacts::registerProcedures, .ratios = ratios});
}
