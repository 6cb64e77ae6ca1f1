// What the check area costs, beside the same work done directly with SQLite.
//
// The three lists of checks (argument 0 the posting list of unprinted checks, 1 the
// register of printed ones, 2 the monthly drafts) over 100,000 checks, half of them
// printed and half of them drafts with drafts left, each driven
// as a user drives it (an event to the list, then until the program rests): opening it
// (its first page, and the sum of every listed check, which its first display works
// out; the register and the drafts also set up their thumb stops), a page down or up, a
// locator keystroke, a drag of the thumb to an end, and a refresh (the page read again and
// the sum and stops worked out again, as when the window is active again). Each has a twin
// that reads the same rows from SQLite straight: a keyset query in the key's order that
// skips the checks the list does not show, and a plain scan that decodes the amounts of
// the ones it sums.
//
// The drafts printed as checks: 1,000 tagged drafts numbered, dated, counted down and
// printed into a PDF file (pages/s, and the time of one batch of the progress
// window, s_per_25), and their write-backs alone beside the same single-row
// transactions in SQLite.
//
// The blank checks printed three to a page (VORNA079): 1,000 checks, each with a picture
// chosen from a 500 x 500 JPEG file (one logo shared by every check, kept as the form
// keeps it), into a PDF file through the real run and printer path; beside it the same
// 1,000 checks without pictures, so that the picture's share shows. Counters: pages,
// pages/s, batch_ms (the progress window's batches of 25, up to the pages being handed
// to the printer, over the 40 batches), page_MB (the page files handed over) and
// records_read.
//
// The check search (VORNA025) over the 100,000 checks, tagging what it finds: argument 0
// a last name beginning with "jo" (the last-name key read from JO on, stopped by the
// first name past it: records_read is that range plus one), beside the same keyed walk in
// SQLite; argument 1 an amount alone (no key: every check read), beside a bare SQLite scan
// decoding the amount of every check. Each bare side tags its matches in the tag file as
// the search does (in one transaction; tagged counts them). Each side searches once
// untimed first, so that both are timed as a search made again. file_rows: the rows the
// file layer read for the search.
//
// The check register's "Print Tagged Report" (VORNA024) over 10,000 printed checks, every
// one tagged, into a PDF file through the real run and printer path: pages, pages/s and
// batch_ms (one batch of 25 lines; aim within 100 ms), beside the same PDF file made
// straight: the tags read once, every check in date order, the tagged ones' lines drawn
// with Qt.
//
// Counters per operation: records_read, the records the list read through its view (the
// printed checks its filter passed over come on top); list_ms, the time the list's own
// code took in the program's thread (the wall time adds the trip of the event to the
// program and back, which every window pays alike); rows, the rows the twin stepped over.
//
//   bench_checks [--benchmark_filter=...]   (the file is built in a folder of this run under TMPDIR)
#include <cstdlib>
#include <sqlite3.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QFontMetricsF>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>

#include "bench/program_bench.h"
#include "bench/search_run.h"
#include "checks/check_globals.h"
#include "checks/check_lists.h"
#include "checks/check_search.h"
#include "checks/check_writeback.h"
#include "checks/checks.h"
#include "checks/posting_browse.h"
#include "runtime/file/data_file.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/schema.h"
#include "runtime/file/transaction.h"
#include "runtime/headless/scenario.h"
#include "runtime/image/image.h"
#include "runtime/report/printing.h"
#include "runtime/report/render.h"
#include "runtime/value/codepage.h"
#include "runtime/value/date.h"
#include "runtime/value/picture.h"
#include "runtime/value/text.h"
#include "shell/records/checks.h"
#include "shell/records/plf.h"
#include "shell/records/tagfile.h"
#include "shell/tagging.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = program_bench::dataRoot("checks");
constexpr int64_t kChecks = 100000;

using program_bench::randomName;
using program_bench::BareTags;
using program_bench::SearchRun;

// Which list a benchmark drives: its argument.
enum Which { kPosting, kRegister, kDrafts };

// Drafts left on a draft: enough for every run of the draft print.
constexpr const char* kDraftsLeft = "999999";

// CHECKS.KVD with 100,000 checks, every second one printed, every other pair of them
// drafts, and an empty branding file.
void ensureFiles() {
  rt::DataFile plf(rec::PLF);
  plf.create();
  rt::DataFile f(rec::CHECKS);
  if (f.open() && f.records() == kChecks && f.getByPointer(1) && rt::clip(f.rec.getString(rec::CHE_X2)) == kDraftsLeft) return;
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
      r.setString(rec::CHE_FIRSTNAME, randomName(engine, 3, 10));
      r.setString(rec::CHE_LASTNAME, randomName(engine, 4, 11));
      r.setString(rec::CHE_COMPANYNAME, randomName(engine, 12, 12));
      r.setString(rec::CHE_CITY, randomName(engine, 7, 7));
      r.setString(rec::CHE_STATE, randomName(engine, 2, 2));
      r.setString(rec::CHE_ZIP, std::to_string(10000 + j % 89999));
      r.setString(rec::CHE_CHECKNUMBER, std::to_string(100000 + j));
      const rt::Decimal amount = rt::Decimal::fromUnits(static_cast<int64_t>(engine() % 9999999), 2);
      r.setDecimal(rec::CHE_AMOUNT, amount);
      r.setDecimal(rec::CHE_MONTHLYAMOUNT, amount);
      r.setString(rec::CHE_DONE, j % 2 ? "Y" : "");
      r.setString(rec::CHE_X2, j % 4 < 2 ? kDraftsLeft : "");
      f.add();
    }
    rt::commitTransaction();
  }
}

