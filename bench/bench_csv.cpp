// What the comma-separated export and import of 100,000 names cost, against the same
// work done straight with SQLite. The export and the import run as the program runs
// them, in a program thread behind their progress window on the program's real clock,
// the batches back to back. The export is set beside a bare export (the same rows read,
// the same fields formatted through the same pictures and quoted, the same file written
// through stdio's buffer), the import beside a direct insert of the same rows, with the
// same tables, indexes and stored keys, committed under the import's rule (about every
// 20 ms); the import also reports the longest time one of its transactions held the file
// (lock_ms). What one commit costs is measured apart. Ratios of the medians of the runs
// are printed at the end.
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
constexpr int kNames = 100000;
constexpr int kCommitEvery = 25;

// ---- Sample names ----

// Random words from a fixed seed: the same names on every run.
struct Random {
  std::mt19937_64 engine;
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
      Random rnd{std::mt19937_64(7)};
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

// The names import of `csv` (written by exportNames) into the current folder's names
// file, as the program runs it.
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

void BM_Import100k(benchmark::State& state) {
  const fs::path dir = kRoot / "import";
  int64_t added = 0;
  std::chrono::microseconds longest{0};
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path old = enterFreshFolder(dir);
    state.ResumeTiming();
    shell::ImportOutcome outcome;
    importNames(kCsv, outcome);
    added = outcome.added;
    longest = std::max(longest, outcome.longestHold);
    fs::current_path(old);
  }
  if (added != kNames) state.SkipWithError("names missing");
  // The longest time one transaction of the import held the file (aim: under 25 ms).
  state.counters["lock_ms"] = static_cast<double>(longest.count()) / 1000;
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
  copyRecords(kCsv, kRoot / "half-a.csv", 1, kNames / 2);
  copyRecords(kCsv, kRoot / "half-b.csv", 1 + kNames / 2, kNames / 2);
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
  copyRecords(kCsv, kRoot / "half-a.csv", 1, kNames / 2);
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

// The imported rows, read back once: the direct insert writes exactly these.
std::vector<rt::Record>& importedRows() {
  static std::vector<rt::Record> rows = [] {
    std::vector<rt::Record> out;
    const fs::path old = fs::current_path();
    fs::current_path(kRoot / "import");
    rt::DataFile f(rec::MAIL);
    f.open();
    f.setFileOrder();
    while (f.next()) out.push_back(f.rec);
    fs::current_path(old);
    return out;
  }();
  return rows;
}

// The first `count` imported rows inserted straight into a fresh file with the same
// tables, indexes and stored keys, committed every `commitEvery` rows; with 0, as the
// import commits: the first commit after 20 ms of work in one transaction.
void insertDirect(benchmark::State& state, size_t count, size_t commitEvery) {
  using Clock = std::chrono::steady_clock;
  std::vector<rt::Record>& rows = importedRows();
  count = std::min(count, rows.size());
  const fs::path dir = kRoot / "direct";
  const rt::Layout& l = rec::MAIL;
  for (auto _ : state) {
    state.PauseTiming();
    fs::current_path(enterFreshFolder(dir));
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir / "MAIL.KVD").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "PRAGMA cache_size = -8192", nullptr, nullptr, nullptr);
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
    state.ResumeTiming();
    bool open = false;
    Clock::time_point began;
    for (size_t r = 0; r < count; ++r) {
      if (commitEvery ? r % commitEvery == 0 : !open) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        open = true;
        began = Clock::now();
      }
      const rt::Record& rec = rows[r];
      int i = 1;
      sqlite3_bind_blob(insert, i++, rec.bytes(), static_cast<int>(rec.size()), SQLITE_STATIC);
      for (const std::string& m : rec.memos()) sqlite3_bind_blob(insert, i++, m.data(), static_cast<int>(m.size()), SQLITE_STATIC);
      for (const std::string& b : rec.blobs()) sqlite3_bind_blob(insert, i++, b.data(), static_cast<int>(b.size()), SQLITE_STATIC);
      std::vector<std::optional<std::string>> keys;
      for (const rt::Key* k : l.keys) keys.push_back(rt::keys::stored(*k, rec.bytes()));
      for (const auto& k : keys) {
        if (k) sqlite3_bind_blob(insert, i++, k->data(), static_cast<int>(k->size()), SQLITE_STATIC);
        else sqlite3_bind_null(insert, i++);
      }
      sqlite3_step(insert);
      sqlite3_reset(insert);
      if ((commitEvery ? (r + 1) % commitEvery == 0 : Clock::now() - began >= std::chrono::milliseconds(20)) ||
          r + 1 == count) {
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        open = false;
      }
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }
  state.counters["rows"] = static_cast<double>(count);
}

