// What the benchmarks share: a program on a silent headless presenter whose top window is
// driven as a user drives it (an event, then until the program rests), started once and
// ended before a procedure runs as a program of its own; an opener window whose buttons
// start the lists or procedures measured; lists that count the records they read; one
// loop that times an operation and reports how much each running total grew; runs of a
// procedure through a scenario, and of a report into a counting printer; files of many
// random records built once; a record read straight from a row of SQLite and a keyset
// page as a list's bare counterpart; and the one main(), whose reporter prints each
// operation's time over its bare counterpart after the table.
#pragma once

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include <unistd.h>

#include "runtime/file/data_file.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/schema.h"
#include "runtime/file/transaction.h"
#include "runtime/headless/headless_presenter.h"
#include "runtime/headless/scenario.h"
#include "runtime/report/cups_library.h"
#include "runtime/report/metrics.h"
#include "runtime/report/printing.h"
#include "runtime/value/record.h"
#include "runtime/value/text.h"
#include "runtime/window/definition.h"
#include "runtime/window/procedure_state.h"
#include "runtime/window/program.h"
#include "runtime/window/window.h"
#include "shell/browse.h"
#include "shell/records/tagfile.h"
#include "shell/thumb_stops.h"

namespace program_bench {

namespace fs = std::filesystem;

// ---- Counting ----

// The records the program's lists read: a running total over every list opened, written
// in the program's thread and read in the benchmark's once the program rests.
inline std::atomic<int64_t> listRecordsRead{0};

// A list as the program has it, adding the records it reads to listRecordsRead.
template <typename List = shell::Browse>
class Counting : public List {
 public:
  using List::List;

 protected:
  void windowOpened() override {
    List::windowOpened();
    tally();
  }
  void takeEvent(const rt::Event& e) override {
    List::takeEvent(e);
    tally();
  }
  void listReloaded() override {
    List::listReloaded();
    tally();
  }

 private:
  void tally() {
    const int64_t now = this->recordsRead();
    listRecordsRead += now - counted_;
    counted_ = now;
  }
  int64_t counted_ = 0;
};

// A running total reported per iteration under `name`: what it grew by while the timed
// operations ran.
struct Tally {
  std::string name;
  std::function<double()> now;
};
inline Tally listRecords() {
  return {"records_read", [] { return static_cast<double>(listRecordsRead.load()); }};
}
// The rows the file layer read from a data file (as the SQLite table's label names it).
inline Tally rowsRead(const std::string& file) {
  return {"records_read", [file] { return static_cast<double>(rt::rowsReadFrom(file)); }};
}

// What a list's operation asks of its file beyond the records it shows: the rows SQLite
// returned (read ahead included) and the statements run for them.
inline std::vector<Tally> fileWork(const std::string& file) {
  return {listRecords(),
          {"rows_fetched", [file] { return static_cast<double>(rt::rowsReadFrom(file)); }},
          {"statements", [file] { return static_cast<double>(rt::readStatementsOn(file)); }}};
}

inline void readCounter(benchmark::State& state, int64_t read) {
  state.counters["records_read"] = benchmark::Counter(static_cast<double>(read), benchmark::Counter::kAvgIterations);
}

// What runs around each timed operation with the clock stopped.
struct Untimed {
  std::function<void(int)> before, after;
};

// Runs `op(n)` as the n-th iteration and reports, per iteration, what each tally grew by
// during the operations. An `op` that returns false has reported an error: the loop ends.
template <typename Op>
void measure(benchmark::State& state, Op op, const Untimed& untimed = {},
             const std::vector<Tally>& tallies = {listRecords()}) {
  std::vector<double> grown(tallies.size()), start(tallies.size());
  int n = 0;
  for (auto _ : state) {
    if (untimed.before) {
      state.PauseTiming();
      untimed.before(n);
      state.ResumeTiming();
    }
    for (size_t i = 0; i < tallies.size(); ++i) start[i] = tallies[i].now();
    bool go = true;
    if constexpr (std::is_same_v<decltype(op(n)), bool>) go = op(n);
    else op(n);
    for (size_t i = 0; i < tallies.size(); ++i) grown[i] += tallies[i].now() - start[i];
    if (!go) break;
    if (untimed.after) {
      state.PauseTiming();
      untimed.after(n);
      state.ResumeTiming();
    }
    ++n;
  }
  for (size_t i = 0; i < tallies.size(); ++i)
    state.counters[tallies[i].name] = benchmark::Counter(grown[i], benchmark::Counter::kAvgIterations);
}

// ---- The program ----

// A button of the opener window and what it starts, in the program's thread.
struct Button {
  std::string equate;
  std::function<void()> run;
};

// The main of a program whose one window holds `buttons`, two to a row, each starting
// what it names when pressed. Its definition is written into `folder` (procedure
// bench$BOPENER), which becomes a folder of window definitions.
inline std::function<void()> opener(const fs::path& folder, std::vector<Button> buttons) {
  std::string controls;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const std::string& q = buttons[i].equate;
    controls += std::string(i ? ",\n" : "") + R"(      {"kind": "button", "equate": ")" + q + R"(", "text": ")" +
                q.substr(1) + R"(", "at": [)" + std::to_string(4 + 46 * (i % 2)) + ", " +
                std::to_string(4 + 16 * (i / 2)) + ", 40, 14]}";
  }
  const std::string height = std::to_string(24 + 16 * ((buttons.size() + 1) / 2));
  fs::create_directories(folder);
  std::ofstream(folder / "BOPENER_RSC.json", std::ios::trunc)
      << R"({"procedure": "BOPENER", "structures": {"OPENER": {"title": "Opener", "at": [0, 0, 100, )" << height
      << "],\n    \"controls\": [\n" << controls << "]}}}\n";
  rt::addDefinitionFolder(folder.string());
  return [buttons = std::move(buttons)] {
    rt::Window w("bench$BOPENER", "OPENER");
    w.open();
    while (w.accept()) {
      if (w.kind() != rt::EventKind::Accepted) continue;
      for (const Button& b : buttons)
        if (w.control() == w.byEquate(b.equate)) b.run();
    }
  };
}

// What a button that opens `setup`'s list runs: the list, counting what it reads.
template <typename List = shell::Browse>
std::function<void()> countedList(std::function<shell::BrowseSetup()> setup) {
  return [setup = std::move(setup)] { Counting<List>(setup()).run(); };
}

