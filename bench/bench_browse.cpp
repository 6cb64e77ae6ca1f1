// What a browse costs over a names file of a million records: opening it, a page down, a
// locator keystroke and a thumb drag, each driven as a user drives it (an event to the
// list, then until the program rests). Counters per operation:
//   records_read  records the browse read through its view (what it shows, plus what its
//                 filters skip: none here);
//   rows_fetched  rows the file layer stepped over in SQLite, its read-ahead included.
//
//   bench_browse [--benchmark_filter=...]   (the file is built once under /tmp/zr-bench-browse)
#include <atomic>
#include <filesystem>
#include <fstream>

#include "bench/names_file.h"
#include "bench/program_bench.h"
#include "shell/browse.h"
#include "shell/records/mail.h"
#include "shell/records/tagfile.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = "/tmp/zr-bench-browse";
constexpr int64_t kRecords = 1000000;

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

// The program: a small window whose button opens the names list, in a data folder with a
// million names.
class Bench : public program_bench::Driver {
 public:
  Bench() : Driver(prepared()) {}
  void open() { press("?Open"); }

 private:
  static std::function<void()> prepared() {
    fs::create_directories(kRoot / "windows");
    fs::current_path(kRoot);
    bench_names::ensureNamesFile(kRecords);
    std::ofstream(kRoot / "windows" / "BBROWSE_RSC.json") << kWindows;
    return program_bench::opener(kRoot / "windows", {{"?Open", [] { NamesList().run(); }}});
  }
};

Bench& bench() { return program_bench::program<Bench>(); }

// Runs `op` once per iteration and reports the records it read and the rows it fetched.
void measure(benchmark::State& state, const std::function<void(int)>& op, const program_bench::Untimed& untimed = {}) {
  program_bench::measure(state, op, untimed,
                         {program_bench::listRecords(), {"rows_fetched", [] { return static_cast<double>(gFetched); }}});
}

void BM_OpenBrowse(benchmark::State& state) {
  Bench& b = bench();
  measure(state, [&](int) { b.open(); }, {.after = [&](int) { b.close(); }});
}

void BM_PageDown(benchmark::State& state) {
  Bench& b = bench();
  b.open();
  measure(state, [&](int) { b.key(rt::key::PgDn); });
  b.close();
}

// A letter, then Backspace: each keystroke locates again.
void BM_LocatorKeystroke(benchmark::State& state) {
  Bench& b = bench();
  b.open();
  measure(state, [&](int n) { b.key(n % 2 == 0 ? 'a' + (n / 2) % 26 : rt::key::Backspace); });
  b.close();
}

void BM_ThumbDrag(benchmark::State& state) {
  Bench& b = bench();
  b.open();
  measure(state, [&](int n) { b.drag(2 + (n * 37) % 97); });
  b.close();
}

// The work happens in the program's thread: wall time is what the user waits.
BENCHMARK(BM_OpenBrowse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageDown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LocatorKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThumbDrag)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return program_bench::run(argc, argv, {}); }
