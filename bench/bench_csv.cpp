// What the comma-separated export and import of names cost, against the same work done
// straight with SQLite. The export and the import run as the program runs them, in a
// program thread behind their progress window on the program's real clock, the batches
// back to back. The export of 100,000 names is set beside a bare export (the same rows
// read, the same fields formatted through the same pictures and quoted, the same file
// written through stdio's buffer). The import of 10,000, 100,000 and 1,000,000 names
// into an empty file is set beside a direct insert of the same names, with the same
// tables, indexes and stored keys, committed under the import's rule (about every 20 ms);
// both report the longest time one of their transactions held the file (lock_ms) and how
// many transactions they made. What one commit costs is measured apart. Ratios of the
// medians of the runs are printed at the end, with the growth of the import's time per
// name from 10,000 to 1,000,000 names beside the bare inserts' growth.
//
// The import's files are written once per run into the run's folder (the 1,000,000
// names take 250 MB, and their import writes a names file of 2.2 GB, so TMPDIR must be
// on disk). The imports of 1,000,000 names run once whatever the repetitions asked for:
// each takes minutes.
//
//   bench_csv          (files in a folder of this run under TMPDIR; a Release build)
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/program_bench.h"
#include "runtime/file/data_file.h"
#include "runtime/file/file_error.h"
#include "runtime/file/key_codec.h"
#include "runtime/file/transaction.h"
#include "runtime/headless/headless_presenter.h"
#include "runtime/value/codepage.h"
#include "runtime/value/picture.h"
#include "runtime/window/program.h"
#include "shell/csv_file.h"
#include "shell/export_run.h"
#include "shell/file_use.h"
#include "shell/import_run.h"
#include "shell/progress_window.h"
#include "shell/records/mail.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = program_bench::dataRoot("csv");
constexpr int kNames = 100000;  // exported, and imported by the stations
constexpr int kCommitEvery = 25;
constexpr auto kShareFor = std::chrono::milliseconds(20);

// ---- Sample names ----

// Random words from a fixed seed: the same names on every run.
struct Random {
  std::mt19937_64 engine{7};
  int below(int n) { return static_cast<int>(engine() % static_cast<uint64_t>(n)); }
  std::string word(int length) {
    static const char* syllables[] = {"ka", "ri", "mo", "son", "ber", "lin", "ta", "vel"};
    std::string w;
    while (static_cast<int>(w.size()) < length) w += syllables[below(8)];
    w.resize(static_cast<size_t>(length));
    w[0] = static_cast<char>(w[0] - 'a' + 'A');
    return w;
  }
};

// The columns of the export, and the same fields assigned by the import.
// (The fields themselves for the bare export.)
struct Column {
  const char* name;
  const char* picture;
  const rt::Field* field = nullptr;
  const rt::Memo* memo = nullptr;
};
const Column kColumns[] = {
    {"MAI:FirstName", "@s15", &rec::MAI_FIRSTNAME},     {"MAI:LastName", "@s15", &rec::MAI_LASTNAME},
    {"MAI:CompanyName", "@s30", &rec::MAI_COMPANYNAME}, {"MAI:Address", "@s30", &rec::MAI_ADDRESS},
    {"MAI:City", "@s15", &rec::MAI_CITY},               {"MAI:State", "@s2", &rec::MAI_STATE},
    {"MAI:Zip", "@s12", &rec::MAI_ZIP},                 {"MAI:HomePhone", "@S15", &rec::MAI_HOMEPHONE},
    {"MAI:EMail1", "@s20", &rec::MAI_EMAIL1},           {"MAI:Date", "@d1", &rec::MAI_DATE},
    {"MAI:Amount", "@n-10.2", &rec::MAI_AMOUNT},        {"MAI:Notes3", "@s255", nullptr, &rec::MAI_NOTES3},
};