class Driver {
 public:
  // Starts `programMain` as the program's main thread and waits until it rests.
  // `closer`: the button that closes the lists it opens.
  explicit Driver(std::function<void()> programMain, std::string closer = "?Close")
      : closer_(std::move(closer)), null_(nullptr), presenter_(null_), program_(presenter_, rt::Program::Options{true}) {
    program_.start(std::move(programMain));
    rest();
  }
  // Starts the opener of `buttons` (see opener()).
  Driver(const fs::path& folder, std::vector<Button> buttons, std::string closer = "?Close")
      : Driver(opener(folder, std::move(buttons)), std::move(closer)) {}
  virtual ~Driver() {
    program_.stop();
    program_.wait();
  }
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // The top window's control of that equate.
  int control(const std::string& equate) { return presenter_.definition(presenter_.latest())->byEquate(equate); }
  // An action: the event to the top window, then until the program rests. What the
  // windows showed before it is forgotten, as a scenario's action forgets it.
  void send(rt::Event e) {
    presenter_.forgetShown();
    program_.deliver(presenter_.latest(), std::move(e));
    rest();
  }
  void press(const std::string& equate) { send(rt::Event{rt::EventKind::Accepted, control(equate)}); }
  void tab(int n, const std::string& sheet = "?Sheet") {
    rt::Event e{rt::EventKind::NewSelection, control(sheet)};
    e.row = n;
    send(e);
  }
  void key(int code, const std::string& list = "?List") {
    rt::Event e{rt::EventKind::Key, control(list)};
    e.key = code;
    send(e);
  }
  // Types `text` into the entry and accepts it.
  void type(const std::string& equate, const std::string& text) { type(equate, text, seq(equate)); }
  // The same with the edit's sequence number looked up beforehand (seq()), so that a timed
  // edit does not time the driver's copy of the window it looks it up in.
  void type(const std::string& equate, const std::string& text, uint64_t seq) {
    rt::Event e{rt::EventKind::Edit, control(equate)};
    e.text = text;
    e.seq = seq;
    send(e);
  }
  void drag(int to, const std::string& list = "?List") {
    rt::Event e{rt::EventKind::ScrollDrag, control(list)};
    e.x = to;
    send(e);
  }
  void close() { press(closer_); }
  // Opens the list that the button `opener` starts, once per iteration, and closes it
  // untimed.
  void eachOpening(benchmark::State& state, const std::string& opener, const Untimed& untimed = {},
                   const std::vector<Tally>& tallies = {listRecords()}) {
    measure(
        state, [&](int) { press(opener); },
        {untimed.before,
         [&](int n) {
           close();
           if (untimed.after) untimed.after(n);
         }},
        tallies);
  }
  // Runs `op(n)` once per iteration on the list that the button `opener` starts.
  template <typename Op>
  void onList(benchmark::State& state, const std::string& opener, Op op, const Untimed& untimed = {},
              const std::vector<Tally>& tallies = {listRecords()}) {
    press(opener);
    measure(state, op, untimed, tallies);
    close();
  }
  // The rows of the list that the button `opener` starts.
  int rowsOf(const std::string& opener) {
    press(opener);
    const int r = rows();
    close();
    return r;
  }
  // The window active again.
  void gainFocus() { send(rt::Event{rt::EventKind::GainFocus, 0}); }
  // An event the top window takes and does nothing with (the mouse released over it):
  // the hand-off to the program's thread and back that every action costs.
  void nothing() { send(rt::Event{rt::EventKind::MouseUp, 0}); }
  // The sequence number an edit of the top window's control is based on.
  uint64_t seq(const std::string& equate) { return presenter_.controlSeq(presenter_.latest(), control(equate)); }
  // The rows the list shows (none while the top window has no such list).
  int rows(const std::string& list = "?List") {
    const auto w = top();
    const auto it = w.lists.find(control(list));
    return it == w.lists.end() ? 0 : static_cast<int>(it->second.rows.size());
  }

 private:
  rt::HeadlessPresenter::ShownWindow top() const { return *presenter_.window(presenter_.latest()); }
  void rest() { program_.waitIdle(std::chrono::seconds(120)); }

  std::string closer_;
  std::ostream null_;
  rt::HeadlessPresenter presenter_;
  rt::Program program_;
};

// The benchmark's one program at a time.
inline std::unique_ptr<Driver>& currentProgram() {
  static std::unique_ptr<Driver> program;
  return program;
}
// The program of type B, started when first needed (ending any other first: two programs
// cannot run side by side).
template <typename B>
B& program() {
  std::unique_ptr<Driver>& p = currentProgram();
  if (!dynamic_cast<B*>(p.get())) {
    p.reset();
    p = std::make_unique<B>();
  }
  return static_cast<B&>(*p);
}
inline void endProgram() { currentProgram().reset(); }

// How a benchmark runs a scenario: a report of a thousand pages keeps the program busy
// long past the moment a test's scenario says that it still waits for it to rest.
inline rt::ScenarioOptions patient() {
  rt::ScenarioOptions o;
  o.restSeconds = 3600;
  return o;
}

// Runs `work` in a program of its own (ending the benchmark's program first), for what
// only program code writes, such as tags.
inline void inProgram(const std::function<void()>& work) {
  endProgram();
  std::ostringstream quiet;
  rt::runScenario(rt::parseScenario("", "setup"), work, quiet, patient());
}

// ---- Procedures run as the program's main thread ----


// Runs `procedure` through the scenario `script` (its transcript printed only when it
// fails), after the list program ended. True when the script ran through and, with
// `completed`, the procedure ended with its work completed.
inline bool runQuietly(const std::string& script, std::function<void()> procedure, bool completed = false) {
  endProgram();
  std::ostringstream transcript;
  int32_t response = 0;
  const auto run = [&] {
    procedure();
    response = rt::ProcedureResponse;
  };
  const bool ok = rt::runScenario(rt::parseScenario(script, "bench"), run, transcript, patient()) == 0 &&
                  (!completed || response == rt::ResponseCompleted);
  if (!ok) std::fprintf(stderr, "%s\n", transcript.str().c_str());
  return ok;
}

// Runs `procedure` through `script` once per iteration; `what` names it in the error
// that ends the loop when a run fails.
inline void runEach(benchmark::State& state, const std::string& script, const std::function<void()>& procedure,
                    const std::string& what, const Untimed& untimed = {}, const std::vector<Tally>& tallies = {},
                    bool completed = false) {
  measure(
      state,
      [&](int) {
        if (runQuietly(script, procedure, completed)) return true;
        state.SkipWithError((what + " did not run through").c_str());
        return false;
      },
      untimed, tallies);
}

