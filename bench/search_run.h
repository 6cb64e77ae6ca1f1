// A search form run as the user runs it, on the real clock: its batches run back to back
// and their tag writes share a transaction, as they do on the desktop. Beside it the bare
// counterpart's tags, written straight into the tag file in one transaction.
//
//   program_bench::SearchRun run(procedure, {{"?CompanyId", "zeta"}});  // typed, then "Begin Search"
//   run.select();                                                        // "Select", to the end
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/file/data_file.h"
#include "runtime/file/key_codec.h"
#include "runtime/headless/headless_presenter.h"
#include "runtime/window/program.h"
#include "shell/records/tagfile.h"

namespace program_bench {

class SearchRun {
 public:
  // `procedure` opens the search form; each (equate, value) is typed into the form before
  // "Begin Search" is pressed.
  SearchRun(std::function<void()> procedure, const std::vector<std::pair<std::string, std::string>>& criteria)
      : null_(nullptr), presenter_(null_), program_(presenter_) {
    program_.start(std::move(procedure));
    rest();
    for (const auto& [equate, value] : criteria) {
      rt::Event e{rt::EventKind::Edit, control(equate)};
      e.text = value;
      e.seq = presenter_.windows().back().controls.at(e.control).seq;
      send(e);
    }
    press("?BeginSearch");
  }
  ~SearchRun() {
    program_.stop();
    program_.wait();
  }
  SearchRun(const SearchRun&) = delete;
  SearchRun& operator=(const SearchRun&) = delete;
  // The search ends the program when its window closes; meanwhile the program may rest
  // for a moment (the last percentage stays a hundredth of a second).
  bool select() {
    press("?SelectButton");
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!program_.ended() && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    return program_.ended() && program_.failure().empty();
  }

 private:
  int control(const std::string& equate) { return presenter_.windows().back().def->byEquate(equate); }
  void send(rt::Event e) {
    program_.deliver(presenter_.windows().back().id, std::move(e));
    rest();
  }
  void press(const std::string& equate) { send(rt::Event{rt::EventKind::Accepted, control(equate)}); }
  void rest() { program_.waitIdle(std::chrono::seconds(120)); }

  std::ostream null_;
  rt::HeadlessPresenter presenter_;
  rt::Program program_;
};

// The matches tagged as a search tags them, straight in SQLite: a row of the tag file in
// the folder for each, in `table` with the value given, all in one transaction; taken away
// again by untag() (with the clock stopped), so that every run tags afresh.
class BareTags {
 public:
  BareTags(const std::string& folder, int16_t table) : table_(table) {
    rt::DataFile(rec::TagFile_).create();
    sqlite3_open_v2((folder + "/TagFile_.KVD").c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_prepare_v2(db_, "INSERT INTO records(ver, rec, k0, k1) VALUES(1, ?1, ?2, ?3)", -1, &insert_, nullptr);
    sqlite3_prepare_v2(db_, "DELETE FROM records WHERE id >= ?1", -1, &remove_, nullptr);
  }
  ~BareTags() {
    sqlite3_finalize(insert_);
    sqlite3_finalize(remove_);
    sqlite3_close(db_);
  }
  BareTags(const BareTags&) = delete;
  BareTags& operator=(const BareTags&) = delete;

  // A match: the record of pointer `id`, its tag carrying `value`.
  void found(int64_t id, std::string value) { matches_.emplace_back(id, std::move(value)); }
  void tag() {
    sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const auto& [id, value] : matches_) {
      tag_.clear();
      tag_.setInt(rec::TF__TBL, table_);
      tag_.setInt(rec::TF__PTR, id);
      tag_.setString(rec::TF__VAL, value);
      const std::string byPointer = *rt::keys::stored(rec::TF__PTRKEY, tag_.bytes());
      const std::string byValue = *rt::keys::stored(rec::TF__VALKEY, tag_.bytes());
      sqlite3_bind_blob(insert_, 1, tag_.bytes(), static_cast<int>(tag_.size()), SQLITE_STATIC);
      sqlite3_bind_blob(insert_, 2, byPointer.data(), static_cast<int>(byPointer.size()), SQLITE_STATIC);
      sqlite3_bind_blob(insert_, 3, byValue.data(), static_cast<int>(byValue.size()), SQLITE_STATIC);
      sqlite3_step(insert_);
      sqlite3_reset(insert_);
      if (first_ == 0) first_ = sqlite3_last_insert_rowid(db_);
    }
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    tagged_ += static_cast<int64_t>(matches_.size());
    matches_.clear();
  }
  void untag() {
    sqlite3_bind_int64(remove_, 1, first_);
    sqlite3_step(remove_);
    sqlite3_reset(remove_);
    first_ = 0;
  }
  int64_t tagged() const { return tagged_; }

 private:
  int16_t table_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt *insert_ = nullptr, *remove_ = nullptr;
  rt::Record tag_{rec::TagFile_};
  std::vector<std::pair<int64_t, std::string>> matches_;
  int64_t first_ = 0, tagged_ = 0;
};

}  // namespace program_bench
