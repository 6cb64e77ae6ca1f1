// A search form run as the user runs it, on the real clock: its batches run back to back
// and their tag writes share a transaction, as they do on the desktop. The form is called
// again and again by one program thread, as a list's thread calls it from its "Search"
// button: the thread's files stay connected between the searches (their statements
// compiled, their caches warm), as the bare counterpart's connection stays open between
// its runs. Beside it the bare counterpart's tags, written straight into the tag file in
// one transaction.
//
//   program_bench::SearchRun run(procedure);  // the program, its thread waiting to call it
//   run.open({{"?CompanyId", "zeta"}});         // the form called, typed, then "Begin Search"
//   run.select();                               // "Select", to the end of the form
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/file/data_file.h"
#include "runtime/file/key_codec.h"
#include "runtime/headless/headless_presenter.h"
#include "runtime/window/program.h"
#include "runtime/window/window.h"
#include "shell/records/tagfile.h"

namespace program_bench {

class SearchRun {
 public:
  // `procedure` opens the search form; the program's thread calls it at each open().
  explicit SearchRun(std::function<void()> procedure) : null_(nullptr), presenter_(null_), program_(presenter_) {
    program_.start([this, procedure = std::move(procedure)] { caller(procedure); });
    rest();
    caller_ = presenter_.latest();
  }
  ~SearchRun() {
    program_.stop();
    program_.wait();
  }
  SearchRun(const SearchRun&) = delete;
  SearchRun& operator=(const SearchRun&) = delete;

  // Calls the form; each (equate, value) is typed into it before "Begin Search" is pressed.
  void open(const std::vector<std::pair<std::string, std::string>>& criteria) {
    send(caller_, rt::Event{rt::EventKind::Accepted, callButton_});
    for (const auto& [equate, value] : criteria) {
      const rt::WindowId form = presenter_.latest();
      rt::Event e{rt::EventKind::Edit, control(form, equate)};
      e.text = value;
      e.seq = presenter_.controlSeq(form, e.control);
      send(form, e);
    }
    press("?BeginSearch");
    rest();
  }
  // "Select", answered in the question what to do with the matches; true once the form
  // has returned to its caller without a failure.
  bool select() {
    const int64_t before = returned();
    press("?SelectButton");
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, std::chrono::seconds(120), [&] { return returns_ != before; }) && program_.failure().empty();
  }

 private:
  // The caller's window waits for "Call" and calls the form, as a list's button does.
  void caller(const std::function<void()>& procedure) {
    rt::Window w("PROGRESS", "P1$PROGRESSWINDOW");
    callButton_ = w.byEquate("?ProgressCancel");
    w.open();
    w.setTimer(0);  // a window that only calls: no ticks beside the search
    while (w.accept()) {
      if (w.kind() != rt::EventKind::Accepted) continue;
      procedure();
      {
        std::lock_guard lock(m_);
        ++returns_;
      }
      cv_.notify_all();
    }
  }
  int64_t returned() {
    std::lock_guard lock(m_);
    return returns_;
  }
  int control(rt::WindowId window, const std::string& equate) { return presenter_.definition(window)->byEquate(equate); }
  void send(rt::WindowId window, rt::Event e) {
    program_.deliver(window, std::move(e));
    rest();
  }
  void press(const std::string& equate) {
    const rt::WindowId form = presenter_.latest();
    program_.deliver(form, rt::Event{rt::EventKind::Accepted, control(form, equate)});
  }
  void rest() { program_.waitIdle(std::chrono::seconds(120)); }

  std::ostream null_;
  rt::HeadlessPresenter presenter_;
  rt::Program program_;
  rt::WindowId caller_ = 0;
  int callButton_ = 0;
  std::mutex m_;
  std::condition_variable cv_;
  int64_t returns_ = 0;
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
