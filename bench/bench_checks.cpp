// What the check area costs, beside the same work done directly with SQLite.
//
// The posting list of unprinted checks over 100,000 checks, half of them printed, driven
// as a user drives it (an event to the list, then until the program rests): opening it
// (its first page, and the sum of every listed check, which its first display works
// out), a page down or up, a locator keystroke, a drag of the thumb to an end, and a
// refresh (the page read again and the sum worked out again, as when the window is active
// again). Each has a twin that reads the same rows from SQLite straight: a keyset query
// in the key's order that skips printed checks by their mark, and a plain scan that
// decodes the amounts of the unprinted ones.
//
// Counters per operation: records_read, the records the list read through its view (the
// printed checks its filter passed over come on top); list_ms, the time the list's own
// code took in the program's thread (the wall time adds the trip of the event to the
// program and back, which every window pays alike); rows, the rows the twin stepped over.
//
//   bench_checks [--benchmark_filter=...]   (the file is built once under /tmp/zr-bench-checks)
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>

#include "checks/posting_browse.h"
#include "runtime/file/data_file.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/transaction.h"
#include "runtime/headless/headless_presenter.h"
#include "runtime/window/definition.h"
#include "runtime/window/program.h"
#include "runtime/window/window.h"
#include "shell/records/checks.h"
#include "shell/records/plf.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = "/tmp/zr-bench-checks";
constexpr int64_t kChecks = 100000;

constexpr const char* kOpener = R"({
  "procedure": "BCHECKS",
  "structures": {
    "OPENER": {
      "title": "Opener", "at": [0, 0, 100, 40],
      "controls": [{"kind": "button", "equate": "?Open", "text": "Open", "at": [4, 4, 40, 14]}]
    }
  }
})";

std::string word(std::mt19937_64& engine, int shortest, int longest) {
  std::string w(std::uniform_int_distribution<int>(shortest, longest)(engine), 'a');
  for (char& c : w) c = static_cast<char>('a' + engine() % 26);
  w[0] = static_cast<char>(w[0] - 'a' + 'A');
  return w;
}

// CHECKS.KVD with 100,000 checks, every second one printed, and an empty branding file.
void ensureFiles() {
  rt::DataFile plf(rec::PLF);
  plf.create();
  rt::DataFile f(rec::CHECKS);
  if (f.open() && f.records() == kChecks) return;
  f.close();
  fs::remove("CHECKS.KVD");
  f.create();
  f.open();
  std::fprintf(stderr, "building %lld checks in %s ...\n", static_cast<long long>(kChecks), kRoot.c_str());
  std::mt19937_64 engine(11);
  for (int64_t i = 0; i < kChecks; i += 20000) {
    rt::beginTransaction(f, 2);
    for (int64_t j = i; j < std::min(kChecks, i + 20000); ++j) {
      rt::Record& r = f.rec;
      r.clear();
      r.setNumber(rec::CHE_CHECKID, rt::Decimal(j + 1));
      r.setString(rec::CHE_FIRSTNAME, word(engine, 3, 10));
      r.setString(rec::CHE_LASTNAME, word(engine, 4, 11));
      r.setString(rec::CHE_COMPANYNAME, word(engine, 12, 12));
      r.setString(rec::CHE_CITY, word(engine, 7, 7));
      r.setString(rec::CHE_STATE, word(engine, 2, 2));
      r.setString(rec::CHE_ZIP, std::to_string(10000 + j % 89999));
      r.setString(rec::CHE_CHECKNUMBER, std::to_string(100000 + j));
      const rt::Decimal amount = rt::Decimal::fromUnits(static_cast<int64_t>(engine() % 9999999), 2);
      r.setDecimal(rec::CHE_AMOUNT, amount);
      r.setDecimal(rec::CHE_MONTHLYAMOUNT, amount);
      r.setString(rec::CHE_DONE, j % 2 ? "Y" : "");
      f.add();
    }
    rt::commitTransaction();
  }
}

// ---- The posting list in the program ----

std::atomic<int64_t> gRead{0}, gListNs{0};

// Times the outermost of the list's hooks that the program thread is in.
class Timed {
 public:
  Timed() : start_(depth_++ == 0 ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point()) {}
  ~Timed() {
    if (--depth_ == 0)
      gListNs += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  static thread_local int depth_;
  std::chrono::steady_clock::time_point start_;
};
thread_local int Timed::depth_ = 0;

class WatchedPostingList : public checks::PostingBrowse {
 protected:
  void windowOpened() override {
    Timed t;
    PostingBrowse::windowOpened();
  }
  void beforeRefresh() override {
    Timed t;
    PostingBrowse::beforeRefresh();
  }
  void takeEvent(const rt::Event& e) override {
    Timed t;
    PostingBrowse::takeEvent(e);
    gRead = recordsRead();
  }
};

class Program {
 public:
  Program() : null_(nullptr), presenter_(null_), program_(presenter_, rt::Program::Options{true}) {
    fs::create_directories(kRoot / "windows");
    fs::current_path(kRoot);
    ensureFiles();
    std::ofstream(kRoot / "windows" / "BCHECKS_RSC.json") << kOpener;
    rt::addDefinitionFolder((kRoot / "windows").string());
    program_.start([this] { opener(); });
    rest();
  }
  ~Program() {
    program_.stop();
    program_.wait();
  }