void BM_InsertDirect_OneTransaction(benchmark::State& s) { insertDirect(s, kNames, kNames); }
void BM_InsertDirect_Every20ms(benchmark::State& s) { insertDirect(s, kNames, 0); }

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

// The export done bare: every row in stored order, its record and memos; each column as
// the export writes it (text clipped and quoted, a number as it stands, a date through its
// picture and quoted, a memo quoted on one line); each line in UTF-8 through stdio's
// buffer into a file of its own, a byte-order mark and the header first.
void BM_ExportDirect(benchmark::State& state) {
  const fs::path source = sourceFolder();
  const auto quoted = [](std::string& line, std::string_view v) {
    line += '"';
    for (const char c : v) {
      if (c == '\r' || c == '\n') {
        if (c == '\n') line += ' ';
        continue;
      }
      line += c;
      if (c == '"') line += '"';
    }
    line += '"';
  };
  int64_t rows = 0;
  for (auto _ : state) {
    program_bench::Sqlite q(source, rec::MAIL);
    q.prepare(program_bench::selectInOrder(rec::MAIL, nullptr));
    std::FILE* out = std::fopen((kRoot / "direct.csv").c_str(), "wb");
    std::string line = "\xEF\xBB\xBF";
    for (const Column& c : kColumns) {
      if (&c != kColumns) line += ',';
      quoted(line, c.name);
    }
    line += "\r\n";
    std::fputs(line.c_str(), out);
    rt::Record r(rec::MAIL);
    rows = 0;
    while (sqlite3_step(q.s) == SQLITE_ROW) {
      program_bench::loadRow(q.s, r);
      line.clear();
      for (const Column& c : kColumns) {
        if (&c != kColumns) line += ',';
        if (c.memo) quoted(line, r.memo(*c.memo));
        else if (c.picture[1] == 's' || c.picture[1] == 'S') quoted(line, rt::clip(r.getString(*c.field)));
        else if (c.picture[1] == 'n') line += rt::trim(r.getText(*c.field));
        else quoted(line, rt::format(c.picture, r, *c.field));
      }
      line += "\r\n";
      std::fputs(rt::toUtf8(line).c_str(), out);
      ++rows;
    }
    std::fclose(out);
  }
  state.counters["MB"] = static_cast<double>(fs::file_size(kRoot / "direct.csv")) / 1e6;
  if (rows != kNames) state.SkipWithError("names missing");
}

// The same rows through the file layer's plain add in one transaction: the part of the
// import's cost that is the file layer's.
void BM_AddThroughFileLayer_OneTransaction(benchmark::State& state) {
  std::vector<rt::Record>& rows = importedRows();
  const fs::path dir = kRoot / "layer";
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path old = enterFreshFolder(dir);
    rt::DataFile f(rec::MAIL);
    f.open();
    state.ResumeTiming();
    f.stream();
    for (const rt::Record& r : rows) {
      f.rec = r;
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

BENCHMARK(BM_EmptyBatches100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Export100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadDirect)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportDirect)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Import100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InsertDirect_OneTransaction)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InsertDirect_Every20ms)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TwoStationsImport50kEach)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportDuringImport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AddThroughFileLayer_OneTransaction)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InsertDirect_2500_Every25)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InsertDirect_2500_OneTransaction)->Unit(benchmark::kMillisecond)->Iterations(1);

// Each case's time (the median over repetitions) over the bare work's, and what one
// commit costs.
void ratios(program_bench::RatioReporter& r) {
  const std::pair<const char*, const char*> pairs[] = {
      {"BM_Export100k", "BM_ExportDirect"},
      {"BM_Import100k", "BM_InsertDirect_Every20ms"},
      {"BM_AddThroughFileLayer_OneTransaction", "BM_InsertDirect_OneTransaction"},
  };
  for (const auto& [what, direct] : pairs)
    r.ratio(std::string(what) + "/iterations:1", std::string(direct) + "/iterations:1");
  const auto& t = r.times();
  const auto every = t.find("BM_InsertDirect_2500_Every25/iterations:1");
  const auto once = t.find("BM_InsertDirect_2500_OneTransaction/iterations:1");
  if (every != t.end() && once != t.end())
    std::printf("  one commit costs %.1f ms\n", (every->second - once->second) / 99);
}

}  // namespace

int main(int argc, char** argv) { return program_bench::run(argc, argv, {.ratios = ratios}); }