// ---- The posting list in the program ----

std::atomic<int64_t> gListNs{0};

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

template <typename List>
class Watched : public program_bench::Counting<List> {
  using Base = program_bench::Counting<List>;

 protected:
  void windowOpened() override {
    Timed t;
    Base::windowOpened();
  }
  void beforeRefresh() override {
    Timed t;
    Base::beforeRefresh();
  }
  void takeEvent(const rt::Event& e) override {
    Timed t;
    Base::takeEvent(e);
  }
};

class Program : public program_bench::Driver {
 public:
  Program() : Driver(prepared()) {}
  void open(Which which) {
    gWhich = which;
    press("?Open");
  }

 private:
  static Which gWhich;
  static std::function<void()> prepared() {
    fs::create_directories(kRoot);
    fs::current_path(kRoot);
    ensureFiles();
    return program_bench::opener(kRoot / "windows", {{"?Open", [] {
                                                        switch (gWhich) {
                                                          case kPosting: return Watched<checks::PostingBrowse>().run();
                                                          case kRegister: return Watched<checks::CheckRegister>().run();
                                                          case kDrafts: return Watched<checks::MonthlyDrafts>().run();
                                                        }
                                                        std::abort();  // every list is named above
                                                      }}});
  }
};
Which Program::gWhich = kPosting;

// The lists' program, started when first needed; the draft print runs a program of its
// own, which cannot run beside it.
Program& program() { return program_bench::program<Program>(); }

// ---- The same rows straight from SQLite ----

// Whether the list shows the check: by its printed mark, or its drafts left read as a
// number above zero.
bool shown(Which which, const unsigned char* rec) {
  switch (which) {
    case kPosting: return rec[rec::CHE_DONE.offset] != 'Y';
    case kRegister: return rec[rec::CHE_DONE.offset] == 'Y';
    case kDrafts: {
      const std::string_view left(reinterpret_cast<const char*>(rec + rec::CHE_X2.offset), rec::CHE_X2.size);
      return rt::Decimal::read(left) > rt::Decimal();
    }
  }
  return false;
}