void fillName(rt::Record& r, Random& rnd) {
  r.clear();
  r.setString(rec::MAI_FIRSTNAME, rnd.word(3 + rnd.below(8)));
  r.setString(rec::MAI_LASTNAME, rnd.word(4 + rnd.below(10)));
  r.setString(rec::MAI_COMPANYNAME, rnd.word(6 + rnd.below(20)) + ", Inc.");
  r.setString(rec::MAI_ADDRESS, std::to_string(rnd.below(9999)) + " " + rnd.word(8) + " Street");
  r.setString(rec::MAI_CITY, rnd.word(5 + rnd.below(8)));
  r.setString(rec::MAI_STATE, "TX");
  r.setString(rec::MAI_ZIP, std::to_string(10000 + rnd.below(89999)));
  r.setString(rec::MAI_HOMEPHONE, "555-" + std::to_string(1000 + rnd.below(8999)));
  r.setString(rec::MAI_EMAIL1, rnd.word(6) + "@mail.com");
  r.setInt(rec::MAI_DATE, 80000 + rnd.below(9000));
  r.setDecimal(rec::MAI_AMOUNT, rt::Decimal::fromUnits(rnd.below(1000000), 2));
  r.setMemo(rec::MAI_NOTES3, "Met at the fair.\r\nCall back about the spring order.");
}

// ---- Lines as the export writes them ----

// A value between quotes, a quote doubled, a memo's line breaks kept.
void quoted(std::string& line, std::string_view v) {
  line += '"';
  for (const char c : v) {
    line += c;
    if (c == '"') line += '"';
  }
  line += '"';
}

// The header line: each column's name as a text field.
std::string headerLine() {
  std::string line;
  for (const Column& c : kColumns) {
    if (&c != kColumns) line += ',';
    quoted(line, c.name);
  }
  return line + "\r\n";
}

// A record's line in the stored code page: each column as the export writes it (text
// clipped and quoted, a number as it stands, a date through its picture and quoted, a
// memo quoted).
void recordLine(const rt::Record& r, std::string& line) {
  line.clear();
  for (const Column& c : kColumns) {
    if (&c != kColumns) line += ',';
    if (c.memo) quoted(line, rt::clip(r.memo(*c.memo)));
    else if (c.picture[1] == 's' || c.picture[1] == 'S') quoted(line, rt::clip(r.getString(*c.field)));
    else if (c.picture[1] == 'n') line += rt::trim(r.getText(*c.field));
    else quoted(line, rt::format(c.picture, r, *c.field));
  }
  line += "\r\n";
}

// The names file the export reads: built once.
fs::path sourceFolder() {
  const fs::path dir = kRoot / "source";
  const fs::path old = fs::current_path();
  fs::create_directories(dir);
  fs::current_path(dir);
  {
    rt::DataFile f(rec::MAIL);
    if (!(f.open() && f.records() == kNames)) {
      f.close();
      fs::remove("MAIL.KVD");
      f.create();
      f.open();
      Random rnd;
      rt::beginTransaction(f, 2);
      for (int i = 0; i < kNames; ++i) {
        fillName(f.rec, rnd);
        f.add();
      }
      rt::commitTransaction();
    }
  }
  fs::current_path(old);
  return dir;
}

// The first `count` sample names as the export writes them, with the header line:
// written once per run.
fs::path namesCsv(int64_t count) {
  const fs::path csv = kRoot / ("names-" + std::to_string(count) + ".csv");
  if (fs::exists(csv)) return csv;
  fs::create_directories(kRoot);
  const fs::path part = csv.string() + ".part";
  std::FILE* out = std::fopen(part.c_str(), "wb");
  std::fputs(("\xEF\xBB\xBF" + headerLine()).c_str(), out);
  rt::Record r(rec::MAIL);
  Random rnd;
  std::string line;
  for (int64_t i = 0; i < count; ++i) {
    fillName(r, rnd);
    recordLine(r, line);
    std::fputs(rt::toUtf8(line).c_str(), out);
  }
  std::fclose(out);
  fs::rename(part, csv);
  return csv;
}

// An empty folder holding an empty names file; the current directory moves there until
// the returned folder is handed to leave().
fs::path enterFreshFolder(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  rt::DataFile(rec::MAIL).create();
  return old;
}

using program_bench::runOnRealClock;

const fs::path kCsv = kRoot / "names.csv";

// The names export of the current folder's names file into `csv`, as the program runs it.
int exportNames(const fs::path& csv) {
  return runOnRealClock([csv] {
    shell::useFile(rec::MAIL);
    shell::ExportRequest r;
    r.table = &shell::mailExport();
    for (const Column& c : kColumns) r.columns.push_back({c.name, c.picture});
    r.header = true;
    r.fileName = csv.string();
    shell::runExport(r);
    shell::releaseFile(rec::MAIL);
  });
}

