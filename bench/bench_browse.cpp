// What a browse costs over names files of 10,000, 100,000 and 1,000,000 records: opening
// it, a page down, a locator keystroke and a thumb drag, each driven as a user drives it
// (an event to the list, then until the program rests), beside the same work straight
// from SQLite in the same cache state. Counters per operation:
//   records_read  records the browse read through its view (what it shows, plus what its
//                 filters skip: none here);
//   rows_fetched  rows the file layer stepped over in SQLite, its read-ahead included.
// BM_PageDownMemory: 100,000 page moves over the million names, with the peak resident
// memory and what the resident memory grew by after the first 10,000.
// BM_EventRoundTrip: a click on the list window where no control is, which the list takes
// and does nothing with: the hand-over to the program's thread and back that every
// operation includes.
// The ratios (each operation over its bare counterpart, and the million over ten thousand)
// are printed after the table; with each, the operation less one event round trip over
// its bare counterpart, the aim being at most twice the bare work plus the hand-over.
//
//   bench_browse [--benchmark_filter=...]   (files in a folder of this run under TMPDIR)
#include <sys/resource.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "bench/names_file.h"
#include "bench/program_bench.h"
#include "runtime/file/key_codec.h"
#include "shell/browse.h"
#include "shell/records/mail.h"
#include "shell/records/tagfile.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = program_bench::dataRoot("browse");
constexpr int kRows = 20;
const int64_t kSizes[] = {10000, 100000, 1000000};
// A names list of 20 rows with a tag column and thumb stops on the first name.
constexpr const char* kWindows = R"({
  "procedure": "BBROWSE",
  "structures": {
    "P1$BROWSEWINDOW": {
      "title": "Names", "at": [0, 0, 300, 260],
      "controls": [
        {"kind": "sheet", "equate": "?Sheet", "at": [2, 2, 220, 24], "controls": [
          {"kind": "tab", "text": "First Name", "controls": [
            {"kind": "entry", "equate": "?Locator", "use": "MAI:FIRSTNAME", "picture": "@s15", "at": [50, 14, 60, 10]}
          ]}
        ]},
        {"kind": "list", "equate": "?List", "at": [4, 30, 290, 210], "vscroll": true,
         "columns": [{"header": "", "width": 10, "icon": true},
                     {"header": "First Name", "width": 60, "picture": "@s15"},
                     {"header": "Last Name", "width": 60, "picture": "@s15"},
                     {"header": "City", "width": 60, "picture": "@s15"},
                     {"header": "Zip", "width": 40, "picture": "@s12"}]},
        {"kind": "button", "equate": "?Close", "text": "Close", "at": [240, 244, 40, 14]}
      ]
    }
  }
})";

// The rows the browse's view stepped over, read by the benchmark thread after the
// program came to rest.
std::atomic<int64_t> gFetched{0};

class NamesList : public program_bench::Counting<> {
 public:
  NamesList() : Counting(setup()) {}

  static shell::BrowseSetup setup() {
    shell::BrowseSetup s;
    s.procedure = "bench$BBROWSE";
    s.file = &rec::MAIL;
    s.files = {&rec::TagFile_, &rec::MAIL};
    s.list = "?List";
    s.sheet = "?Sheet";
    s.orders = {{&rec::MAI_KEYFIRSTNAME, {.entry = "?Locator", .stops = shell::Stops::Text}}};
    s.columns = {shell::markColumn(1), {&rec::MAI_FIRSTNAME}, {&rec::MAI_LASTNAME}, {&rec::MAI_CITY}, {&rec::MAI_ZIP}};
    s.tagTable = rec::NamesTagTable;
    s.tagValue = &rec::MAI_FIRSTNAME;
    s.buttons.close = "?Close";
    return s;
  }

 protected:
  void windowOpened() override {
    Counting::windowOpened();
    view().setRecordFilter([](const rt::Record&) {
      gFetched.fetch_add(1, std::memory_order_relaxed);
      return true;
    });
  }
};

fs::path folderOf(int64_t records) { return kRoot / std::to_string(records); }

// The program: a small window whose button opens the names list, in a data folder with
// `records` names.
class Bench : public program_bench::Driver {
 public:
  explicit Bench(int64_t records) : Driver(prepared(records)), records(records) {}
  void open() { press("?Open"); }
  const int64_t records;

