// Prepares a data folder for a scenario, in the current directory:
//   scenario_prep plf NAME            a branding file holding one record named NAME
//   scenario_prep create FILE         an empty data file (by its label: MAIL, CONFIG, ...)
//   scenario_prep damage-keys FILE    marks the file's keys as needing a rebuild
//   scenario_prep hold FILE SECONDS READY
//                                     holds the file locked, as another station would,
//                                     creates READY once it holds it, lets go after SECONDS
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "runtime/file/data_file.h"
#include "shell/records/records.h"

namespace {

int fail(const std::string& what) {
  std::cerr << "scenario_prep: " << what << '\n';
  return 1;
}

const rt::Layout* layoutOf(const std::string& label) { return rec::findLayout(label); }

int plf(const std::string& name) {
  rt::DataFile f(rec::PLF);
  if (!f.create() || !f.open()) return fail("cannot create PLF.KVD");
  f.rec.clear();
  f.rec.setString(rec::PLF_PRODUCTNAME, name);
  if (!f.add()) return fail("cannot write PLF.KVD");
  return 0;
}

int create(const rt::Layout& layout) {
  rt::DataFile f(layout);
  return f.create() ? 0 : fail("cannot create " + f.diskName());
}

int sql(const std::string& path, const std::string& statement, int holdSeconds = 0, const std::string& ready = "") {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return fail("cannot open " + path);
  char* err = nullptr;
  if (sqlite3_exec(db, statement.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string what = err ? err : "?";
    sqlite3_free(err);
    sqlite3_close(db);
    return fail(path + ": " + what);
  }
  if (!ready.empty()) std::ofstream(ready) << "held\n";
  if (holdSeconds > 0) std::this_thread::sleep_for(std::chrono::seconds(holdSeconds));
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return fail("usage: plf NAME | create FILE | damage-keys FILE | hold FILE SECONDS READY");
  const std::string what = argv[1], arg = argv[2];
  if (what == "plf") return plf(arg);
  const rt::Layout* layout = layoutOf(arg);
  if (!layout) return fail("no data file " + arg);
  const std::string path = rt::DataFile(*layout).diskName();
  if (what == "create") return create(*layout);
  if (what == "damage-keys") return sql(path, "UPDATE meta SET value = '0' WHERE name = 'keys'");
  if (what == "hold" && argc == 5) return sql(path, "BEGIN EXCLUSIVE", std::atoi(argv[3]), argv[4]);
  return fail("unknown command " + what);
}