// The names import of `csv` (with a header line) into the current folder's names file,
// as the program runs it.
int importNames(const fs::path& csv, shell::ImportOutcome& outcome) {
  return runOnRealClock([&] {
    shell::useFile(rec::MAIL);
    shell::ImportRequest r;
    r.table = &shell::mailImport();
    r.stripHeader = true;
    r.fileSize = shell::OpenCsvFile(csv.string());
    for (const Column& c : kColumns) r.columns.push_back({c.picture, {c.name}});
    outcome = shell::runImport(r);
    shell::CloseCsvInput();
    shell::releaseFile(rec::MAIL);
  });
}

double ms(std::chrono::microseconds t) { return static_cast<double>(t.count()) / 1000; }

void BM_Export100k(benchmark::State& state) {
  const fs::path source = sourceFolder();
  for (auto _ : state) {
    const fs::path old = fs::current_path();
    fs::current_path(source);
    exportNames(kCsv);
    fs::current_path(old);
  }
  state.counters["MB"] = static_cast<double>(fs::file_size(kCsv)) / 1e6;
}

// The import of state.range(0) names into an empty names file.
void BM_Import(benchmark::State& state) {
  const int64_t count = state.range(0);
  const fs::path csv = namesCsv(count);
  const fs::path dir = kRoot / "import";
  int64_t added = 0, transactions = 0;
  std::chrono::microseconds longest{0}, work{0};
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path old = enterFreshFolder(dir);
    state.ResumeTiming();
    shell::ImportOutcome outcome;
    importNames(csv, outcome);
    added = outcome.added;
    transactions = outcome.transactions;
    longest = std::max(longest, outcome.longestHold);
    work = std::max(work, outcome.longestWork);
    fs::current_path(old);
  }
  fs::remove_all(dir);
  if (added != count) state.SkipWithError("names missing");
  // The longest time one transaction of the import held the file, and the longest its
  // batches ran before the commit (the rule: the first batch that ends after 20 ms).
  state.counters["lock_ms"] = ms(longest);
  state.counters["work_ms"] = ms(work);
  state.counters["commits"] = static_cast<double>(transactions);
}

// ---- Two stations at once ----

// Calls `take` with each record of a comma-separated file (the header first), its line
// breaks included: a record goes on on the next line while a quote is open (its memo's
// line break).
void forEachRecord(const fs::path& csv, const std::function<void(const std::string&)>& take) {
  std::ifstream in(csv, std::ios::binary);
  std::string line, record;
  while (std::getline(in, line)) {
    record += line + '\n';
    if (std::count(record.begin(), record.end(), '"') % 2 != 0) continue;
    take(record);
    record.clear();
  }
}

// The header and the records of `from` from record `first` (1 after the header) on,
// `count` of them, into `to`.
void copyRecords(const fs::path& from, const fs::path& to, int first, int count) {
  std::ofstream out(to, std::ios::binary);
  int n = 0;
  forEachRecord(from, [&](const std::string& record) {
    if (n == 0 || (n >= first && n < first + count)) out << record;
    ++n;
  });
}

// Runs `work` in a process of its own (another station); its exit status is 0 when the
// work showed no message and reported success.
pid_t station(const std::function<bool()>& work) {
  const pid_t pid = fork();
  if (pid == 0) _exit(work() ? 0 : 1);
  return pid;
}

bool stationSucceeded(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Two stations importing 50,000 names each into one folder at once: every name arrives,
// and neither is stopped with a message.
void BM_TwoStationsImport50kEach(benchmark::State& state) {
  const fs::path dir = kRoot / "stations";
  copyRecords(namesCsv(kNames), kRoot / "half-a.csv", 1, kNames / 2);
  copyRecords(namesCsv(kNames), kRoot / "half-b.csv", 1 + kNames / 2, kNames / 2);
  int64_t stored = 0;
  bool clean = true;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path old = enterFreshFolder(dir);
    state.ResumeTiming();
    std::vector<pid_t> stations;
    for (const char* half : {"half-a.csv", "half-b.csv"})
      stations.push_back(station([&] {
        shell::ImportOutcome outcome;
        return importNames(kRoot / half, outcome) == 0 && outcome.added == kNames / 2;
      }));
    for (pid_t p : stations) clean = stationSucceeded(p) && clean;
    state.PauseTiming();
    {
      rt::DataFile f(rec::MAIL);
      stored = f.open() ? f.records() : 0;
    }
    fs::current_path(old);
    state.ResumeTiming();
  }
  state.counters["names"] = static_cast<double>(stored);
  if (!clean || stored != kNames) state.SkipWithError("a station was stopped or names are missing");
}