class Direct {
 public:
  explicit Direct(Which which) : which_(which) {
    sqlite3_open_v2((kRoot / "CHECKS.KVD").c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    program_bench::useFileLayerCache(db_);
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
  // The exact sum of the listed checks' amounts, in cents (the register has none).
  int64_t total() {
    int64_t cents = 0;
    if (which_ == kRegister) return cents;
    while (sqlite3_step(all_) == SQLITE_ROW) {
      ++rows_;
      const auto* rec = static_cast<const unsigned char*>(sqlite3_column_blob(all_, 0));
      if (!shown(which_, rec)) continue;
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
      if (!shown(which_, rec)) continue;
      image_.assign(reinterpret_cast<const char*>(rec), static_cast<size_t>(sqlite3_column_bytes(s, 1)));
      const std::string k(static_cast<const char*>(sqlite3_column_blob(s, 2)), static_cast<size_t>(sqlite3_column_bytes(s, 2)));
      if (found++ == 0) firstKey = k, firstId = sqlite3_column_int64(s, 0);
      lastKey = k;
      lastId = sqlite3_column_int64(s, 0);
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }

  Which which_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt *after_ = nullptr, *before_ = nullptr, *from_ = nullptr, *last_ = nullptr, *all_ = nullptr;
  std::string image_;
};

Which listOf(const benchmark::State& state) { return static_cast<Which>(state.range(0)); }

// The page size each list shows, learned once from the program.
int pageSize(Which which) {
  static int pages[3] = {0, 0, 0};
  if (pages[which] == 0) {
    Program& p = program();
    p.open(which);
    pages[which] = p.rows();
    p.close();
  }
  return pages[which];
}

std::string keyOfName(const std::string& name) {
  rt::Record r(rec::CHECKS);
  r.setString(rec::CHE_FIRSTNAME, name);
  return rt::keys::encode(rec::CHE_KEYFIRSTNAME, r.bytes());
}

void reportRows(benchmark::State& state, const Direct& d) {
  state.counters["rows"] = benchmark::Counter(static_cast<double>(d.rows_), benchmark::Counter::kAvgIterations);
}

// Runs `op` once per iteration: the records the list read and the time its own code took.
void measure(benchmark::State& state, const std::function<void(int)>& op, const program_bench::Untimed& untimed = {}) {
  program_bench::measure(state, op, untimed,
                         {program_bench::listRecords(), {"list_ms", [] { return static_cast<double>(gListNs) / 1e6; }}});
}

// ---- The program ----

void BM_Open(benchmark::State& state) {
  Program& p = program();
  measure(state, [&](int) { p.open(listOf(state)); }, {.after = [&](int) { p.close(); }});
}

// Runs `op` once per iteration on the open list.
void onList(benchmark::State& state, const std::function<void(Program&, int)>& op) {
  Program& p = program();
  p.open(listOf(state));
  measure(state, [&](int n) { op(p, n); });
  p.close();
}

void BM_PageDownAndUp(benchmark::State& state) {
  onList(state, [](Program& p, int n) { p.key(n % 2 == 0 ? rt::key::PgDn : rt::key::PgUp); });
}

// A letter, then Backspace: each keystroke locates again.
void BM_LocatorKeystroke(benchmark::State& state) {
  onList(state, [](Program& p, int n) { p.key(n % 2 == 0 ? 'a' + (n / 2) % 26 : rt::key::Backspace); });
}

// Without thumb stops a drag shows the last page (bottom) or the first (top).
void BM_ThumbDrag(benchmark::State& state) {
  onList(state, [](Program& p, int n) { p.drag(n % 2 == 0 ? 100 : 0); });
}

// The window active again: the page read again where it stands and the sum worked out.
void BM_Refresh(benchmark::State& state) {
  onList(state, [](Program& p, int) { p.gainFocus(); });
}

// ---- Straight from SQLite ----

// The list opens its file each time it opens: so does its twin.
void BM_DirectOpen(benchmark::State& state) {
  const int page = pageSize(listOf(state));
  int64_t rows = 0;
  for (auto _ : state) {
    Direct d(listOf(state));
    d.pageFrom(std::string(), page);
    benchmark::DoNotOptimize(d.total());
    rows += d.rows_;
  }
  state.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}

void BM_DirectPageDownAndUp(benchmark::State& state) {
  const int page = pageSize(listOf(state));
  Direct d(listOf(state));
  d.pageFrom(std::string(), page);
  int n = 0;
  for (auto _ : state) {
    if (n++ % 2 == 0) d.pageAfter(d.lastKey, d.lastId, page);
    else d.pageBefore(d.firstKey, d.firstId, page);
  }
  reportRows(state, d);
}

void BM_DirectLocatorKeystroke(benchmark::State& state) {
  const int page = pageSize(listOf(state));
  Direct d(listOf(state));
  int n = 0;
  for (auto _ : state) {
    const std::string typed = n++ % 2 == 0 ? std::string(1, static_cast<char>('a' + (n / 2) % 26)) : std::string();
    d.pageFrom(keyOfName(typed), page);
  }
  reportRows(state, d);
}

void BM_DirectThumbDrag(benchmark::State& state) {
  const int page = pageSize(listOf(state));
  Direct d(listOf(state));
  int n = 0;
  for (auto _ : state) {
    if (n++ % 2 == 0) d.lastPage(page);
    else d.pageFrom(std::string(), page);
  }
  reportRows(state, d);
}

void BM_DirectRefresh(benchmark::State& state) {
  const int page = pageSize(listOf(state));
  Direct d(listOf(state));
  for (auto _ : state) {
    d.pageFrom(std::string(), page);
    benchmark::DoNotOptimize(d.total());
  }
  reportRows(state, d);
}

// ---- The drafts printed as checks ----

constexpr int32_t kPrintedDrafts = 1000;
const fs::path kDraftsFolder = kRoot / "drafts";

// Its own folder: 1,000 drafts with their MICR fields, every one tagged in the drafts'
// table. The folder stays the current one until the benchmark ends.
class InDraftsFolder {
 public:
  InDraftsFolder() : before_(fs::current_path()) {
    program_bench::endProgram();
    fs::create_directories(kDraftsFolder);
    fs::current_path(kDraftsFolder);
    rt::DataFile f(rec::CHECKS), tags(rec::TagFile_);
    if (f.open() && f.records() == kPrintedDrafts && tags.open() && tags.records() == kPrintedDrafts) return;
    f.close();
    tags.close();
    for (const char* file : {"CHECKS.KVD", "TagFile_.KVD", "PAYEE.KVD"}) fs::remove(file);
    f.create();
    f.open();
    std::mt19937_64 engine(5);
    rt::beginTransaction(f, 2);
    for (int32_t j = 0; j < kPrintedDrafts; ++j) {
      rt::Record& r = f.rec;
      r.clear();
      r.setNumber(rec::CHE_CHECKID, rt::Decimal(j + 1));
      r.setString(rec::CHE_FIRSTNAME, randomName(engine, 3, 10));
      r.setString(rec::CHE_LASTNAME, randomName(engine, 4, 11));
      r.setString(rec::CHE_CHECKNAME, randomName(engine, 8, 20));
      r.setString(rec::CHE_ADDRESS, randomName(engine, 8, 20));
      r.setString(rec::CHE_CITY, randomName(engine, 7, 7));
      r.setString(rec::CHE_PAYTO, "Vita Labs");
      r.setString(rec::CHE_CKSIGN, "C");
      r.setString(rec::CHE_ANSIGN, "A");
      r.setString(rec::CHE_TRANSIT, "123456789");
      r.setString(rec::CHE_ACCOUNTNUMBER, std::to_string(100000 + j));
      r.setDecimal(rec::CHE_AMOUNT, rt::Decimal::fromUnits(static_cast<int64_t>(engine() % 9999999), 2));
      r.setString(rec::CHE_X2, kDraftsLeft);
      f.add();
    }
    rt::commitTransaction();
    f.close();
    program_bench::inProgram([] {
      for (int32_t p = 1; p <= kPrintedDrafts; ++p) shell::SetTag_(rec::DraftsTagTable, p, "x");
    });
  }
  ~InDraftsFolder() { fs::current_path(before_); }

 private:
  fs::path before_;
};

// Writes every job it is sent into one PDF file, as printing into a file does.
class PdfSink : public rt::report::PageSink {
 public:
  bool print(const rt::report::PrintJob& job) override {
    pages += static_cast<int64_t>(job.pages.size());
    return rt::report::writePdf(job.pages, "drafts.pdf", job.title);
  }
  std::atomic<int64_t> pages{0};
};

// From "Enter Starting Check Number:" to the PDF file: every draft numbered, dated,
// counted down, written back and printed on a page of its own.
void BM_DraftPrint(benchmark::State& state) {
  InDraftsFolder folder;
  auto sink = std::make_shared<PdfSink>();
  rt::report::setPageSink(sink);
  const rt::Scenario scenario = rt::parseScenario(
      "type \"1\" into ?StartNumber\npress \"Continue\"\npress \"Print Report\"\npress \"OK\"\nwait 600s\n", "drafts");
  for (auto _ : state) {
    std::ostringstream transcript;
    if (rt::runScenario(scenario, checks::VORNA094, transcript, program_bench::patient()) != 0 || !fs::exists("drafts.pdf")) {
      state.SkipWithError(("the draft print did not run through: " + transcript.str()).c_str());
      break;
    }
    state.PauseTiming();
    fs::remove("drafts.pdf");
    state.ResumeTiming();
  }
  rt::report::setPageSink(nullptr);
  const double pages = static_cast<double>(sink->pages) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["pages"] = pages;
  state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
  // Seconds per batch of 25 drafts, the progress window's batch.
  state.counters["s_per_25"] = benchmark::Counter(pages / 25.0, benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
  state.counters["records_read"] = kPrintedDrafts;
}

// The write-backs alone: number, date and drafts left of each draft in a transaction of
// its own, read as stored first. Each draft is read before, as the print's view reads it.
void BM_DraftWriteBacks(benchmark::State& state) {
  InDraftsFolder folder;
  rt::DataFile f(rec::CHECKS);
  f.open();
  int64_t number = 1;
  for (auto _ : state)
    for (int32_t p = 1; p <= kPrintedDrafts; ++p) {
      f.getByPointer(p);
      const rt::Record asRead = f.rec;
      if (checks::numberDraft(f, p, asRead, std::to_string(number++), rt::today()) != checks::WriteBack::Marked) {
        state.SkipWithError("a write-back failed");
        return;
      }
    }
  state.counters["records_read"] = kPrintedDrafts;
}

// The same in SQLite straight: per draft a transaction that reads the row, sets the three
// fields in its image and writes it with the two keys they change.
void BM_DraftWriteBacks_Sqlite(benchmark::State& state) {
  InDraftsFolder folder;
  rt::DataFile layout(rec::CHECKS);
  const std::string number = rt::schema::keyColumn(static_cast<size_t>(layout.keyNumber(rec::CHE_KEYCHECKNUMBER)));
  const std::string date = rt::schema::keyColumn(static_cast<size_t>(layout.keyNumber(rec::CHE_KEYCHECKDATE)));
  sqlite3* db = nullptr;
  sqlite3_open_v2("CHECKS.KVD", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_stmt *get = nullptr, *put = nullptr;
  sqlite3_prepare_v2(db, "SELECT rec FROM records WHERE id = ?1", -1, &get, nullptr);
  const std::string update = "UPDATE records SET rec = ?1, " + number + " = ?2, " + date + " = ?3 WHERE id = ?4";
  sqlite3_prepare_v2(db, update.c_str(), -1, &put, nullptr);
  rt::Record r(rec::CHECKS);
  int64_t next = 1;
  for (auto _ : state) {
    for (int32_t p = 1; p <= kPrintedDrafts; ++p) {
      sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      sqlite3_bind_int64(get, 1, p);
      if (sqlite3_step(get) == SQLITE_ROW)
        std::memcpy(r.bytes(), sqlite3_column_blob(get, 0),
                    std::min(r.size(), static_cast<size_t>(sqlite3_column_bytes(get, 0))));
      sqlite3_reset(get);
      r.setString(rec::CHE_CHECKNUMBER, std::to_string(next++));
      r.setInt(rec::CHE_CHECKDATE, rt::today());
      r.setString(rec::CHE_X2, (rt::Decimal::read(r.getString(rec::CHE_X2)) - rt::Decimal(1)).plain());
      const std::string numberKey = rt::keys::encode(rec::CHE_KEYCHECKNUMBER, r.bytes());
      const std::string dateKey = rt::keys::encode(rec::CHE_KEYCHECKDATE, r.bytes());
      sqlite3_bind_blob(put, 1, r.bytes(), static_cast<int>(r.size()), SQLITE_STATIC);
      sqlite3_bind_blob(put, 2, numberKey.data(), static_cast<int>(numberKey.size()), SQLITE_STATIC);
      sqlite3_bind_blob(put, 3, dateKey.data(), static_cast<int>(dateKey.size()), SQLITE_STATIC);
      sqlite3_bind_int64(put, 4, p);
      sqlite3_step(put);
      sqlite3_reset(put);
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
  }
  sqlite3_finalize(get);
  sqlite3_finalize(put);
  sqlite3_close(db);
  state.counters["rows"] = kPrintedDrafts;
}

// The work happens in the program's thread: wall time is what the user waits.
BENCHMARK(BM_Open)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectOpen)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageDownAndUp)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectPageDownAndUp)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LocatorKeystroke)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectLocatorKeystroke)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThumbDrag)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectThumbDrag)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Refresh)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectRefresh)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DraftPrint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DraftWriteBacks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DraftWriteBacks_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);