 private:
  static std::function<void()> prepared(int64_t records) {
    fs::create_directories(kRoot / "windows");
    std::ofstream(kRoot / "windows" / "BBROWSE_RSC.json", std::ios::trunc) << kWindows;
    program_bench::inFolder(folderOf(records));
    bench_names::ensureNamesFile(records);
    return program_bench::opener(kRoot / "windows", {{"?Open", [] { NamesList().run(); }}});
  }
};

// The program over `records` names (another size's program ended first).
Bench& bench(int64_t records) {
  std::unique_ptr<program_bench::Driver>& p = program_bench::currentProgram();
  auto* b = dynamic_cast<Bench*>(p.get());
  if (!b || b->records != records) {
    p.reset();
    p = std::make_unique<Bench>(records);
    b = static_cast<Bench*>(p.get());
  }
  return *b;
}

// Runs `op` once per iteration and reports the records it read and the rows it fetched.
void measure(benchmark::State& state, const std::function<void(int)>& op, const program_bench::Untimed& untimed = {}) {
  program_bench::measure(state, op, untimed,
                         {program_bench::listRecords(), {"rows_fetched", [] { return static_cast<double>(gFetched); }}});
}

void BM_OpenBrowse(benchmark::State& state) {
  Bench& b = bench(state.range(0));
  measure(state, [&](int) { b.open(); }, {.after = [&](int) { b.close(); }});
}

// Pages down from the top; every 200 pages (4,000 names, within the smallest file) back
// to the top untimed, so that every page measured moves.
constexpr int kPagesFromTop = 200;

void BM_PageDown(benchmark::State& state) {
  Bench& b = bench(state.range(0));
  b.open();
  measure(state, [&](int) { b.key(rt::key::PgDn); },
          {.before = [&](int n) {
            if (n % kPagesFromTop == 0) b.key(rt::key::Home);
          }});
  b.close();
}

// The letter typed into the locator for the n-th keystroke, Backspace after each letter.
char locatorLetter(int n) { return static_cast<char>('a' + (n / 2) % 26); }

// A letter, then Backspace: each keystroke locates again.
void BM_LocatorKeystroke(benchmark::State& state) {
  Bench& b = bench(state.range(0));
  b.open();
  measure(state, [&](int n) { b.key(n % 2 == 0 ? locatorLetter(n) : rt::key::Backspace); });
  b.close();
}

int thumbStop(int n) { return 2 + (n * 37) % 97; }

void BM_ThumbDrag(benchmark::State& state) {
  Bench& b = bench(state.range(0));
  b.open();
  measure(state, [&](int n) { b.drag(thumbStop(n)); });
  b.close();
}

void BM_EventRoundTrip(benchmark::State& state) {
  Bench& b = bench(1000000);
  b.open();
  measure(state, [&](int) { b.send(rt::Event{rt::EventKind::Key, 0, rt::key::MouseLeft}); });
  b.close();
}

// Resident memory now and at its peak, in megabytes.
double residentMB() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}
double peakResidentMB() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1e3;
}

// 100,000 page moves over the million names, down through the file and back up: memory
// that a long run keeps stays flat.
void BM_PageDownMemory(benchmark::State& state) {
  Bench& b = bench(1000000);
  b.open();
  double settled = 0;
  for (auto _ : state) {
    for (int n = 0; n < 100000; ++n) {
      b.key(n < 50000 ? rt::key::PgDn : rt::key::PgUp);
      if (n == 10000) settled = residentMB();
    }
  }
  b.close();
  state.counters["peak_MB"] = peakResidentMB();
  state.counters["grown_MB"] = residentMB() - settled;
}

// ---- The same pages straight from SQLite ----

// Opening: the file opened, the first page and the last record read (the thumb's bounds).
void BM_OpenBrowse_Sqlite(benchmark::State& state) {
  bench(state.range(0));  // the file built
  int64_t read = 0;
  for (auto _ : state) {
    program_bench::KeysetPages bare(folderOf(state.range(0)), rec::MAIL, rec::MAI_KEYFIRSTNAME, kRows);
    bare.pageFrom("");
    bare.lastRecord();
    read += bare.rowsRead();
  }
  program_bench::readCounter(state, read);
}