// An export of the 100,000 names while another station imports 50,000 more: the export
// writes what the file held at some commit of the import, every name once, no message.
void BM_ExportDuringImport(benchmark::State& state) {
  const fs::path source = sourceFolder();
  const fs::path dir = kRoot / "during";
  copyRecords(namesCsv(kNames), kRoot / "half-a.csv", 1, kNames / 2);
  int64_t lines = 0;
  bool clean = true;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(source / "MAIL.KVD", dir / "MAIL.KVD");
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    state.ResumeTiming();
    const pid_t importing = station([&] {
      shell::ImportOutcome outcome;
      return importNames(kRoot / "half-a.csv", outcome) == 0 && outcome.added == kNames / 2;
    });
    const pid_t exporting = station([&] { return exportNames(dir / "during.csv") == 0; });
    clean = stationSucceeded(importing) && clean;
    clean = stationSucceeded(exporting) && clean;
    state.PauseTiming();
    lines = 0;
    forEachRecord(dir / "during.csv", [&](const std::string&) { ++lines; });
    fs::current_path(old);
    state.ResumeTiming();
  }
  state.counters["exported"] = static_cast<double>(lines - 1);
  if (!clean || lines - 1 < kNames || lines - 1 > kNames + kNames / 2) state.SkipWithError("a station was stopped");
}

// ---- The same rows straight into SQLite ----

// The import's rule for its transactions (shell/shared_batches.h), for the bare inserts:
// rows join the transaction while it has run for less than 20 ms. Keeps the longest time
// a transaction held the file, with and without its commit.
struct TwentyMs {
  using Clock = std::chrono::steady_clock;
  Clock::time_point start, commitStart;
  std::chrono::microseconds longestHold{0}, longestWork{0};
  int64_t commits = 0;
  void began() { start = Clock::now(); }
  bool more() const { return Clock::now() - start < kShareFor; }
  void committing() { commitStart = Clock::now(); }
  void committed() {
    using std::chrono::duration_cast, std::chrono::microseconds;
    ++commits;
    longestWork = std::max(longestWork, duration_cast<microseconds>(commitStart - start));
    longestHold = std::max(longestHold, duration_cast<microseconds>(Clock::now() - start));
  }
};