// ---- Blank checks three to a page ----

constexpr int kBlankChecks = 1000;

// A photograph of 500 by 500 pixels as a camera's JPEG file holds it, kept as the blank
// check form keeps a chosen picture.
std::string blankPicture() {
  QImage image(500, 500, QImage::Format_RGB32);
  std::mt19937_64 e(3);
  for (int y = 0; y < 500; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < 500; ++x) {
      const int n = static_cast<int>(e() % 24);
      line[x] = qRgb((x * 255 / 500 + n) & 0xFF, (y * 255 / 500 + n) & 0xFF, ((x + y) * 128 / 500 + n) & 0xFF);
    }
  }
  QPainter p(&image);
  p.setBrush(QColor(240, 190, 30));
  p.drawEllipse(120, 80, 260, 260);
  p.end();
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 85);
  return *rt::image::toStored(jpeg.toStdString());
}

// The 1,000 blank checks, with the picture or without, each set in a folder of its own.
fs::path blankFolder(bool pictures) {
  const fs::path folder = kRoot / (pictures ? "blank-pictures" : "blank-plain");
  program_bench::inFolder(folder);
  const std::string photo = pictures ? blankPicture() : std::string();
  program_bench::ensureFile(rec::BLANK, kBlankChecks, [&](rt::Record& r, int64_t i, std::mt19937_64& e) {
    r.setNumber(rec::CHE1_CHECKID, rt::Decimal(i + 1));
    r.setString(rec::CHE1_FIRSTNAME, randomName(e, 3, 12));
    r.setString(rec::CHE1_LASTNAME, randomName(e, 4, 14));
    r.setString(rec::CHE1_CHECKNAME, r.getText(rec::CHE1_FIRSTNAME) + " " + r.getText(rec::CHE1_LASTNAME));
    r.setString(rec::CHE1_ADDRESS, std::to_string(1 + i % 999) + " Main Street");
    r.setString(rec::CHE1_CITY, "Springfield");
    r.setString(rec::CHE1_STATE, "IL");
    r.setString(rec::CHE1_ZIP, "62701");
    r.setString(rec::CHE1_BANKNAME, "First National Bank");
    r.setString(rec::CHE1_BANKADDRESS, "100 Bank Street");
    r.setString(rec::CHE1_BANKCITYSTATEZIP, "Springfield, IL 62701");
    r.setString(rec::CHE1_CHECKNUMBER, std::to_string(1001 + i));
    r.setString(rec::CHE1_CKSIGN, "C");
    r.setString(rec::CHE1_ANSIGN, "A");
    r.setString(rec::CHE1_TRANSIT, "123456789");
    r.setString(rec::CHE1_ACCOUNTNUMBER, std::to_string(4455660000 + i));
    r.setString(rec::CHE1_FUNDS, "Payable In U.S. Funds");
    r.setBlob(rec::CHE1_PHOTOGRAPH, photo);
  });
  return folder;
}