void BM_PageDown_Sqlite(benchmark::State& state) {
  bench(state.range(0));
  program_bench::KeysetPages bare(folderOf(state.range(0)), rec::MAIL, rec::MAI_KEYFIRSTNAME, kRows);
  program_bench::pagesInTurn(state, bare, true, kPagesFromTop);
}

void BM_LocatorKeystroke_Sqlite(benchmark::State& state) {
  bench(state.range(0));
  program_bench::KeysetPages bare(folderOf(state.range(0)), rec::MAIL, rec::MAI_KEYFIRSTNAME, kRows);
  int n = 0;
  for (auto _ : state) {
    bare.pageFrom(n % 2 == 0 ? std::string(1, locatorLetter(n)) : std::string());
    ++n;
  }
  program_bench::readCounter(state, bare.rowsRead());
}

// A page from the thumb's stop, the stops made as the list makes them from the first and
// the last name.
void BM_ThumbDrag_Sqlite(benchmark::State& state) {
  bench(state.range(0));
  program_bench::KeysetPages bare(folderOf(state.range(0)), rec::MAIL, rec::MAI_KEYFIRSTNAME, kRows);
  const std::vector<std::string> stops = bare.textStops();
  const int64_t before = bare.rowsRead();
  int n = 0;
  for (auto _ : state) bare.pageFrom(stops[static_cast<size_t>(thumbStop(n++) - 1)]);
  program_bench::readCounter(state, bare.rowsRead() - before);
}

void sizes(benchmark::internal::Benchmark* b) {
  for (const int64_t n : kSizes) b->Arg(n);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The work happens in the program's thread: wall time is what the user waits.
BENCHMARK(BM_OpenBrowse)->Apply(sizes);
BENCHMARK(BM_OpenBrowse_Sqlite)->Apply(sizes);
BENCHMARK(BM_PageDown)->Apply(sizes);
BENCHMARK(BM_PageDown_Sqlite)->Apply(sizes);
BENCHMARK(BM_LocatorKeystroke)->Apply(sizes);
BENCHMARK(BM_LocatorKeystroke_Sqlite)->Apply(sizes);
BENCHMARK(BM_ThumbDrag)->Apply(sizes);
BENCHMARK(BM_ThumbDrag_Sqlite)->Apply(sizes);
BENCHMARK(BM_EventRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageDownMemory)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The growth from 10,000 to 1,000,000 names over the bare side's own: a page in a file a
// hundred times larger reads more of it cold (past the page cache), on both sides alike.
void growthOverBare(program_bench::RatioReporter& r, const std::string& op) {
  const auto& t = r.times();
  const auto small = t.find(op + "_Sqlite/10000/real_time"), large = t.find(op + "_Sqlite/1000000/real_time");
  const double bare = small != t.end() && large != t.end() && small->second > 0 ? large->second / small->second : 0;
  char label[160];
  std::snprintf(label, sizeof label, "%s, 1,000,000 names over 10,000, over the bare side's own growth (%.2f)",
                op.c_str(), bare);
  if (bare > 0)
    r.ratio(op + "/1000000/real_time", op + "/10000/real_time", label, bare, 1.5);
  else
    r.ratio("", "", label, 1, 1.5);  // "not measured"
}

void ratios(program_bench::RatioReporter& r) {
  for (const char* op : {"BM_OpenBrowse", "BM_PageDown", "BM_LocatorKeystroke", "BM_ThumbDrag"}) {
    for (const int64_t n : kSizes) {
      const std::string size = "/" + std::to_string(n) + "/real_time";
      r.ratio(op + size, std::string(op) + "_Sqlite" + size, std::string(op) + " over " + std::to_string(n) + " names");
      r.eventRatio(op + size, std::string(op) + "_Sqlite" + size, "BM_EventRoundTrip/real_time",
                   std::string(op) + ", " + std::to_string(n) + " names,");
    }
    r.ratio(std::string(op) + "/1000000/real_time", std::string(op) + "/10000/real_time",
            std::string(op) + ", 1,000,000 names over 10,000", 1, 1.5);
    growthOverBare(r, op);
  }
}

}  // namespace

int main(int argc, char** argv) { return program_bench::run(argc, argv, {.ratios = ratios}); }