// The first `count` sample names, as the import stores them, inserted straight into a
// fresh file with the same tables, indexes and stored keys, committed every
// `commitEvery` rows; with 0, as the import commits: the first commit after 20 ms of
// work in one transaction. Each name is made as it is inserted (a few microseconds of
// the hundreds an insert takes), so that a million of them need no memory.
void insertDirect(benchmark::State& state, int64_t count, int64_t commitEvery) {
  const fs::path dir = kRoot / "direct";
  const rt::Layout& l = rec::MAIL;
  TwentyMs rule;
  for (auto _ : state) {
    state.PauseTiming();
    fs::current_path(enterFreshFolder(dir));
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir / "MAIL.KVD").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    program_bench::useFileLayerCache(db);
    std::string cols = "ver, rec", vals = "1, ?1";
    int n = 2;
    for (size_t i = 0; i < l.memos.size() + l.blobs.size() + l.keys.size(); ++i, ++n) {
      cols += ", " + std::string(i < l.memos.size() ? "m" + std::to_string(i)
                                 : i < l.memos.size() + l.blobs.size() ? "b" + std::to_string(i - l.memos.size())
                                 : "k" + std::to_string(i - l.memos.size() - l.blobs.size()));
      vals += ", ?" + std::to_string(n);
    }
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, ("INSERT INTO records(" + cols + ") VALUES(" + vals + ")").c_str(), -1, &insert, nullptr);
    Random rnd;
    rt::Record rec(l);
    std::vector<std::optional<std::string>> keys;
    rule.commits = 0;
    state.ResumeTiming();
    bool open = false;
    for (int64_t r = 0; r < count; ++r) {
      if (commitEvery ? r % commitEvery == 0 : !open) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        open = true;
        rule.began();
      }
      fillName(rec, rnd);
      int i = 1;
      sqlite3_bind_blob(insert, i++, rec.bytes(), static_cast<int>(rec.size()), SQLITE_STATIC);
      for (const std::string& m : rec.memos()) sqlite3_bind_blob(insert, i++, m.data(), static_cast<int>(m.size()), SQLITE_STATIC);
      for (const std::string& b : rec.blobs()) sqlite3_bind_blob(insert, i++, b.data(), static_cast<int>(b.size()), SQLITE_STATIC);
      keys.clear();
      for (const rt::Key* k : l.keys) keys.push_back(rt::keys::stored(*k, rec.bytes()));
      for (const auto& k : keys) {
        if (k) sqlite3_bind_blob(insert, i++, k->data(), static_cast<int>(k->size()), SQLITE_STATIC);
        else sqlite3_bind_null(insert, i++);
      }
      sqlite3_step(insert);
      sqlite3_reset(insert);
      if ((commitEvery ? (r + 1) % commitEvery == 0 : !rule.more()) || r + 1 == count) {
        rule.committing();
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        open = false;
        rule.committed();
      }
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }
  fs::current_path(kRoot);
  fs::remove_all(dir);
  state.counters["rows"] = static_cast<double>(count);
  state.counters["lock_ms"] = ms(rule.longestHold);
  state.counters["work_ms"] = ms(rule.longestWork);
  state.counters["commits"] = static_cast<double>(rule.commits);
}

void BM_InsertDirect_OneTransaction(benchmark::State& s) { insertDirect(s, kNames, kNames); }
void BM_InsertDirect_Every20ms(benchmark::State& s) { insertDirect(s, s.range(0), 0); }

// What one commit costs, whatever it holds: 100 transactions of 25 rows, the import's
// batch, against one transaction of the same 2,500 rows.
void BM_InsertDirect_2500_Every25(benchmark::State& s) { insertDirect(s, 2500, kCommitEvery); }
void BM_InsertDirect_2500_OneTransaction(benchmark::State& s) { insertDirect(s, 2500, 2500); }

// Every row of the source file read straight from SQLite in stored order, its record and
// memos: the reading part of the export.
void BM_ReadDirect(benchmark::State& state) {
  const fs::path source = sourceFolder();
  int64_t rows = 0, bytes = 0;
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((source / "MAIL.KVD").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    std::string cols = "rec";
    for (size_t m = 0; m < rec::MAIL.memos.size(); ++m) cols += ", m" + std::to_string(m);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, ("SELECT " + cols + " FROM records ORDER BY id").c_str(), -1, &read, nullptr);
    rows = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
      ++rows;
      for (int c = 0; c <= static_cast<int>(rec::MAIL.memos.size()); ++c) bytes += sqlite3_column_bytes(read, c);
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
  }
  benchmark::DoNotOptimize(bytes);
  if (rows != kNames) state.SkipWithError("names missing");
}

// The export done bare: every row in stored order, its record and memos; each line as
// the export writes it (recordLine), in UTF-8 through stdio's buffer into a file of its
// own, a byte-order mark and the header first.
void BM_ExportDirect(benchmark::State& state) {
  const fs::path source = sourceFolder();
  int64_t rows = 0;
  for (auto _ : state) {
    program_bench::Sqlite q(source, rec::MAIL);
    q.prepare(program_bench::selectInOrder(rec::MAIL, nullptr));
    std::FILE* out = std::fopen((kRoot / "direct.csv").c_str(), "wb");
    std::fputs(("\xEF\xBB\xBF" + headerLine()).c_str(), out);
    rt::Record r(rec::MAIL);
    std::string line;
    rows = 0;
    while (sqlite3_step(q.s) == SQLITE_ROW) {
      program_bench::loadRow(q.s, r);
      recordLine(r, line);
      std::fputs(rt::toUtf8(line).c_str(), out);
      ++rows;
    }
    std::fclose(out);
  }
  state.counters["MB"] = static_cast<double>(fs::file_size(kRoot / "direct.csv")) / 1e6;
  if (rows != kNames) state.SkipWithError("names missing");
}