// The printer into a file, noting when the run handed it the pages (its batches had run
// by then) and the size of the page files.
class TimedPrinter : public rt::report::PrinterSink {
 public:
  bool print(const rt::report::PrintJob& job) override {
    handed = std::chrono::steady_clock::now();
    pages += static_cast<int64_t>(job.pages.size());
    for (const std::string& p : job.pages) bytes += static_cast<int64_t>(fs::file_size(p));
    return PrinterSink::print(job);
  }
  std::chrono::steady_clock::time_point handed;
  int64_t pages = 0, bytes = 0;
};

// A print over every record of `file` into a PDF file, as the user prints it: "Print
// Report" into a file, the batches on a clock that does not wait, the PDF file drawn.
// Counts the pages, pages per second, the time of one batch of 25 records (the progress
// window's batch, which should stay within 100 ms) and the bytes of the page files.
void printToPdf(benchmark::State& state, const fs::path& folder, void (*procedure)(), const rt::Layout& file,
                int records) {
  const std::string pdf = (folder / "print.pdf").string();
  const std::string script = "press \"Print Report\"\npress \"Options\"\npress \"Print To FIle\"\ntype \"" + pdf +
                             "\" into ?FileName\npress \"OK\"\npress \"OK\"\nwait 6000s\n";
  auto printer = std::make_shared<TimedPrinter>();
  rt::report::setPageSink(printer);
  double batchesSeconds = 0;
  program_bench::measure(
      state,
      [&](int) {
        const auto start = std::chrono::steady_clock::now();
        if (!program_bench::runQuietly(script, procedure, true) || !fs::exists(pdf)) {
          state.SkipWithError("the print did not reach its PDF file");
          return false;
        }
        batchesSeconds += std::chrono::duration<double>(printer->handed - start).count();
        return true;
      },
      {.after = [&](int) { fs::remove(pdf); }}, {program_bench::rowsRead(std::string(file.label))});
  rt::report::setPageSink(nullptr);
  const double runs = static_cast<double>(std::max<int64_t>(1, state.iterations()));
  const double pages = static_cast<double>(printer->pages) / runs;
  state.counters["pages"] = pages;
  state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["batch_ms"] = batchesSeconds / runs / (records / 25.0) * 1000.0;
  state.counters["page_MB"] = static_cast<double>(printer->bytes) / runs / 1e6;
}

