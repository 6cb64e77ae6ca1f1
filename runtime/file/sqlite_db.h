// A thin RAII layer over one SQLite connection and its prepared statements. Only the
// file layer includes this header; the program never sees SQLite.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/file/lock_turns.h"

namespace rt::sql {

// A prepared statement owned by its connection's cache; reset after every use so that
// no statement keeps a read lock on the file between operations.
class Stmt {
 public:
  Stmt() = default;
  explicit Stmt(sqlite3_stmt* s) : s_(s) {}
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  Stmt(Stmt&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
  Stmt& operator=(Stmt&& o) noexcept;
  ~Stmt();

  sqlite3_stmt* get() const { return s_; }
  explicit operator bool() const { return s_ != nullptr; }

  void bindInt(int i, int64_t v) { sqlite3_bind_int64(s_, i, v); }
  void bindNull(int i) { sqlite3_bind_null(s_, i); }
  // The bytes must stay alive until the statement is reset.
  void bindBlob(int i, std::string_view bytes);
  void bindText(int i, std::string_view text);

  int step() { return sqlite3_step(s_); }
  void reset() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }

  int64_t columnInt(int i) const { return sqlite3_column_int64(s_, i); }
  bool isNull(int i) const { return sqlite3_column_type(s_, i) == SQLITE_NULL; }
  bool columnIsNull(int i) const { return sqlite3_column_type(s_, i) == SQLITE_NULL; }
  std::string_view columnBlob(int i) const;

 private:
  sqlite3_stmt* s_ = nullptr;
};

// Resets a statement when the scope ends, whatever path leaves it.
class Use {
 public:
  explicit Use(Stmt& s) : s_(s) {}
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  ~Use() { s_.reset(); }

 private:
  Stmt& s_;
};

class Db {
 public:
  Db() = default;
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  ~Db() { close(); }

  // SQLite result code; the connection is usable only on SQLITE_OK.
  int open(const std::string& path, int flags);
  void close();
  bool isOpen() const { return db_ != nullptr; }
  sqlite3* handle() const { return db_; }

  // How long an operation waits for other stations' locks before it fails with BUSY. It
  // tries again every millisecond, so that it finds the short gap a station writing batch
  // after batch leaves between its commits, and it says that it waits (lock_turns.h).
  void setBusyTimeout(int ms);
  // After this connection committed a write: lets a waiting station take its turn.
  void giveWaitersATurn() { turns_.giveWaitersATurn(); }
  // Runs statements that return no rows; SQLite result code.
  int exec(const std::string& sql);
  // A cached prepared statement for this SQL text; empty on a prepare error.
  Stmt& cached(const std::string& sql);
  // A statement prepared for one use.
  Stmt prepare(const std::string& sql, int* rc = nullptr);
  // Drops every cached statement (before the schema changes or the connection closes).
  void clearCache() { cache_.clear(); }

  int64_t changes() const { return sqlite3_changes64(db_); }
  int64_t lastRowId() const { return sqlite3_last_insert_rowid(db_); }
  bool inTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }
  std::string message() const { return db_ ? sqlite3_errmsg(db_) : "not open"; }
  int extendedCode() const { return db_ ? sqlite3_extended_errcode(db_) : SQLITE_MISUSE; }
  int systemErrno() const { return db_ ? sqlite3_system_errno(db_) : 0; }

 private:
  static int onBusy(void* self, int tries);

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, Stmt> cache_;
  LockTurns turns_;
  int waitMs_ = 0;
  std::chrono::steady_clock::time_point waitStart_;
};

// Statements this process compiled, on every connection: what opening a file or a list
// costs beyond reading its rows.
int64_t statementsCompiled();

// The primary result code without its extended part.
inline int primary(int rc) { return rc & 0xff; }

// Quotes a text for use as an SQL string literal.
std::string quote(std::string_view text);

}  // namespace rt::sql
