#include "runtime/file/sqlite_db.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace rt::sql {

namespace {
std::atomic<int64_t> compiled{0};
}  // namespace

int64_t statementsCompiled() { return compiled.load(std::memory_order_relaxed); }

Stmt& Stmt::operator=(Stmt&& o) noexcept {
  if (this != &o) {
    if (s_) sqlite3_finalize(s_);
    s_ = o.s_;
    o.s_ = nullptr;
  }
  return *this;
}

Stmt::~Stmt() {
  if (s_) sqlite3_finalize(s_);
}

void Stmt::bindBlob(int i, std::string_view bytes) {
  // A zero-length blob must not bind as NULL: NULL means "not in this key".
  static const char empty = 0;
  sqlite3_bind_blob(s_, i, bytes.empty() ? &empty : bytes.data(), static_cast<int>(bytes.size()),
                    SQLITE_STATIC);
}

void Stmt::bindText(int i, std::string_view text) {
  sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string_view Stmt::columnBlob(int i) const {
  // The size first: an empty memo (most of them) then costs one call, not two. Values
  // are stored as blobs or UTF-8 text, which neither call converts.
  const int n = sqlite3_column_bytes(s_, i);
  if (n <= 0) return {};
  const void* p = sqlite3_column_blob(s_, i);
  if (!p) return {};
  return {static_cast<const char*>(p), static_cast<size_t>(n)};
}

int Db::open(const std::string& path, int flags) {
  close();
  int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // The handle carries the message until it is closed; keep it for the caller.
    return rc;
  }
  sqlite3_extended_result_codes(db_, 1);
  // What a delete frees is overwritten with zeros, so that a repair reading the file page
  // by page never takes a deleted record for a live one. It costs nothing on the page that
  // held the record, which is written anyway; only pages freed whole (the overflow pages
  // of a long note or a picture) are written once more.
  sqlite3_exec(db_, "PRAGMA secure_delete = ON", nullptr, nullptr, nullptr);
  turns_.setFile(path);
  return SQLITE_OK;
}

void Db::close() {
  cache_.clear();
  turns_.close();
  if (db_) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

void Db::setBusyTimeout(int ms) {
  waitMs_ = std::max(ms, 0);
  sqlite3_busy_handler(db_, &Db::onBusy, this);
}

int Db::onBusy(void* self, int tries) {
  Db& db = *static_cast<Db*>(self);
  using Clock = std::chrono::steady_clock;
  const auto now = Clock::now();
  if (tries == 0) db.waitStart_ = now;
  const Clock::duration left = db.waitStart_ + std::chrono::milliseconds(db.waitMs_) - now;
  if (left <= Clock::duration::zero()) return 0;
  // The mark is held only while this station sleeps: when it tries, it has let go, so a
  // station that just committed stops holding back and the try finds the file free.
  db.turns_.waiting();
  std::this_thread::sleep_for(std::min<Clock::duration>(left, std::chrono::milliseconds(1)));
  db.turns_.doneWaiting();
  return 1;
}

int Db::exec(const std::string& sql) {
  return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
}

Stmt& Db::cached(const std::string& sql) {
  auto it = cache_.find(sql);
  if (it != cache_.end()) return it->second;
  Stmt s = prepare(sql);
  if (!s) {
    static thread_local Stmt none;
    return none;
  }
  return cache_.emplace(sql, std::move(s)).first->second;
}

Stmt Db::prepare(const std::string& sql, int* rc) {
  compiled.fetch_add(1, std::memory_order_relaxed);
  sqlite3_stmt* s = nullptr;
  int r = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                             SQLITE_PREPARE_PERSISTENT, &s, nullptr);
  if (rc) *rc = r;
  return Stmt(r == SQLITE_OK ? s : nullptr);
}

std::string quote(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

}  // namespace rt::sql