  rt::WindowId top() { return presenter_.windows().back().id; }
  int control(const std::string& equate) { return presenter_.windows().back().def->byEquate(equate); }
  int rowsShown() {
    const auto& lists = presenter_.windows().back().lists;
    const auto it = lists.find(control("?List"));
    return it == lists.end() ? 0 : static_cast<int>(it->second.rows.size());
  }
  void send(rt::Event e) {
    program_.deliver(top(), std::move(e));
    rest();
  }
  void rest() { program_.waitIdle(std::chrono::seconds(120)); }
  void open() { send(rt::Event{rt::EventKind::Accepted, opener_}); }
  void close() { send(rt::Event{rt::EventKind::Accepted, control("?Close")}); }
  void key(int code) {
    rt::Event e{rt::EventKind::Key, control("?List")};
    e.key = code;
    send(e);
  }

 private:
  void opener() {
    rt::Window w("bench$BCHECKS", "OPENER");
    opener_ = w.byEquate("?Open");
    w.open();
    while (w.accept())
      if (w.kind() == rt::EventKind::Accepted && w.control() == opener_) WatchedPostingList().run();
  }

  std::ostream null_;
  rt::HeadlessPresenter presenter_;
  rt::Program program_;
  int opener_ = 1;
};

Program& program() {
  static Program p;
  return p;
}

// ---- The same rows straight from SQLite ----

class Direct {
 public:
  Direct() {
    sqlite3_open_v2((kRoot / "CHECKS.KVD").c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db_, "PRAGMA cache_size = -8192", nullptr, nullptr, nullptr);  // as the file layer sets it
    const std::string k = "k" + std::to_string(keyNumber());
    const std::string sel = "SELECT id, rec, " + k + " FROM records";
    after_ = prepare(sel + " WHERE " + k + " > ?1 OR (" + k + " = ?1 AND id > ?2) ORDER BY " + k + ", id");
    before_ = prepare(sel + " WHERE " + k + " < ?1 OR (" + k + " = ?1 AND id < ?2) ORDER BY " + k + " DESC, id DESC");
    from_ = prepare(sel + " WHERE " + k + " >= ?1 ORDER BY " + k + ", id");
    last_ = prepare(sel + " ORDER BY " + k + " DESC, id DESC");
    all_ = prepare("SELECT rec FROM records");
  }
  ~Direct() {
    for (sqlite3_stmt* s : {after_, before_, from_, last_, all_}) sqlite3_finalize(s);
    sqlite3_close(db_);
  }

  // A page of unprinted checks after (or before) the given key and pointer, from a key
  // value, or the last page; each row's image copied as the list copies it.
  void pageAfter(const std::string& key, int64_t id, int page) { run(after_, key, id, page); }
  void pageBefore(const std::string& key, int64_t id, int page) { run(before_, key, id, page); }
  void pageFrom(const std::string& key, int page) { run(from_, key, -1, page); }
  void lastPage(int page) { run(last_, "", -1, page); }
  // The exact sum of the unprinted checks' amounts, in cents.
  int64_t total() {
    int64_t cents = 0;
    while (sqlite3_step(all_) == SQLITE_ROW) {
      ++rows_;
      const auto* rec = static_cast<const unsigned char*>(sqlite3_column_blob(all_, 0));
      if (rec[rec::CHE_DONE.offset] == 'Y') continue;
      cents += *rt::unpack(rec + rec::CHE_AMOUNT.offset, 7, 2).scaledTo(2);
    }
    sqlite3_reset(all_);
    return cents;
  }

  // Where the page just read ends and starts, for the next page.
  std::string lastKey, firstKey;
  int64_t lastId = 0, firstId = 0;
  int64_t rows_ = 0;

