// What the benchmarks of the program's procedures share: a program on a silent headless
// presenter whose top window is driven as a user drives it (an event, then until the
// program rests), files of many random records built once, the records-read counter, a
// record read straight from a row of SQLite and a keyset page as a list's bare
// counterpart, and a console reporter that prints each operation's time over its bare
// counterpart.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "runtime/file/data_file.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/schema.h"
#include "runtime/file/transaction.h"
#include "shell/records/tagfile.h"
#include "runtime/headless/headless_presenter.h"
#include "runtime/report/printing.h"
#include "runtime/value/record.h"
#include "runtime/window/program.h"

namespace program_bench {

class Driver {
 public:
  // Starts `programMain` as the program's main thread and waits until it rests.
  explicit Driver(std::function<void()> programMain)
      : null_(nullptr), presenter_(null_), program_(presenter_, rt::Program::Options{true}) {
    program_.start(std::move(programMain));
    rest();
  }
  ~Driver() {
    program_.stop();
    program_.wait();
  }
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // The top window's control of that equate.
  int control(const std::string& equate) { return presenter_.windows().back().def->byEquate(equate); }
  void send(rt::Event e) {
    program_.deliver(presenter_.windows().back().id, std::move(e));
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
  void type(const std::string& equate, const std::string& text) {
    rt::Event e{rt::EventKind::Edit, control(equate)};
    e.text = text;
    e.seq = presenter_.windows().back().controls.at(e.control).seq;
    send(e);
  }
  void drag(int to, const std::string& list = "?List") {
    rt::Event e{rt::EventKind::ScrollDrag, control(list)};
    e.x = to;
    send(e);
  }
  // The sequence number an edit of the top window's control is based on.
  uint64_t seq(const std::string& equate) { return presenter_.windows().back().controls.at(control(equate)).seq; }
  // The rows the list shows.
  int rows(const std::string& list = "?List") {
    return static_cast<int>(presenter_.windows().back().lists.at(control(list)).rows.size());
  }

 private:
  void rest() { program_.waitIdle(std::chrono::seconds(120)); }

  std::ostream null_;
  rt::HeadlessPresenter presenter_;
  rt::Program program_;
};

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

// A data file of `folder` opened read-only straight in SQLite, with one statement.
struct Sqlite {
  Sqlite(const std::filesystem::path& folder, const rt::Layout& layout) {
    sqlite3_open_v2((folder / (std::string(layout.label) + ".KVD")).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  }
  ~Sqlite() {
    sqlite3_finalize(s);
    sqlite3_close(db);
  }
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;
  void prepare(const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr); }
  sqlite3* db = nullptr;
  sqlite3_stmt* s = nullptr;
};

inline void readCounter(benchmark::State& state, int64_t read) {
  state.counters["records_read"] = benchmark::Counter(static_cast<double>(read), benchmark::Counter::kAvgIterations);
}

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

// One page in a key's order from a key value, as a list's bare counterpart: WHERE k >= ?
// ORDER BY k, id LIMIT rows; `at` sets the key fields to start from for the n-th page.
inline void keysetPage(benchmark::State& state, const std::filesystem::path& folder, const rt::Layout& layout,
                       const rt::Key& key, int rows, const std::function<void(rt::Record&, int)>& at) {
  Sqlite q(folder, layout);
  const std::string col = rt::schema::keyColumn(keyNumber(layout, key));
  q.prepare("SELECT " + rt::schema::rowColumns(layout) + " FROM records WHERE " + col + " >= ?1 ORDER BY " + col +
            ", id LIMIT ?2");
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

// A printer that counts the pages it is given and throws them away.
class CountingSink : public rt::report::PageSink {
 public:
  bool print(const rt::report::PrintJob& job) override {
    pages += static_cast<int64_t>(job.pages.size());
    return true;
  }
  std::atomic<int64_t> pages{0};
};

// A report's scan straight from SQLite: every record of `layout`'s file in the current
// folder in `order`, each looked up in the tag file's pointer key for `table`. `held`
// false: each read a statement of its own, as the program reads files that other
// stations write meanwhile; true: the whole walk in one read transaction on each file,
// which on a shared drive would hold every other station's writes back until it ends.
inline void taggedWalk(benchmark::State& state, const rt::Layout& layout, const rt::Key& order, int16_t table,
                       bool held) {
  sqlite3 *data = nullptr, *tags = nullptr;
  sqlite3_open_v2((std::string(layout.label) + ".KVD").c_str(), &data, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_open_v2("TagFile_.KVD", &tags, SQLITE_OPEN_READONLY, nullptr);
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

// Keeps every run's time; after the table, finish() prints the ratios it is given.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::function<void(RatioReporter&)> ratios) : ratios_(std::move(ratios)) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nover the same work straight from SQLite (aim: at most 2)\n");
    ratios_(*this);
  }
  const std::map<std::string, double>& times() const { return times_; }
  // `name`'s time over `other`'s, under `label` (the name when empty).
  void ratio(const std::string& name, const std::string& other, const std::string& label = "") {
    const auto a = times_.find(name), b = times_.find(other);
    if (a != times_.end() && b != times_.end() && b->second > 0)
      std::printf("  %-60s %6.2f\n", (label.empty() ? name + " over " + other : label).c_str(), a->second / b->second);
  }

 private:
  std::function<void(RatioReporter&)> ratios_;
  std::map<std::string, double> times_;
};

}  // namespace program_bench