// The same names through the file layer's plain add in one transaction: the part of the
// import's cost that is the file layer's.
void BM_AddThroughFileLayer_OneTransaction(benchmark::State& state) {
  const fs::path dir = kRoot / "layer";
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path old = enterFreshFolder(dir);
    rt::DataFile f(rec::MAIL);
    f.open();
    Random rnd;
    state.ResumeTiming();
    f.stream();
    for (int i = 0; i < kNames; ++i) {
      fillName(f.rec, rnd);
      f.add();
    }
    f.flush();
    f.close();
    fs::current_path(old);
  }
}

// 100,000 empty batches behind the progress window: what running batch after batch costs
// the export, which writes one name a batch.
void BM_EmptyBatches100k(benchmark::State& state) {
  for (auto _ : state) {
    runOnRealClock([] {
      shell::ProgressWindow p;
      int n = 0;
      p.run(nullptr, [&] { return ++n == kNames; });
    });
  }
}

// The imports' sizes; a million names once, whatever the repetitions.
void importSizes(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(10000)->Arg(100000);
}
void importMillion(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1)->Arg(1000000);
}

BENCHMARK(BM_EmptyBatches100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Export100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadDirect)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportDirect)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Import)->Apply(importSizes);
BENCHMARK(BM_InsertDirect_Every20ms)->Apply(importSizes);
BENCHMARK(BM_Import)->Apply(importMillion);
BENCHMARK(BM_InsertDirect_Every20ms)->Apply(importMillion);
BENCHMARK(BM_InsertDirect_OneTransaction)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TwoStationsImport50kEach)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportDuringImport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AddThroughFileLayer_OneTransaction)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InsertDirect_2500_Every25)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InsertDirect_2500_OneTransaction)->Unit(benchmark::kMillisecond)->Iterations(1);

// Each case's time (the median over repetitions) over the bare work's, the growth of the
// import's time per name from 10,000 to 1,000,000 names over the bare inserts' growth,
// and what one commit costs.
void ratios(program_bench::RatioReporter& r) {
  const std::string sizes[] = {"10000", "100000", "1000000"};
  r.ratio("BM_Export100k/iterations:1", "BM_ExportDirect/iterations:1");
  for (const std::string& n : sizes) {
    // A million names run once: their names say so.
    const std::string run = n == "1000000" ? "/iterations:1/repeats:1" : "/iterations:1";
    r.ratio("BM_Import/" + n + run, "BM_InsertDirect_Every20ms/" + n + run,
            "import of " + n + " names over bare inserts committed every 20 ms");
  }
  r.ratio("BM_AddThroughFileLayer_OneTransaction/iterations:1", "BM_InsertDirect_OneTransaction/iterations:1");
  const auto& t = r.times();
  const auto time = [&](const std::string& name) {
    auto at = t.find(name + "/iterations:1");
    if (at == t.end()) at = t.find(name + "/iterations:1/repeats:1");
    return at == t.end() ? 0.0 : at->second;
  };
  // Per name, 1,000,000 over 10,000: how much slower each name goes in as the file grows.
  const double program = time("BM_Import/1000000") / 100 / std::max(1e-9, time("BM_Import/10000"));
  const double bare =
      time("BM_InsertDirect_Every20ms/1000000") / 100 / std::max(1e-9, time("BM_InsertDirect_Every20ms/10000"));
  if (program > 0 && bare > 0) {
    std::printf("  growth per name from 10,000 to 1,000,000 names: import %.2fx, bare inserts %.2fx\n", program, bare);
    std::printf("ratio %8.2f  aim %5.3g  import's growth over the bare inserts' growth, 10,000 to 1,000,000\n",
                program / bare, 2.0);
  } else {
    std::printf("ratio        -  aim %5.3g  import's growth over the bare inserts' growth (not measured)\n", 2.0);
  }
  const double every = time("BM_InsertDirect_2500_Every25"), once = time("BM_InsertDirect_2500_OneTransaction");
  if (every > 0 && once > 0) std::printf("  one commit costs %.1f ms\n", (every - once) / 99);
}

}  // namespace

int main(int argc, char** argv) { return program_bench::run(argc, argv, {.ratios = ratios}); }
