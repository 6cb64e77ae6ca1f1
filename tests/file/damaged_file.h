// A file of people with pages damaged in its middle, as a power cut or a bad disk leaves
// one, for the tests of damage and repair.
#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "runtime/file/transaction.h"
#include "tests/file/file_fixture.h"

namespace fixture {

inline std::string bytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Person i of a test file: what a record must still hold after a repair.
inline std::string personName(int i) { return "Person" + std::to_string(100000 + i); }
inline std::string personNote(int i) { return i % 10 == 0 ? "note of " + std::to_string(i) : ""; }

// A file of `n` people, pointers 1..n, every tenth with a note.
inline void makePeople(int n) {
  rt::DataFile f(PEOPLE);
  ASSERT_TRUE(f.create()) << why();
  ASSERT_TRUE(f.open()) << why();
  ASSERT_TRUE(rt::beginTransaction(f, 2));
  for (int i = 1; i <= n; ++i) {
    setPerson(f.rec, personName(i), "City" + std::to_string(i % 50), i, i % 7);
    f.rec.setMemo(PEO_NOTES, personNote(i));
    ASSERT_TRUE(f.add()) << why();
  }
  ASSERT_TRUE(rt::commitTransaction());
}

// The file's own count of its records; -1 when it keeps none.
inline int64_t storedCount(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE name = 'count'", -1, &s, nullptr);
  const int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
  sqlite3_finalize(s);
  sqlite3_close(db);
  return n;
}

// The leaf pages of the records' table (page number and how many records each holds).
inline std::vector<std::pair<int64_t, int>> recordLeaves(const std::string& path) {
  std::vector<std::pair<int64_t, int>> pages;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT pageno, ncell FROM dbstat WHERE name = 'records' AND pagetype = 'leaf' ORDER BY pageno",
                     -1, &s, nullptr);
  while (sqlite3_step(s) == SQLITE_ROW) pages.emplace_back(sqlite3_column_int64(s, 0), sqlite3_column_int(s, 1));
  sqlite3_finalize(s);
  sqlite3_close(db);
  return pages;
}

// Where a file's records lie: each record's leaf page, then its overflow pages; the
// interior pages of the records' table; the page that holds the file's notes of itself.
struct Places {
  std::map<int64_t, std::vector<int64_t>> pagesOf;
  std::vector<int64_t> interior;
  int64_t meta = 0;
};

// Read through SQLite's page statistics: the leaves in the order of their paths hold the
// records in pointer order, and an overflow page's path is its cell's (its leaf's path, the
// cell's number) followed by its place in the chain.
inline Places placesOf(const std::string& path) {
  Places places;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  auto rows = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& each) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) each(s);
    sqlite3_finalize(s);
  };
  std::vector<int64_t> ids;
  rows("SELECT id FROM records ORDER BY id", [&](sqlite3_stmt* s) { ids.push_back(sqlite3_column_int64(s, 0)); });
  std::map<std::string, int64_t> cells;  // a cell's path: its pointer
  size_t next = 0;
  rows("SELECT path, pageno, ncell FROM dbstat WHERE name = 'records' AND pagetype = 'leaf' ORDER BY path",
       [&](sqlite3_stmt* s) {
         const std::string leaf = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
         for (int c = 0; c < sqlite3_column_int(s, 2) && next < ids.size(); ++c, ++next) {
           char cell[16];
           std::snprintf(cell, sizeof cell, "%03x", c);
           cells[leaf + cell] = ids[next];
           places.pagesOf[ids[next]].push_back(sqlite3_column_int64(s, 1));
         }
       });
  rows("SELECT path, pageno FROM dbstat WHERE name = 'records' AND pagetype = 'overflow' ORDER BY path",
       [&](sqlite3_stmt* s) {
         const std::string p = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
         places.pagesOf[cells.at(p.substr(0, p.find('+')))].push_back(sqlite3_column_int64(s, 1));
       });
  rows("SELECT pageno FROM dbstat WHERE name = 'records' AND pagetype = 'internal'",
       [&](sqlite3_stmt* s) { places.interior.push_back(sqlite3_column_int64(s, 0)); });
  rows("SELECT pageno FROM dbstat WHERE name = 'meta' AND path = '/'",
       [&](sqlite3_stmt* s) { places.meta = sqlite3_column_int64(s, 0); });
  sqlite3_close(db);
  return places;
}

// Overwrites whole pages with zeros.
inline void zeroPages(const std::string& path, const std::vector<int64_t>& pages) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  const std::string zeros(4096, 0);
  for (int64_t page : pages) {
    file.seekp((page - 1) * 4096);
    file.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  }
}

// Overwrites whole pages with random bytes.
inline void scramblePages(const std::string& path, const std::vector<int64_t>& pages) {
  std::mt19937 random(2024);
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  for (int64_t page : pages) {
    std::string bytes(4096, 0);
    for (char& c : bytes) c = static_cast<char>(random());
    file.seekp((page - 1) * 4096);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

// Exchanges two pages: a scan of the table then meets rows out of their order, as after
// a journal of another copy of the file was played back into it.
inline void swapPages(const std::string& path, int64_t a, int64_t b) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  std::string pa(4096, 0), pb(4096, 0);
  file.seekg((a - 1) * 4096);
  file.read(pa.data(), 4096);
  file.seekg((b - 1) * 4096);
  file.read(pb.data(), 4096);
  file.seekp((a - 1) * 4096);
  file.write(pb.data(), 4096);
  file.seekp((b - 1) * 4096);
  file.write(pa.data(), 4096);
}

// Cuts the file to a whole number of pages near `share` of its length.
inline void cutTo(const std::string& path, double share) {
  const auto size = std::filesystem::file_size(path);
  std::filesystem::resize_file(path, static_cast<uintmax_t>(static_cast<double>(size / 4096) * share) * 4096);
}

// Damages three leaf pages in the middle of the table; the number of records on them.
inline int damageMiddle(const std::string& path) {
  const auto leaves = recordLeaves(path);
  EXPECT_GT(leaves.size(), 20u);
  int lost = 0;
  std::vector<int64_t> pages;
  for (size_t at : {leaves.size() * 2 / 5, leaves.size() / 2, leaves.size() * 3 / 5}) {
    pages.push_back(leaves[at].first);
    lost += leaves[at].second;
  }
  scramblePages(path, pages);
  return lost;
}

}  // namespace fixture