 private:
  static int keyNumber() { return rt::DataFile(rec::CHECKS).keyNumber(rec::CHE_KEYFIRSTNAME); }
  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    return s;
  }
  void run(sqlite3_stmt* s, const std::string& key, int64_t id, int page) {
    if (!key.empty() || id >= 0) sqlite3_bind_blob(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (id >= 0) sqlite3_bind_int64(s, 2, id);
    int found = 0;
    while (found < page && sqlite3_step(s) == SQLITE_ROW) {
      ++rows_;
      const auto* rec = static_cast<const unsigned char*>(sqlite3_column_blob(s, 1));
      if (rec[rec::CHE_DONE.offset] == 'Y') continue;
      image_.assign(reinterpret_cast<const char*>(rec), static_cast<size_t>(sqlite3_column_bytes(s, 1)));
      const std::string k(static_cast<const char*>(sqlite3_column_blob(s, 2)), static_cast<size_t>(sqlite3_column_bytes(s, 2)));
      if (found++ == 0) firstKey = k, firstId = sqlite3_column_int64(s, 0);
      lastKey = k;
      lastId = sqlite3_column_int64(s, 0);
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt *after_ = nullptr, *before_ = nullptr, *from_ = nullptr, *last_ = nullptr, *all_ = nullptr;
  std::string image_;
};

// The page size the list shows, learned once from the program.
int pageSize() {
  static const int page = [] {
    Program& p = program();
    p.open();
    const int rows = p.rowsShown();
    p.close();
    return rows;
  }();
  return page;
}

std::string keyOfName(const std::string& name) {
  rt::Record r(rec::CHECKS);
  r.setString(rec::CHE_FIRSTNAME, name);
  return rt::keys::encode(rec::CHE_KEYFIRSTNAME, r.bytes());
}

void reportRead(benchmark::State& state, int64_t read, int64_t listNs) {
  state.counters["records_read"] = benchmark::Counter(static_cast<double>(read), benchmark::Counter::kAvgIterations);
  state.counters["list_ms"] = benchmark::Counter(static_cast<double>(listNs) / 1e6, benchmark::Counter::kAvgIterations);
}
void reportRows(benchmark::State& state, const Direct& d) {
  state.counters["rows"] = benchmark::Counter(static_cast<double>(d.rows_), benchmark::Counter::kAvgIterations);
}

template <typename Op>
void measure(benchmark::State& state, Op op) {
  int64_t read = 0, ns = 0;
  for (auto _ : state) {
    const int64_t r0 = gRead, n0 = gListNs;
    op();
    read += gRead - r0;
    ns += gListNs - n0;
  }
  reportRead(state, read, ns);
}

// ---- The program ----

void BM_Open(benchmark::State& state) {
  Program& p = program();
  int64_t read = 0, ns = 0;
  for (auto _ : state) {
    const int64_t n0 = gListNs;
    p.open();
    state.PauseTiming();
    read += gRead;  // each list counts from 0
    ns += gListNs - n0;
    p.close();
    state.ResumeTiming();
  }
  reportRead(state, read, ns);
}

void BM_PageDownAndUp(benchmark::State& state) {
  Program& p = program();
  p.open();
  int n = 0;
  measure(state, [&] { p.key(n++ % 2 == 0 ? rt::key::PgDn : rt::key::PgUp); });
  p.close();
}

// A letter, then Backspace: each keystroke locates again.
void BM_LocatorKeystroke(benchmark::State& state) {
  Program& p = program();
  p.open();
  int n = 0;
  measure(state, [&] { p.key(n++ % 2 == 0 ? 'a' + (n / 2) % 26 : rt::key::Backspace); });
  p.close();
}

// Without thumb stops a drag shows the last page (bottom) or the first (top).
void BM_ThumbDrag(benchmark::State& state) {
  Program& p = program();
  p.open();
  int n = 0;
  measure(state, [&] {
    rt::Event e{rt::EventKind::ScrollDrag, p.control("?List")};
    e.x = n++ % 2 == 0 ? 100 : 0;
    p.send(e);
  });
  p.close();
}

// The window active again: the page read again where it stands and the sum worked out.
void BM_Refresh(benchmark::State& state) {
  Program& p = program();
  p.open();
  measure(state, [&] { p.send(rt::Event{rt::EventKind::GainFocus, 0}); });
  p.close();
}

// ---- Straight from SQLite ----

// The list opens its file each time it opens: so does its twin.
void BM_DirectOpen(benchmark::State& state) {
  const int page = pageSize();
  int64_t rows = 0;
  for (auto _ : state) {
    Direct d;
    d.pageFrom(std::string(), page);
    benchmark::DoNotOptimize(d.total());
    rows += d.rows_;
  }
  state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

void BM_DirectPageDownAndUp(benchmark::State& state) {
  const int page = pageSize();
  Direct d;
  d.pageFrom(std::string(), page);
  int n = 0;
  for (auto _ : state) {
    if (n++ % 2 == 0) d.pageAfter(d.lastKey, d.lastId, page);
    else d.pageBefore(d.firstKey, d.firstId, page);
  }
  reportRows(state, d);
}

void BM_DirectLocatorKeystroke(benchmark::State& state) {
  const int page = pageSize();
  Direct d;
  int n = 0;
  for (auto _ : state) {
    const std::string typed = n++ % 2 == 0 ? std::string(1, static_cast<char>('a' + (n / 2) % 26)) : std::string();
    d.pageFrom(keyOfName(typed), page);
  }
  reportRows(state, d);
}

void BM_DirectThumbDrag(benchmark::State& state) {
  const int page = pageSize();
  Direct d;
  int n = 0;
  for (auto _ : state) {
    if (n++ % 2 == 0) d.lastPage(page);
    else d.pageFrom(std::string(), page);
  }
  reportRows(state, d);
}

void BM_DirectRefresh(benchmark::State& state) {
  const int page = pageSize();
  Direct d;
  for (auto _ : state) {
    d.pageFrom(std::string(), page);
    benchmark::DoNotOptimize(d.total());
  }
  reportRows(state, d);
}

// The work happens in the program's thread: wall time is what the user waits.
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectOpen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageDownAndUp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectPageDownAndUp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LocatorKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectLocatorKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThumbDrag)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectThumbDrag)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Refresh)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
