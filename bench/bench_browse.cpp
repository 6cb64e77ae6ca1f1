// What a browse costs over a names file of a million records: opening it, a page down, a
// locator keystroke and a thumb drag, each driven as a user drives it (an event to the
// list, then until the program rests). Counters per operation:
//   records_read  records the browse read through its view (what it shows, plus what its
//                 filters skip: none here);
//   rows_fetched  rows the file layer stepped over in SQLite, its read-ahead included.
//
//   bench_browse [--benchmark_filter=...]   (the file is built once under /tmp/zr-bench-browse)
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>

#include "bench/names_file.h"
#include "runtime/file/data_file.h"
#include "runtime/headless/headless_presenter.h"
#include "runtime/window/definition.h"
#include "runtime/window/program.h"
#include "runtime/window/window.h"
#include "shell/browse.h"
#include "shell/records/mail.h"
#include "shell/records/tagfile.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = "/tmp/zr-bench-browse";
constexpr int64_t kRecords = 1000000;

// A names list of 20 rows with a tag column and thumb stops on the first name, and a
// small window that opens it.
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
    },
    "OPENER": {
      "title": "Opener", "at": [0, 0, 100, 40],
      "controls": [{"kind": "button", "equate": "?Open", "text": "Open", "at": [4, 4, 40, 14]}]
    }
  }
})";

// What the browse in the program thread counted, read by the benchmark thread after the
// program came to rest.
std::atomic<int64_t> gRead{0}, gFetched{0};

class NamesList : public shell::Browse {
 public:
  NamesList() : Browse(setup()) {}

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
    Browse::windowOpened();
    view().setRecordFilter([](const rt::Record&) {
      gFetched.fetch_add(1, std::memory_order_relaxed);
      return true;
    });
  }
  void takeEvent(const rt::Event& e) override {
    Browse::takeEvent(e);
    gRead = recordsRead();
  }
};

// The program: a small window whose button opens the names list, in a data folder with a
// million names.
class Bench {
 public:
  Bench() : null_(nullptr), presenter_(null_), program_(presenter_, rt::Program::Options{true}) {
    fs::create_directories(kRoot);
    fs::current_path(kRoot);
    bench_names::ensureNamesFile(kRecords);
    fs::create_directories(kRoot / "windows");
    std::ofstream(kRoot / "windows" / "BBROWSE_RSC.json") << kWindows;
    rt::addDefinitionFolder((kRoot / "windows").string());
    program_.start([this] { opener(); });
    rest();
  }
  ~Bench() {
    program_.stop();
    program_.wait();
  }

  // The window of the program's current top window, and its control by equate.
  rt::WindowId top() { return presenter_.windows().back().id; }
  int control(const std::string& equate) { return presenter_.windows().back().def->byEquate(equate); }
  void send(rt::Event e) {
    program_.deliver(top(), std::move(e));
    rest();
  }
  void rest() { program_.waitIdle(std::chrono::seconds(60)); }
  void open() { send(rt::Event{rt::EventKind::Accepted, opener_}); }
  void close() { send(rt::Event{rt::EventKind::Accepted, control("?Close")}); }
  void key(int code) {
    rt::Event e{rt::EventKind::Key, control("?List")};
    e.key = code;
    send(e);
  }

 private:
  void opener() {
    rt::Window w("bench$BBROWSE", "OPENER");
    opener_ = w.byEquate("?Open");
    w.open();
    while (w.accept())
      if (w.kind() == rt::EventKind::Accepted && w.control() == opener_) NamesList().run();
  }

  std::ostream null_;
  rt::HeadlessPresenter presenter_;
  rt::Program program_;
  int opener_ = 1;
};

Bench& bench() {
  static Bench b;
  return b;
}

void report(benchmark::State& state, int64_t read, int64_t fetched) {
  state.counters["records_read"] = benchmark::Counter(static_cast<double>(read), benchmark::Counter::kAvgIterations);
  state.counters["rows_fetched"] = benchmark::Counter(static_cast<double>(fetched), benchmark::Counter::kAvgIterations);
}

// Runs `op` once per iteration and reports the records it read and the rows it fetched.
template <typename Op>
void measure(benchmark::State& state, Op op) {
  int64_t read = 0, fetched = 0;
  for (auto _ : state) {
    const int64_t r0 = gRead, f0 = gFetched;
    op();
    read += gRead - r0;
    fetched += gFetched - f0;
  }
  report(state, read, fetched);
}

void BM_OpenBrowse(benchmark::State& state) {
  Bench& b = bench();
  int64_t read = 0, fetched = 0;
  for (auto _ : state) {
    const int64_t f0 = gFetched;
    b.open();
    state.PauseTiming();
    read += gRead;  // each browse counts from 0
    fetched += gFetched - f0;
    b.close();
    state.ResumeTiming();
  }
  report(state, read, fetched);
}

void BM_PageDown(benchmark::State& state) {
  Bench& b = bench();
  b.open();
  measure(state, [&] { b.key(rt::key::PgDn); });
  b.close();
}

// A letter, then Backspace: each keystroke locates again.
void BM_LocatorKeystroke(benchmark::State& state) {
  Bench& b = bench();
  b.open();
  int n = 0;
  measure(state, [&] { b.key(n++ % 2 == 0 ? 'a' + (n / 2) % 26 : rt::key::Backspace); });
  b.close();
}

void BM_ThumbDrag(benchmark::State& state) {
  Bench& b = bench();
  b.open();
  int n = 0;
  measure(state, [&] {
    rt::Event e{rt::EventKind::ScrollDrag, b.control("?List")};
    e.x = 2 + (n++ * 37) % 97;
    b.send(e);
  });
  b.close();
}

// The work happens in the program's thread: wall time is what the user waits.
BENCHMARK(BM_OpenBrowse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageDown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LocatorKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThumbDrag)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