// Every blank check three to a page. Argument 1: each check with its picture; 0: none.
void BM_BlankChecksThreeUpToPdf(benchmark::State& state) {
  printToPdf(state, blankFolder(state.range(0) != 0), checks::VORNA079, rec::BLANK, kBlankChecks);
}

BENCHMARK(BM_BlankChecksThreeUpToPdf)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// ---- The check search ----

// The records the searches read, as they count them.
std::atomic<int64_t> gSearchRead{0};

void runCheckSearch() {
  rt::ProcedureRequest = rt::RequestSearch;
  shell::SearchForm form(checks::checkSearchSetup());
  form.run();
  gSearchRead += form.search().read();
}

// The register's tags gone, so that every run tags afresh without being asked about them:
// deleted in one transaction, as the bare side's are, so that neither side's timed commit
// follows a burst of commits of its own.
void untagRegister() {
  program_bench::endProgram();
  rt::DataFile tags(rec::TagFile_);
  if (!tags.open()) return;
  std::vector<int32_t> pointers;
  while (tags.next())
    if (tags.rec.getInt(rec::TF__TBL) == rec::PrintedChecksTagTable) pointers.push_back(tags.pointer());
  if (pointers.empty()) return;
  tags.stream();
  for (const int32_t p : pointers)
    if (tags.getByPointer(p)) tags.erase();
  tags.flush();
}

// The amount of the first check: one that the amount search finds.
rt::Decimal firstAmount() {
  rt::DataFile f(rec::CHECKS);
  return f.open() && f.getByPointer(1) ? f.rec.getDecimal(rec::CHE_AMOUNT) : rt::Decimal();
}

constexpr const char* kLastNameFrom = "JO";

bool beginsLastName(const rt::Record& r) {
  return rt::upper(rt::clip(r.getString(rec::CHE_LASTNAME))).rfind(kLastNameFrom, 0) == 0;
}

// The file of checks, in the folder the benchmarks work in.
void inChecksFolder() {
  program_bench::inFolder(kRoot);
  ensureFiles();
}

// The check search called again and again by one program thread on the real clock, as the
// register's thread calls it, so that the progress window's batches run back to back as
// they do for the user (a scenario's clock paces them one rest of the program at a time).
// Made up to the question what to do with the matches; select() answers it and waits
// until the form has returned.
// Argument 0: the last name begins with jo; 1: the amount of the first check, alone.
void BM_CheckSearch(benchmark::State& state) {
  inChecksFolder();
  const bool byName = state.range(0) == 0;
  const std::string equate = byName ? "?LastName" : "?Amount";
  const std::string value = byName ? "jo" : firstAmount().plain();
  const std::string file(rec::CHECKS.label);
  program_bench::endProgram();
  SearchRun run(runCheckSearch);
  // A first search untimed, as the bare side reads its rows once untimed: each side's
  // connection, caches and memory are then as a search made again finds them.
  untagRegister();
  run.open({{equate, value}});
  if (!run.select()) state.SkipWithError("the check search did not end");
  const int64_t warmRead = gSearchRead.load(), warmRows = rt::rowsReadFrom(file);
  program_bench::measure(
      state,
      [&](int) {
        if (run.select()) return true;
        state.SkipWithError("the check search did not end");
        return false;
      },
      {.before =
           [&](int) {
             untagRegister();
             run.open({{equate, value}});
           }},
      {{"records_read", [warmRead] { return static_cast<double>(gSearchRead.load() - warmRead); }},
       {"file_rows", [file, warmRows] { return static_cast<double>(rt::rowsReadFrom(file) - warmRows); }}});
  untagRegister();
}