// Runs `body` as a program thread on the real clock, as the program runs (after the
// benchmark's program ended), so that batch windows run their batches back to back and
// share their transactions as they do for the user; `first`, when given, acts at the
// program's first rest (answers its first window); message boxes are answered OK. The
// number of messages shown.
inline int runOnRealClock(std::function<void()> body,
                          const std::function<void(rt::HeadlessPresenter&, rt::Program&)>& first = {}) {
  endProgram();
  int messages = 0;
  std::ostringstream transcript;
  rt::HeadlessPresenter presenter(transcript);
  rt::Program program(presenter, rt::Program::Options{false});
  program.start(std::move(body));
  if (first && program.waitIdle(std::chrono::minutes(2))) first(presenter, program);
  // Resting with nothing to answer: a batch window's last hundredth, or stuck for good
  // (a second of it). Looked at every millisecond, so that the run's end is timed rather
  // than the look that finds it.
  // Batches back to back never rest: an import of a million names runs for many minutes.
  int quiet = 0;
  while (program.waitIdle(std::chrono::hours(3)) && !program.ended()) {
    bool answered = false;
    for (const auto& p : presenter.pending()) {
      program.answer(p.id(), rt::DialogAnswer{rt::button::Ok, std::nullopt});
      presenter.answered(p.id(), "Ok");
      answered = true;
      ++messages;
    }
    if (answered) quiet = 0;
    else if (++quiet > 1000) break;
    else std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  program.stop();
  program.wait();
  return messages;
}

// Runs `procedure` once per iteration on the real clock, as the user runs it; the loop ends
// with an error (`what` naming the run) unless the procedure ended with its work completed.
inline void runEachOnRealClock(benchmark::State& state, const std::function<void()>& procedure,
                               const std::string& what, const Untimed& untimed = {},
                               const std::vector<Tally>& tallies = {listRecords()}) {
  measure(
      state,
      [&](int) {
        bool completed = false;
        runOnRealClock([&] {
          procedure();
          completed = rt::ProcedureResponse == rt::ResponseCompleted;
        });
        if (!completed) state.SkipWithError((what + " did not run through").c_str());
        return completed;
      },
      untimed, tallies);
}

// A printer that counts the pages it is given and the bytes of their files, and throws
// them away.
class CountingSink : public rt::report::PageSink {
 public:
  bool print(const rt::report::PrintJob& job) override {
    pages += static_cast<int64_t>(job.pages.size());
    for (const std::string& p : job.pages) bytes += static_cast<int64_t>(fs::file_size(p));
    return true;
  }
  std::atomic<int64_t> pages{0}, bytes{0};
};

// Pages per run, pages per second and megabytes of page files per run.
inline void pageCounters(benchmark::State& state, const CountingSink& sink) {
  const double runs = static_cast<double>(std::max<int64_t>(1, state.iterations()));
  const double pages = static_cast<double>(sink.pages) / runs;
  state.counters["pages"] = pages;
  state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["page_MB"] = static_cast<double>(sink.bytes) / runs / 1e6;
}

// A report's window answered: printed, the print dialog confirmed.
inline const std::string kPrintReport = "press \"Print Report\"\npress \"OK\"\nwait 6000s\n";

// A report's window answered on the real clock: "Print Report" chosen, then OK.
inline void choosePrintReport(rt::HeadlessPresenter& presenter, rt::Program& program) {
  const auto w = presenter.windows().back();
  for (const auto& [n, d] : w.defs) {
    if (d.kind != rt::ControlKind::Radio || rt::plainCaption(d.text) != "Print Report") continue;
    rt::Event e{rt::EventKind::Edit, d.parent};
    e.text = d.value.empty() ? rt::plainCaption(d.text) : d.value;
    e.seq = w.controls.at(d.parent).seq;
    program.deliver(w.id, e);
    program.waitIdle(std::chrono::minutes(2));
  }
  program.deliver(w.id, rt::Event{rt::EventKind::Accepted, w.def->byEquate("?OkButton")});
}

// Runs the report `procedure` through `script` once per iteration into a CountingSink:
// pages per run, pages per second and megabytes of page files per run.
inline void printEach(benchmark::State& state, const std::string& script, const std::function<void()>& procedure,
                      const Untimed& untimed = {}, const std::vector<Tally>& tallies = {}, bool completed = false) {
  auto sink = std::make_shared<CountingSink>();
  rt::report::setPageSink(sink);
  runEach(state, script, procedure, "the report", untimed, tallies, completed);
  rt::report::setPageSink(nullptr);
  pageCounters(state, *sink);
}

// The same printed as the user prints it, on the real clock: the batches run back to back.
// The run fails unless the report read all its records. With `printedBefore`, the report
// is printed once untimed first: the process's first print learns its faces' characters
// and pairs from the toolkit, which a short report would otherwise be timed by.
inline void printEachOnRealClock(benchmark::State& state, const std::function<void()>& procedure,
                                 const Untimed& untimed = {}, const std::vector<Tally>& tallies = {},
                                 bool printedBefore = false) {
  auto print = [&] {
    int32_t response = 0;
    runOnRealClock(
        [&] {
          procedure();
          response = rt::ProcedureResponse;
        },
        choosePrintReport);
    return response == rt::ResponseCompleted;
  };
  if (printedBefore) {
    rt::report::setPageSink(std::make_shared<CountingSink>());
    if (!print()) return state.SkipWithError("the report did not run through");
  }
  auto sink = std::make_shared<CountingSink>();
  rt::report::setPageSink(sink);
  measure(
      state,
      [&](int) {
        if (print()) return true;
        state.SkipWithError("the report did not run through");
        return false;
      },
      untimed, tallies);
  rt::report::setPageSink(nullptr);
  pageCounters(state, *sink);
}

// ---- Order ----

// Registers `fn` under `name` with `args`, timed on the real clock in milliseconds.
// Benchmarks run in the order registered, and this machine's speed comes and goes over
// minutes: a list operation registered right beside its bare side is timed at the same
// speed, where two times taken minutes apart would set one speed against another.
inline benchmark::internal::Benchmark* inTurn(const char* name, void (*fn)(benchmark::State&),
                                              std::vector<int64_t> args = {}) {
  return benchmark::RegisterBenchmark(name, fn)->Args(args)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// ---- Files ----

// The temporary folder: TMPDIR when set, /tmp otherwise.
inline fs::path temporaryFolder() {
  const char* t = std::getenv("TMPDIR");
  return t && *t ? fs::path(t) : fs::path("/tmp");
}

// This run's data folder for the benchmark program `name`, in the temporary folder under
// a name no other run shares (two runs side by side must not write each other's files),
// removed when the program ends (a benchmark program has one: the first call names it).
// With ZR_BENCH_DATA set, a folder in that one instead, kept: for repeated runs by hand
// (a profiler's) that should not copy the files again.
inline fs::path dataRoot(const std::string& name) {
  struct Removed {
    fs::path path;
    bool kept = false;
    ~Removed() {
      std::error_code e;
      if (!kept) fs::remove_all(path, e);
    }
  };
  const char* chosen = std::getenv("ZR_BENCH_DATA");
  static Removed folder = chosen && *chosen
                              ? Removed{fs::absolute(chosen) / name, true}
                              : Removed{temporaryFolder() / ("zr-bench-" + name + "-" + std::to_string(::getpid()))};
  return folder.path;
}

// Where files that take long to build are kept between runs, the same for every run:
// each is written under a name of its own and renamed into place, so that runs side by
// side only ever see whole files.
inline fs::path builtFiles() { return temporaryFolder() / "zr-bench-built"; }

// `file` in the current folder from the kept copy `kept` when there is one (true);
// false when it must be built.
inline bool fromKept(const std::string& kept, const fs::path& file) {
  std::error_code e;
  if (!fs::exists(builtFiles() / kept, e)) return false;
  fs::remove(file, e);
  return fs::copy_file(builtFiles() / kept, file, e);
}

// Keeps a copy of the freshly built `file` as `kept` for later runs.
inline void keep(const fs::path& file, const std::string& kept) {
  std::error_code e;
  fs::create_directories(builtFiles(), e);
  const fs::path part = builtFiles() / (kept + "." + std::to_string(::getpid()));
  if (fs::copy_file(file, part, fs::copy_options::overwrite_existing, e)) fs::rename(part, builtFiles() / kept, e);
  if (e) fs::remove(part, e);
}

// Makes `folder` if need be and the current one.
inline void inFolder(const fs::path& folder) {
  fs::create_directories(folder);
  fs::current_path(folder);
}

// A name of random letters, a capital first.
inline std::string randomName(std::mt19937_64& e, int shortest, int longest) {
  std::string n(std::uniform_int_distribution<int>(shortest, longest)(e), 'a');
  for (char& c : n) c = static_cast<char>('a' + e() % 26);
  n[0] = static_cast<char>(n[0] - 'a' + 'A');
  return n;
}

// Builds `layout`'s file in the current folder once, `count` records made by
// `fill(record, number, engine)`, and keeps it while it holds that many.
template <typename Fill>
void ensureFile(const rt::Layout& layout, int64_t count, Fill fill) {
  rt::DataFile f(layout);
  if (f.open() && f.records() == count) return;
  f.close();
  std::filesystem::remove(f.diskName());
  f.create();
  f.open();
  std::fprintf(stderr, "building %lld %s records in %s ...\n", static_cast<long long>(count),
               std::string(layout.label).c_str(), std::filesystem::current_path().c_str());
  std::mt19937_64 engine(11);
  for (int64_t i = 0; i < count; i += 50000) {
    rt::beginTransaction(f, 2);
    for (int64_t j = i; j < std::min(count, i + 50000); ++j) {
      f.rec.clear();
      fill(f.rec, j, engine);
      f.add();
    }
    rt::commitTransaction();
  }
}

inline size_t keyNumber(const rt::Layout& layout, const rt::Key& key) {
  size_t k = 0;
  while (layout.keys[k] != &key) ++k;
  return k;
}

// The page cache the file layer gives its own connections (SQLite's default is 2 MB): a
// bare side read through a smaller one would read from disk what the program finds cached.
inline void useFileLayerCache(sqlite3* db) { sqlite3_exec(db, "PRAGMA cache_size = -8192", nullptr, nullptr, nullptr); }

// How the bare sides open a file: as the file layer opens its connections, each used by one
// thread, without SQLite's own locks around every call (a serialized connection spends
// about a sixth of a page's instructions taking and leaving them).
inline constexpr int kBareOpen = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;

// A data file of `folder` opened read-only straight in SQLite, with one statement.
struct Sqlite {
  Sqlite(const std::filesystem::path& folder, const rt::Layout& layout) {
    sqlite3_open_v2((folder / (std::string(layout.label) + ".KVD")).c_str(), &db, kBareOpen, nullptr);
  }
  ~Sqlite() {
    sqlite3_finalize(s);
    sqlite3_close(db);
  }
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;
  void prepare(const std::string& sql) { s = statement(sql); }
  // Another statement on the file, which the caller finalizes.
  sqlite3_stmt* statement(const std::string& sql) const {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    return st;
  }
  sqlite3* db = nullptr;
  sqlite3_stmt* s = nullptr;
};

// The record image and memos of the statement's row (its columns as
// rt::schema::rowColumns lists them) into `r`.
inline void loadRow(sqlite3_stmt* s, rt::Record& r) {
  const auto* image = static_cast<const unsigned char*>(sqlite3_column_blob(s, rt::schema::kColRec));
  std::copy_n(image, std::min<size_t>(r.size(), static_cast<size_t>(sqlite3_column_bytes(s, rt::schema::kColRec))),
              r.bytes());
  for (size_t m = 0; m < r.memos().size(); ++m) {
    const int c = rt::schema::kColMemos + static_cast<int>(m);
    const char* t = static_cast<const char*>(sqlite3_column_blob(s, c));
    r.memos()[m].assign(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(s, c)));
  }
}

// Every record of `layout`'s file in `order`'s order (in file order without one; with
// `skipNulls`, leaving out the records the key does not hold).
inline std::string selectInOrder(const rt::Layout& layout, const rt::Key* order, bool skipNulls = false) {
  const std::string all = "SELECT " + rt::schema::rowColumns(layout) + " FROM records";
  if (!order) return all + " ORDER BY id";
  const std::string col = rt::schema::keyColumn(keyNumber(layout, *order));
  return all + (skipNulls ? " WHERE " + col + " IS NOT NULL" : "") + " ORDER BY " + col + ", id";
}

// A filtered list's or a search's bare counterpart: once per iteration, the rows of
// `select` over `layout`'s file in `folder`, each loaded and tested by `test`, until
// `enough` of them passed (every row when 0).
inline void walk(benchmark::State& state, const fs::path& folder, const rt::Layout& layout, const std::string& select,
                 const std::function<bool(const rt::Record&)>& test, int enough = 0) {
  Sqlite q(folder, layout);
  q.prepare(select);
  rt::Record r(layout);
  int64_t read = 0, passed = 0;
  for (auto _ : state) {
    int found = 0;
    while ((enough == 0 || found < enough) && sqlite3_step(q.s) == SQLITE_ROW) {
      loadRow(q.s, r);
      ++read;
      found += test(r);
    }
    sqlite3_reset(q.s);
    passed += found;
  }
  benchmark::DoNotOptimize(passed);
  readCounter(state, read);
}

// Each iteration one page of `q` (?1 the key value `at` sets for the n-th page, ?2 `rows`),
// its rows loaded as the program loads them.
inline void readPages(benchmark::State& state, Sqlite& q, const rt::Layout& layout, const rt::Key& key, int rows,
                      const std::function<void(rt::Record&, int)>& at) {
  rt::Record r(layout);
  int64_t read = 0;
  int n = 0;
  for (auto _ : state) {
    r.clear();
    at(r, n++);
    const std::string from = rt::keys::encode(key, r.bytes());
    sqlite3_bind_blob(q.s, 1, from.data(), static_cast<int>(from.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(q.s, 2, rows);
    while (sqlite3_step(q.s) == SQLITE_ROW) {
      loadRow(q.s, r);
      ++read;
    }
    sqlite3_reset(q.s);
  }
  readCounter(state, read);
}

// One page in a key's order from a key value, as a list's bare counterpart: WHERE k >= ?
// ORDER BY k, id LIMIT rows; `at` sets the key fields to start from for the n-th page.
inline void keysetPage(benchmark::State& state, const std::filesystem::path& folder, const rt::Layout& layout,
                       const rt::Key& key, int rows, const std::function<void(rt::Record&, int)>& at) {
  Sqlite q(folder, layout);
  // As the file layer sets it: with SQLite's default the pages of a list's keys cycling
  // through a few dozen values fall out of the cache and are read from the disk again.
  useFileLayerCache(q.db);
  const std::string col = rt::schema::keyColumn(keyNumber(layout, key));
  q.prepare("SELECT " + rt::schema::rowColumns(layout) + " FROM records WHERE " + col + " >= ?1 ORDER BY " + col +
            ", id LIMIT ?2");
  readPages(state, q, layout, key, rows, at);
}

// One page of `rows` rows in `key`'s order from the key value `at` sets for the n-th page,
// over the records at `pointers` alone, the pointers in a table of their own: few of them
// (4,096 at most) drive the query, each looked up, then sorted; many are probed along the
// key's order. `probed` probes them whatever their number (where the set is dense along the
// key, the page is found long before the set is read).
inline void taggedPage(benchmark::State& state, const std::filesystem::path& folder, const rt::Layout& layout,
                       const rt::Key& key, const std::vector<int64_t>& pointers, int rows,
                       const std::function<void(rt::Record&, int)>& at, bool probed = false) {
  Sqlite q(folder, layout);
  useFileLayerCache(q.db);
  sqlite3_exec(q.db, "CREATE TEMP TABLE s(ptr INTEGER PRIMARY KEY)", nullptr, nullptr, nullptr);
  sqlite3_exec(q.db, "BEGIN", nullptr, nullptr, nullptr);
  for (const int64_t p : pointers)
    sqlite3_exec(q.db, ("INSERT INTO s VALUES(" + std::to_string(p) + ")").c_str(), nullptr, nullptr, nullptr);
  sqlite3_exec(q.db, "COMMIT", nullptr, nullptr, nullptr);
  const std::string col = rt::schema::keyColumn(keyNumber(layout, key));
  const std::string index = rt::schema::indexName(keyNumber(layout, key));
  const std::string select = "SELECT " + rt::schema::rowColumns(layout) + ", " + col;
  q.prepare(!probed && pointers.size() <= 4096
                ? select + " FROM s CROSS JOIN records ON records.id = s.ptr WHERE " + col + " >= ?1 ORDER BY " + col +
                      ", id LIMIT ?2"
                : select + " FROM records INDEXED BY " + index + " WHERE " + col +
                      " >= ?1 AND EXISTS (SELECT 1 FROM s WHERE s.ptr = records.id) ORDER BY " + col + ", id LIMIT ?2");
  readPages(state, q, layout, key, rows, at);
}

// What a list reads when it opens, or when a tab chooses another order, straight from
// SQLite: a page of `rows` rows in `key`'s order from the key value `at` sets for the n-th
// time and, for a list with thumb stops, the key's first and last record, between which
// the stops lie. `opens`: the file is opened read-only for each (and its statements
// compiled), as a list that opens opens its file; otherwise one connection serves all.
// `highlighted`: the highlighted record is read again by its pointer first, as a tab does
// to keep it highlighted in the new order (another station may have changed its keys).
struct ListReads {
  bool opens = true;
  bool stops = true;
  bool highlighted = false;
};
inline void listReads(benchmark::State& state, const fs::path& folder, const rt::Layout& layout, const rt::Key& key,
                      int rows, const std::function<void(rt::Record&, int)>& at, ListReads how) {
  const std::string col = rt::schema::keyColumn(keyNumber(layout, key));
  const std::string cols = "SELECT " + rt::schema::rowColumns(layout) + " FROM records";
  const std::string sql[] = {cols + " WHERE " + col + " >= ?1 ORDER BY " + col + ", id LIMIT ?2",
                             cols + " WHERE " + col + " IS NOT NULL ORDER BY " + col + ", id LIMIT 1",
                             cols + " WHERE " + col + " IS NOT NULL ORDER BY " + col + " DESC, id DESC LIMIT 1",
                             cols + " WHERE id = ?1"};
  const size_t statements = how.stops ? 3 : 1;
  sqlite3* db = nullptr;
  sqlite3_stmt* s[4] = {};
  const auto connect = [&] {
    sqlite3_open_v2((folder / (std::string(layout.label) + ".KVD")).c_str(), &db, kBareOpen, nullptr);
    for (size_t i = 0; i < statements; ++i) sqlite3_prepare_v2(db, sql[i].c_str(), -1, &s[i], nullptr);
    if (how.highlighted) sqlite3_prepare_v2(db, sql[3].c_str(), -1, &s[3], nullptr);
  };
  const auto disconnect = [&] {
    for (sqlite3_stmt*& st : s) sqlite3_finalize(std::exchange(st, nullptr));
    sqlite3_close(std::exchange(db, nullptr));
  };
  if (!how.opens) connect();
  rt::Record r(layout);
  int64_t read = 0;
  int n = 0;
  int64_t highlighted = 1;  // the first row of the page before
  for (auto _ : state) {
    if (how.opens) connect();
    if (how.highlighted) {
      sqlite3_bind_int64(s[3], 1, highlighted);
      while (sqlite3_step(s[3]) == SQLITE_ROW) loadRow(s[3], r);  // not among the list's records
      sqlite3_reset(s[3]);
    }
    r.clear();
    at(r, n++);
    const std::string from = rt::keys::encode(key, r.bytes());
    sqlite3_bind_blob(s[0], 1, from.data(), static_cast<int>(from.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s[0], 2, rows);
    for (size_t i = 0; i < statements; ++i) {
      for (bool first = true; sqlite3_step(s[i]) == SQLITE_ROW; first = false) {
        if (i == 0 && first) highlighted = sqlite3_column_int64(s[i], rt::schema::kColId);
        loadRow(s[i], r);
        ++read;
      }
      sqlite3_reset(s[i]);
    }
    if (how.opens) disconnect();
  }
  if (!how.opens) disconnect();
  readCounter(state, read);
}

// A list's page at a record in a new order, as its bare counterpart (a change of tab keeps
// the highlighted record highlighted): the record read by its pointer with its value of
// `key`, then the page in `key`'s order from it: the records of that value from it on, then
// the values beyond while the page is short. One connection, with the cache the file layer
// gives it.
class PageAtRecord {
 public:
  PageAtRecord(const fs::path& folder, const rt::Layout& layout, const rt::Key& key, int rows)
      : file_(folder, layout), rows_(rows), r_(layout) {
    useFileLayerCache(file_.db);
    const std::string k = rt::schema::keyColumn(keyNumber(layout, key));
    const std::string cols = "SELECT " + rt::schema::rowColumns(layout) + ", " + k + " FROM records";
    byId_ = prepare(cols + " WHERE id = ?1");
    same_ = prepare(cols + " WHERE " + k + " = ?1 AND id >= ?2 ORDER BY id LIMIT ?3");
    beyond_ = prepare(cols + " WHERE " + k + " > ?1 ORDER BY " + k + ", id LIMIT ?2");
    keyColumn_ = sqlite3_column_count(byId_) - 1;
  }
  ~PageAtRecord() {
    for (sqlite3_stmt* s : {byId_, same_, beyond_}) sqlite3_finalize(s);
  }
  PageAtRecord(const PageAtRecord&) = delete;
  PageAtRecord& operator=(const PageAtRecord&) = delete;

  // The page at the record `id`; the rows of the page (the read by pointer not among them).
  int pageAt(int64_t id) {
    sqlite3_bind_int64(byId_, 1, id);
    key_.clear();
    if (sqlite3_step(byId_) == SQLITE_ROW) {
      loadRow(byId_, r_);
      key_.assign(static_cast<const char*>(sqlite3_column_blob(byId_, keyColumn_)),
                  static_cast<size_t>(sqlite3_column_bytes(byId_, keyColumn_)));
    }
    sqlite3_reset(byId_);
    sqlite3_bind_blob(same_, 1, key_.data(), static_cast<int>(key_.size()), SQLITE_STATIC);
    sqlite3_bind_int64(same_, 2, id);
    sqlite3_bind_int(same_, 3, rows_);
    int rows = read(same_);
    if (rows < rows_) {
      sqlite3_bind_blob(beyond_, 1, key_.data(), static_cast<int>(key_.size()), SQLITE_STATIC);
      sqlite3_bind_int(beyond_, 2, rows_ - rows);
      rows += read(beyond_);
    }
    read_ += rows;
    return rows;
  }
  int64_t rowsRead() const { return read_; }

 private:
  sqlite3_stmt* prepare(const std::string& sql) { return file_.statement(sql); }
  int read(sqlite3_stmt* s) {
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      loadRow(s, r_);
      ++rows;
    }
    sqlite3_reset(s);
    return rows;
  }

  Sqlite file_;
  int rows_;
  rt::Record r_;
  sqlite3_stmt *byId_ = nullptr, *same_ = nullptr, *beyond_ = nullptr;
  int keyColumn_ = 0;
  std::string key_;
  int64_t read_ = 0;
};

// A list's pages straight from SQLite, as its bare counterpart: `layout`'s file in
// `folder` opened read-only with the cache the file layer gives it, pages of `rows` rows
// in `key`'s order (its first component a text field), each row's record and memos read.
class KeysetPages {
 public:
  KeysetPages(const fs::path& folder, const rt::Layout& layout, const rt::Key& key, int rows)
      : q_(folder, layout), key_(key), field_(*key.components[0].field), rows_(rows), r_(layout) {
    useFileLayerCache(q_.db);
    const std::string k = rt::schema::keyColumn(keyNumber(layout, key));
    const std::string cols = "SELECT " + rt::schema::rowColumns(layout) + ", " + k + " FROM records";
    from_ = prepare(cols + " WHERE " + k + " >= ?1 ORDER BY " + k + ", id LIMIT ?2");
    // After the last row, as a list reads on: the rows of its key beyond its pointer, then
    // the keys beyond (one statement over key and pointer would make SQLite step through
    // every row of the key before the pointer).
    same_ = prepare(cols + " WHERE " + k + " = ?1 AND id > ?2 ORDER BY id LIMIT ?3");
    beyond_ = prepare(cols + " WHERE " + k + " > ?1 ORDER BY " + k + ", id LIMIT ?2");
    // Before the first row, the same way downwards.
    sameBefore_ = prepare(cols + " WHERE " + k + " = ?1 AND id < ?2 ORDER BY id DESC LIMIT ?3");
    below_ = prepare(cols + " WHERE " + k + " < ?1 ORDER BY " + k + " DESC, id DESC LIMIT ?2");
    // An optional key's index holds only the records that have the key.
    last_ = prepare(cols + " WHERE " + k + " IS NOT NULL ORDER BY " + k + " DESC, id DESC LIMIT 1");
    lastPage_ = prepare(cols + " WHERE " + k + " IS NOT NULL ORDER BY " + k + " DESC, id DESC LIMIT ?1");
    sqlite3_bind_int(lastPage_, 1, rows_);
    keyColumn_ = sqlite3_column_count(from_) - 1;
  }
  ~KeysetPages() {
    for (sqlite3_stmt* s : {from_, same_, beyond_, sameBefore_, below_, last_, lastPage_}) sqlite3_finalize(s);
  }
  KeysetPages(const KeysetPages&) = delete;
  KeysetPages& operator=(const KeysetPages&) = delete;

  // The page from `from` on in the key's first field (the file's first page when empty);
  // past the last key the last page, as a list shows it there.
  void pageFrom(const std::string& from) {
    r_.clear();
    r_.setString(field_, from);
    const std::string key = rt::keys::encode(key_, r_.bytes());
    sqlite3_bind_blob(from_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(from_, 2, rows_);
    if (read(from_) == 0) read(lastPage_);
  }
  // The page after the last one read.
  void nextPage() { pageBeside(same_, beyond_, high_, false); }
  // The page before the first one read.
  void prevPage() { pageBeside(sameBefore_, below_, low_, true); }
  // The last record: with the first, the bounds of the thumb's stops.
  void lastRecord() { read(last_); }
  // The last page, read from the end as a list reads it there.
  void lastPage() { read(lastPage_, true); }
  // The thumb's 100 stops, made as a list makes them from the first and the last record.
  std::vector<std::string> textStops() {
    pageFrom("");
    const std::string low = r_.getString(field_);
    lastRecord();
    const std::string high = r_.getString(field_);
    shell::TextStops gen;
    shell::SetupTextStops(gen, static_cast<long>(field_.size), shell::kStopUpper, 0, rt::clip(low), rt::clip(high));
    std::vector<std::string> stops;
    for (int k = 1; k <= shell::kStopCount; ++k) stops.push_back(shell::NextTextStop(gen));
    return stops;
  }
  int64_t rowsRead() const { return read_; }

 private:
  sqlite3_stmt* prepare(const std::string& sql) { return q_.statement(sql); }
  // A row's place in the key's order.
  struct End {
    std::string key;
    int64_t id = 0;
    void set(std::string_view k, int64_t i) {
      key.assign(k.data(), k.size());
      id = i;
    }
  };
  // The page beside the row `at`: the rows of its key beyond its pointer (`same`), then the
  // keys beyond (`other`), upwards or `down`.
  void pageBeside(sqlite3_stmt* same, sqlite3_stmt* other, const End& at, bool down) {
    const End from = at;
    sqlite3_bind_blob(same, 1, from.key.data(), static_cast<int>(from.key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(same, 2, from.id);
    sqlite3_bind_int(same, 3, rows_);
    const int n = read(same, down);
    if (n == rows_) return;
    sqlite3_bind_blob(other, 1, from.key.data(), static_cast<int>(from.key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(other, 2, rows_ - n);
    read(other, down, n > 0);
  }
  // The rows of `s`, a page at most, read upwards or `down`; `more`: they go on the page
  // read just before.
  int read(sqlite3_stmt* s, bool down = false, bool more = false) {
    int n = 0;
    while (n < rows_ && sqlite3_step(s) == SQLITE_ROW) {
      loadRow(s, r_);
      // The page's ends in the key's order, whichever way it is read.
      const std::string_view key(static_cast<const char*>(sqlite3_column_blob(s, keyColumn_)),
                                 static_cast<size_t>(sqlite3_column_bytes(s, keyColumn_)));
      const int64_t id = sqlite3_column_int64(s, rt::schema::kColId);
      if (n == 0 && !more) (down ? high_ : low_).set(key, id);
      (down ? low_ : high_).set(key, id);
      ++n;
    }
    sqlite3_reset(s);
    read_ += n;
    return n;
  }

  Sqlite q_;
  const rt::Key& key_;
  const rt::Field& field_;
  const int rows_;
  sqlite3_stmt *from_ = nullptr, *same_ = nullptr, *beyond_ = nullptr, *sameBefore_ = nullptr, *below_ = nullptr,
               *last_ = nullptr, *lastPage_ = nullptr;
  int keyColumn_ = 0;
  rt::Record r_;
  End low_, high_;  // the first and last row of the page read, in the key's order
  int64_t read_ = 0;
};

// PgDn's (`forward`) or PgUp's bare side: page after page from the first (the last, for
// PgUp), back there untimed every `every` pages as the list is sent Home (End), so that the
// same pages pass through the caches as the list's do. Rows read counted.
inline void pagesInTurn(benchmark::State& state, KeysetPages& bare, bool forward, int every) {
  int64_t read = 0;
  int n = 0;
  for (auto _ : state) {
    if (n++ % every == 0) {
      state.PauseTiming();
      forward ? bare.pageFrom("") : bare.lastPage();
      state.ResumeTiming();
    }
    const int64_t before = bare.rowsRead();
    forward ? bare.nextPage() : bare.prevPage();
    read += bare.rowsRead() - before;
  }
  readCounter(state, read);
}

// A tab change's bare side: the highlighted record `id` read again by its pointer and the
// page from it in `bare`'s order, the page of the order chosen before (`before`) read
// untimed first as the list's is, so that both orders' pages pass through the caches.
inline void tabChanges(benchmark::State& state, PageAtRecord& bare, PageAtRecord& before, int64_t id) {
  for (auto _ : state) {
    state.PauseTiming();
    before.pageAt(id);
    state.ResumeTiming();
    bare.pageAt(id);
  }
  readCounter(state, bare.rowsRead());
}

// A report's scan straight from SQLite: every record of `layout`'s file in the current
// folder in `order`, each looked up in the tag file's pointer key for `table`. `held`
// false: each read a statement of its own, as the program reads files that other
// stations write meanwhile; true: the whole walk in one read transaction on each file,
// which on a shared drive would hold every other station's writes back until it ends.
inline void taggedWalk(benchmark::State& state, const rt::Layout& layout, const rt::Key& order, int16_t table,
                       bool held) {
  sqlite3 *data = nullptr, *tags = nullptr;
  sqlite3_open_v2((std::string(layout.label) + ".KVD").c_str(), &data, kBareOpen, nullptr);
  sqlite3_open_v2("TagFile_.KVD", &tags, kBareOpen, nullptr);
  const std::string col = rt::schema::keyColumn(keyNumber(layout, order));
  sqlite3_stmt *walk = nullptr, *tagged = nullptr;
  sqlite3_prepare_v2(data, ("SELECT " + rt::schema::rowColumns(layout) + " FROM records ORDER BY " + col + ", id").c_str(),
                     -1, &walk, nullptr);
  sqlite3_prepare_v2(tags, ("SELECT id FROM records WHERE " + rt::schema::keyColumn(0) + " = ?1").c_str(), -1, &tagged,
                     nullptr);
  rt::Record tag(rec::TagFile_), r(layout);
  int64_t read = 0, hits = 0;
  for (auto _ : state) {
    if (held) {
      sqlite3_exec(data, "BEGIN", nullptr, nullptr, nullptr);
      sqlite3_exec(tags, "BEGIN", nullptr, nullptr, nullptr);
    }
    while (sqlite3_step(walk) == SQLITE_ROW) {
      ++read;
      loadRow(walk, r);
      tag.clear();
      tag.setInt(rec::TF__TBL, table);
      tag.setInt(rec::TF__PTR, sqlite3_column_int64(walk, rt::schema::kColId));
      const std::string key = rt::keys::encode(rec::TF__PTRKEY, tag.bytes());
      sqlite3_bind_blob(tagged, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      hits += sqlite3_step(tagged) == SQLITE_ROW;
      sqlite3_reset(tagged);
    }
    sqlite3_reset(walk);
    if (held) {
      sqlite3_exec(data, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_exec(tags, "COMMIT", nullptr, nullptr, nullptr);
    }
  }
  sqlite3_finalize(walk);
  sqlite3_finalize(tagged);
  sqlite3_close(data);
  sqlite3_close(tags);
  readCounter(state, read);
  state.counters["tagged"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}

// Keeps every run's time (with repetitions, their median: one slow run on a busy machine
// does not move it); after the table, Finalize() prints the ratios it is given, one line
// each: "ratio", the ratio, "aim", the most it should be, and what it compares
// (bench/run.sh gathers these lines into one table). A ratio that could not be measured
// says so instead of its value.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::function<void(RatioReporter&)> ratios) : ratios_(std::move(ratios)) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      if (r.run_type == Run::RT_Aggregate ? r.aggregate_name != "median" : r.repetitions > 1) continue;
      times_[r.run_name.str()] = r.GetAdjustedRealTime();
      if (const auto c = r.counters.find("records_read"); c != r.counters.end()) records_[r.run_name.str()] = c->second;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (!ratios_) return;
    std::printf("\nover the same work straight from SQLite:\n");
    ratios_(*this);
    std::fflush(stdout);
  }
  const std::map<std::string, double>& times() const { return times_; }
  // An operation the user starts with an event, over its bare counterpart: `name`'s time
  // less one event round trip (`roundTrip`, the hand-off to the program's thread and back
  // that every event costs whatever its work) over `other`'s, so that an aim of 2 reads
  // "within twice the bare work plus one event round trip". An operation of `events`
  // events, each doing `other`'s work, is set against that many of each.
  void eventRatio(const std::string& name, const std::string& other, const std::string& roundTrip,
                  const std::string& label = "", double aim = 2, int events = 1) {
    const auto a = times_.find(name), b = times_.find(other), e = times_.find(roundTrip);
    const std::string what = (label.empty() ? name : label) +
                             (events == 1 ? " less one event round trip"
                                          : " less " + std::to_string(events) + " event round trips");
    const std::string over = events == 1 ? other : std::to_string(events) + " of " + other;
    if (a != times_.end() && b != times_.end() && e != times_.end() && b->second > 0)
      std::printf("ratio %8.2f  aim %5.3g  %s (%.3g ms) over %s%s\n",
                  (a->second - events * e->second) / (events * b->second), aim, what.c_str(), e->second,
                  over.c_str(), rowsRead(name, other).c_str());
    else
      std::printf("ratio        -  aim %5.3g  %s over %s (not measured)\n", aim, what.c_str(), other.c_str());
  }
  // `name`'s time over `other`'s (over `times` of it), under `label` (the name when empty);
  // `aim`: the most it should be.
  void ratio(const std::string& name, const std::string& other, const std::string& label = "", double times = 1,
             double aim = 2) {
    const auto a = times_.find(name), b = times_.find(other);
    const std::string what = (label.empty() ? name + " over " + other : label) + rowsRead(name, other);
    if (a != times_.end() && b != times_.end() && b->second > 0)
      std::printf("ratio %8.2f  aim %5.3g  %s\n", a->second / (times * b->second), aim, what.c_str());
    else
      std::printf("ratio        -  aim %5.3g  %s (not measured)\n", aim, what.c_str());
  }

 private:
  // "; rows read 32 / 20": the records each side read per operation, where both count them.
  std::string rowsRead(const std::string& name, const std::string& other) const {
    const auto a = records_.find(name), b = records_.find(other);
    if (a == records_.end() || b == records_.end()) return "";
    char text[80];
    std::snprintf(text, sizeof text, "; rows read %.0f / %.0f", a->second, b->second);
    return text;
  }

  std::function<void(RatioReporter&)> ratios_;
  std::map<std::string, double> times_;
  std::map<std::string, double> records_;
};

// What a benchmark program needs besides its benchmarks.
struct Setup {
  // A Qt application on the offscreen platform, for pages drawn with the program's fonts.
  bool qt = false;
  // Before the first benchmark: the areas' procedures registered, folders made.
  std::function<void()> before;
  // The ratios printed after the table.
  std::function<void(RatioReporter&)> ratios;
};

// The benchmarks' main().
inline int run(int argc, char** argv, const Setup& setup) {
  std::unique_ptr<QGuiApplication> app;
  if (setup.qt) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app = std::make_unique<QGuiApplication>(argc, argv);
    // The process's fonts and print library readied before anything is timed: the desktop
    // program has its fonts from its start and loads the print library once, at its first
    // print. Neither is the work a benchmark times, and the bare counterparts, which run
    // after the program's side, would find them ready.
    rt::report::textWidth(rt::report::RunFont{.face = "Arial"}, "0");
    rt::report::cups::library();
  }
  if (setup.before) setup.before();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(setup.ratios);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  endProgram();
  benchmark::Shutdown();
  return 0;
}

}  // namespace program_bench