// A search's bare counterpart: the rows of `select` over the checks, each loaded and
// tested by `test` until `stop` says the key order has passed the matches, and the
// matches tagged.
void bareSearch(benchmark::State& state, const std::string& select, const std::function<void(sqlite3_stmt*)>& bind,
                const std::function<bool(const rt::Record&)>& test,
                const std::function<bool(const rt::Record&)>& stop = {}) {
  inChecksFolder();
  untagRegister();
  program_bench::Sqlite q(kRoot, rec::CHECKS);
  q.prepare(select);
  BareTags tags(kRoot.string(), rec::PrintedChecksTagTable);
  rt::Record r(rec::CHECKS);
  int64_t read = 0;
  const auto search = [&] {
    if (bind) bind(q.s);
    while (sqlite3_step(q.s) == SQLITE_ROW) {
      program_bench::loadRow(q.s, r);
      ++read;
      if (stop && stop(r)) break;
      if (test(r)) tags.found(sqlite3_column_int64(q.s, rt::schema::kColId), r.getText(rec::CHE_CHECKID));
    }
    sqlite3_reset(q.s);
    tags.tag();
  };
  // Once untimed, as the program's side searches once before it is timed.
  search();
  tags.untag();
  read = 0;
  const int64_t warmTagged = tags.tagged();
  for (auto _ : state) {
    search();
    state.PauseTiming();
    tags.untag();
    state.ResumeTiming();
  }
  program_bench::readCounter(state, read);
  state.counters["tagged"] =
      benchmark::Counter(static_cast<double>(tags.tagged() - warmTagged), benchmark::Counter::kAvgIterations);
}

// The last names from JO on in the key's order, each decoded and tested, up to the first
// that does not begin with JO, which is read too.
void BM_CheckSearchByName_Sqlite(benchmark::State& state) {
  const std::string col = rt::schema::keyColumn(program_bench::keyNumber(rec::CHECKS, rec::CHE_KEYLASTNAME));
  rt::Record from(rec::CHECKS);
  from.setString(rec::CHE_LASTNAME, kLastNameFrom);
  const std::string key = rt::keys::encode(rec::CHE_KEYLASTNAME, from.bytes());
  bareSearch(
      state, "SELECT " + rt::schema::rowColumns(rec::CHECKS) + " FROM records WHERE " + col + " >= ?1 ORDER BY " + col + ", id",
      [&](sqlite3_stmt* s) { sqlite3_bind_blob(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT); },
      [](const rt::Record&) { return true; }, [](const rt::Record& r) { return !beginsLastName(r); });
}

// Every check in file order, its amount decoded and compared.
void BM_CheckSearchByAmount_Sqlite(benchmark::State& state) {
  inChecksFolder();
  const rt::Decimal amount = firstAmount();
  bareSearch(state, program_bench::selectInOrder(rec::CHECKS, nullptr), {},
             [&](const rt::Record& r) { return r.getDecimal(rec::CHE_AMOUNT) == amount; });
}

BENCHMARK(BM_CheckSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CheckSearchByName_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CheckSearchByAmount_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// ---- The register of the tagged printed checks ----

constexpr int kRegisterChecks = 10000;

// 10,000 printed checks dated over a year, every one tagged in the register's table, in a
// folder of their own.
fs::path registerFolder() {
  const fs::path folder = kRoot / "register";
  program_bench::inFolder(folder);
  const rt::DayNumber first = rt::makeDate(1, 1, 2024);
  program_bench::ensureFile(rec::CHECKS, kRegisterChecks, [&](rt::Record& r, int64_t i, std::mt19937_64& e) {
    r.setNumber(rec::CHE_CHECKID, rt::Decimal(i + 1));
    r.setString(rec::CHE_FIRSTNAME, randomName(e, 3, 10));
    r.setString(rec::CHE_LASTNAME, randomName(e, 4, 11));
    r.setString(rec::CHE_CHECKNUMBER, std::to_string(100000 + i));
    r.setInt(rec::CHE_CHECKDATE, first + static_cast<rt::DayNumber>(e() % 366));
    r.setString(rec::CHE_PAYTO, randomName(e, 8, 30));
    r.setString(rec::CHE_CHECKMEMO, randomName(e, 10, 40));
    r.setDecimal(rec::CHE_AMOUNT, rt::Decimal::fromUnits(static_cast<int64_t>(e() % 9999999), 2));
    r.setString(rec::CHE_DONE, "Y");
  });
  program_bench::ensureFile(rec::TagFile_, kRegisterChecks, [](rt::Record& r, int64_t i, std::mt19937_64&) {
    r.setInt(rec::TF__TBL, rec::PrintedChecksTagTable);
    r.setInt(rec::TF__PTR, i + 1);
    r.setString(rec::TF__VAL, "x");
  });
  return folder;
}

// "Print Tagged Report" of the check register over every check.
void BM_RegisterToPdf(benchmark::State& state) {
  printToPdf(state, registerFolder(), checks::VORNA024, rec::CHECKS, kRegisterChecks);
}

// The register's PDF file made straight: the register's tags read once, every check in
// check-date order, each tagged one a line of its five fields formatted through the
// register's pictures, 43 lines a page under the register's heading, drawn with Qt into a
// PDF file at the resolution the program's pages are drawn at.
void BM_RegisterPdf_Sqlite(benchmark::State& state) {
  const fs::path folder = registerFolder();
  const std::string pdf = (folder / "bare.pdf").string();
  program_bench::Sqlite checks(folder, rec::CHECKS), tags(folder, rec::TagFile_);
  const std::string col = rt::schema::keyColumn(program_bench::keyNumber(rec::CHECKS, rec::CHE_KEYCHECKDATE));
  checks.prepare("SELECT " + rt::schema::rowColumns(rec::CHECKS) + " FROM records ORDER BY " + col + ", id");
  tags.prepare("SELECT " + rt::schema::rowColumns(rec::TagFile_) + " FROM records");
  // Sizes in points as pixels in thousandths of an inch, the page's own unit.
  auto font = [](int points, bool bold) {
    QFont f("Arial");
    f.setPixelSize(points * 1000 / 72);
    f.setBold(bold);
    return f;
  };
  const QFont title = font(12, true), plain = font(10, false), bold = font(10, true);
  const double up = QFontMetricsF(plain).ascent(), upBold = QFontMetricsF(bold).ascent(),
               upTitle = QFontMetricsF(title).ascent();
  auto text = [](QPainter& p, const QFont& f, double ascent, int x, int y, const std::string& t) {
    p.setFont(f);
    p.drawText(QPointF(x, y + ascent), QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())));
  };
  rt::Record r(rec::CHECKS), tag(rec::TagFile_);
  int64_t read = 0, pages = 0;
  for (auto _ : state) {
    std::vector<int64_t> tagged;
    while (sqlite3_step(tags.s) == SQLITE_ROW) {
      program_bench::loadRow(tags.s, tag);
      if (tag.getInt(rec::TF__TBL) == rec::PrintedChecksTagTable) tagged.push_back(tag.getInt(rec::TF__PTR));
    }
    sqlite3_reset(tags.s);
    std::sort(tagged.begin(), tagged.end());
    QPdfWriter writer(QString::fromStdString(pdf));
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QSizeF(8.5, 11), QPageSize::Inch, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    p.scale(1.2, 1.2);
    auto heading = [&] {
      text(p, title, upTitle, 864, 271, "Check Register");
      for (const auto& [x, y, caption] : {std::tuple{7395, 521, "Amount"}, {2260, 531, "Pay To"},
                                          {1239, 542, "Check Number"}, {645, 563, "Date"}, {4958, 563, "Memo"}})
        text(p, plain, up, x, y, caption);
      p.drawLine(QPointF(541, 781), QPointF(8187, 781));
      ++pages;
    };
    heading();
    int lines = 0;
    while (sqlite3_step(checks.s) == SQLITE_ROW) {
      ++read;
      if (!std::binary_search(tagged.begin(), tagged.end(), sqlite3_column_int64(checks.s, rt::schema::kColId))) continue;
      program_bench::loadRow(checks.s, r);
      if (lines == 43) {
        writer.newPage();
        heading();
        lines = 0;
      }
      const int y = 1148 + 219 * lines++;
      text(p, bold, upBold, 7417, y + 21, rt::format("@n$*10.2", r, rec::CHE_AMOUNT));
      text(p, plain, up, 385, y + 31, rt::format("@D1", r, rec::CHE_CHECKDATE));
      text(p, plain, up, 1271, y + 31, rt::format("@S10", r, rec::CHE_CHECKNUMBER));
      text(p, plain, up, 2229, y + 31, rt::format("@s30", r, rec::CHE_PAYTO));
      text(p, plain, up, 4458, y + 31, rt::format("@S40", r, rec::CHE_CHECKMEMO));
    }
    sqlite3_reset(checks.s);
    p.end();
    state.PauseTiming();
    fs::remove(pdf);
    state.ResumeTiming();
  }
  program_bench::readCounter(state, read);
  state.counters["pages"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_RegisterToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RegisterPdf_Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void ratios(program_bench::RatioReporter& r) {
  r.ratio("BM_CheckSearch/0/iterations:3/real_time", "BM_CheckSearchByName_Sqlite/iterations:3/real_time",
          "check search, last names beginning with jo, over the bare keyed walk and tags");
  r.ratio("BM_CheckSearch/1/iterations:3/real_time", "BM_CheckSearchByAmount_Sqlite/iterations:3/real_time",
          "check search, an amount alone, over a bare scan and tag");
  r.ratio("BM_RegisterToPdf/iterations:3/real_time", "BM_RegisterPdf_Sqlite/iterations:3/real_time",
          "register of 10,000 checks to PDF over the same PDF made straight with Qt");
}

}  // namespace

// The PDF file is drawn with the program's fonts.
int main(int argc, char** argv) {
  return program_bench::run(argc, argv, {.qt = true, .before = checks::registerProcedures, .ratios = ratios});
}
