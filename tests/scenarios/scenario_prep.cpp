// Prepares a data folder for a scenario, in the current directory:
//   scenario_prep plf NAME            a branding file holding one record named NAME
//   scenario_prep create FILE         an empty data file (by its label: MAIL, CONFIG, ...)
//   scenario_prep damage-keys FILE    marks the file's keys as needing a rebuild
//   scenario_prep records FILE CSV    adds one record per line of CSV, whose first line names
//                                     the fields and memos by label (MAI:FIRSTNAME, MAI:NOTES3);
//                                     values are UTF-8, quoted as spreadsheets do; a date field
//                                     takes a day number or YYYY-MM-DD
//   scenario_prep many FILE N         adds N records, the first text field of each "Record N"
//   scenario_prep hold FILE SECONDS READY
//                                     holds the file locked, as another station would,
//                                     creates READY once it holds it, lets go after SECONDS
//   scenario_prep has FILE LABEL=VALUE...
//   scenario_prep lacks FILE LABEL=VALUE...
//                                     checks afterwards that a record of FILE holds every
//                                     value given (as text, trailing blanks aside; a date
//                                     as YYYY-MM-DD), or that none does
//   scenario_prep check-records FILE CSV
//                                     the file holds the records of CSV (as `records` would
//                                     add them), in file order, every field and memo equal
//   scenario_prep utf8 FILE           the file is UTF-8 with the byte-order mark
//   scenario_prep fill KB             fills the data folder's file system, which must be a
//                                     small one of its own (small_disk.sh mounts it), with
//                                     the file "filler" until KB kilobytes are left free
//   scenario_prep window JSON EQUATE gone|KIND
//                                     the stored window definition JSON without the control
//                                     EQUATE (in every structure), or with it of another kind
#include <sqlite3.h>
#include <sys/statvfs.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/file/data_file.h"
#include "runtime/value/codepage.h"
#include "runtime/value/date.h"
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

// One line of comma-separated values: quoted values may hold commas, doubled quotes and
// line breaks (the caller joins lines until the quotes close).
std::vector<std::string> splitLine(const std::string& line) {
  std::vector<std::string> values(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') values.back() += '"', ++i;
    else if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) values.emplace_back();
    else if (c != '\r' || quoted) values.back() += c;
  }
  return values;
}

bool quotesOpen(const std::string& text) { return std::count(text.begin(), text.end(), '"') % 2 != 0; }

bool setValue(rt::Record& r, const std::string& label, const std::string& utf8) {
  const std::string text = rt::fromUtf8(utf8);
  for (const rt::Memo* m : r.layout().memos)
    if (m->label == label) return r.setMemo(*m, text), true;
  for (const rt::Field* f : r.layout().fields) {
    if (f->label != label) continue;
    int y = 0, mo = 0, d = 0;
    if (f->date && std::sscanf(utf8.c_str(), "%d-%d-%d", &y, &mo, &d) == 3) return r.setInt(*f, rt::makeDate(mo, d, y));
    return r.setText(*f, text);
  }
  return false;
}

// The records of the CSV, as `records` adds them; an empty text when all could be read,
// else what was wrong.
std::string readRecords(const rt::Layout& layout, const std::string& csv, std::vector<rt::Record>& out) {
  std::ifstream in(csv);
  if (!in) return "cannot read " + csv;
  std::vector<std::string> labels;
  std::string line, more;
  int lineNo = 0;
  rt::Record r(layout);
  while (std::getline(in, line)) {
    ++lineNo;
    while (quotesOpen(line) && std::getline(in, more)) line += "\n" + more, ++lineNo;
    if (line.empty() || line == "\r") continue;
    const std::vector<std::string> values = splitLine(line);
    if (labels.empty()) {
      labels = values;
      continue;
    }
    r.clear();
    for (size_t i = 0; i < values.size() && i < labels.size(); ++i)
      if (!setValue(r, labels[i], values[i]))
        return csv + " line " + std::to_string(lineNo) + ": " + labels[i] + " cannot take \"" + values[i] + "\"";
    out.push_back(r);
  }
  return "";
}

int records(const rt::Layout& layout, const std::string& csv) {
  std::vector<rt::Record> rows;
  if (const std::string why = readRecords(layout, csv, rows); !why.empty()) return fail(why);
  rt::DataFile f(layout);
  if (!f.create() || !f.open()) return fail("cannot open " + f.diskName());
  for (size_t i = 0; i < rows.size(); ++i) {
    f.rec = rows[i];
    if (!f.add()) return fail(csv + " record " + std::to_string(i + 1) + " was not added");
  }
  return 0;
}

int many(const rt::Layout& layout, int count) {
  rt::DataFile f(layout);
  if (!f.create() || !f.open() || !f.stream()) return fail("cannot open " + f.diskName());
  const auto text = std::find_if(layout.fields.begin(), layout.fields.end(),
                                 [](const rt::Field* x) { return x->type == rt::FieldType::String; });
  if (text == layout.fields.end()) return fail(f.diskName() + " has no text field");
  for (int i = 1; i <= count; ++i) {
    f.rec.clear();
    char name[32];
    std::snprintf(name, sizeof name, "Record %05d", i);
    f.rec.setString(**text, name);
    if (!f.add()) return fail("record " + std::to_string(i) + " was not added");
  }
  return f.flush() ? 0 : fail("cannot write " + f.diskName());
}

// Each field and memo of each record, as text, where the file and the CSV differ.
int checkRecords(const rt::Layout& layout, const std::string& csv) {
  std::vector<rt::Record> want, got;
  if (const std::string why = readRecords(layout, csv, want); !why.empty()) return fail(why);
  rt::DataFile f(layout);
  if (!f.open()) return fail("cannot open " + f.diskName());
  f.setFileOrder();
  while (f.next()) got.push_back(f.rec);
  int wrong = 0;
  if (got.size() != want.size())
    ++wrong, std::cerr << f.diskName() << " holds " << got.size() << " records, not " << want.size() << "\n";
  for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
    if (got[i].sameAs(want[i])) continue;
    ++wrong;
    for (const rt::Field* x : layout.fields)
      if (got[i].getText(*x) != want[i].getText(*x))
        std::cerr << "record " << i + 1 << " " << x->label << ": \"" << rt::toUtf8(got[i].getText(*x)) << "\", not \""
                  << rt::toUtf8(want[i].getText(*x)) << "\"\n";
    for (const rt::Memo* m : layout.memos)
      if (got[i].memo(*m) != want[i].memo(*m))
        std::cerr << "record " << i + 1 << " " << m->label << ": \"" << rt::toUtf8(got[i].memo(*m)) << "\", not \""
                  << rt::toUtf8(want[i].memo(*m)) << "\"\n";
  }
  return wrong == 0 ? 0 : fail(f.diskName() + " does not hold the records of " + csv);
}

int utf8(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  if (!bytes.starts_with("\xEF\xBB\xBF")) return fail(path + " does not start with the UTF-8 byte-order mark");
  return rt::isUtf8(bytes) ? 0 : fail(path + " is not UTF-8");
}

// 0 when some record of the file holds every "LABEL=VALUE" given (`wanted`), or, when not
// `wanted`, none does.
int holds(const rt::Layout& layout, bool wanted, char** values, int count) {
  std::vector<std::pair<const rt::Field*, std::string>> want;
  std::string shown;
  for (int i = 0; i < count; ++i) {
    const std::string pair = values[i];
    const size_t eq = pair.find('=');
    const rt::Field* f = eq == std::string::npos ? nullptr : rt::findField(layout, pair.substr(0, eq));
    if (!f) return fail("no field in " + pair);
    std::string value = rt::fromUtf8(pair.substr(eq + 1));
    int y = 0, mo = 0, d = 0;
    if (f->date && std::sscanf(value.c_str(), "%d-%d-%d", &y, &mo, &d) == 3) value = std::to_string(rt::makeDate(mo, d, y));
    want.emplace_back(f, value);
    shown += " " + pair;
  }
  rt::DataFile f(layout);
  bool found = false;
  if (f.open()) {
    f.setFileOrder();
    while (!found && f.next())
      found = std::all_of(want.begin(), want.end(), [&](const auto& w) { return f.rec.getText(*w.first) == w.second; });
  }
  if (found == wanted) return 0;
  std::cout << "FAIL " << layout.label << (wanted ? " holds no record with" : " holds a record with") << shown << '\n';
  return 1;
}

// The bytes the current folder's file system has free.
int64_t freeBytes() {
  struct statvfs fs {};
  if (statvfs(".", &fs) != 0) return -1;
  return static_cast<int64_t>(fs.f_bavail) * static_cast<int64_t>(fs.f_frsize);
}

int fill(int64_t leftKb) {
  const int64_t left = leftKb * 1024;
  struct statvfs fs {};
  if (statvfs(".", &fs) != 0) return fail("cannot see the file system");
  // Never a disk that others use: only a small file system is filled.
  if (static_cast<int64_t>(fs.f_blocks) * static_cast<int64_t>(fs.f_frsize) > (int64_t{256} << 20))
    return fail("the data folder is on a file system of more than 256 MB: not filled");
  // Whole pages only, so that each block written takes space of its own: at most a page
  // less than asked is left.
  std::ofstream out("filler", std::ios::binary | std::ios::trunc);
  const std::string block(4096, 'f');
  for (int64_t free = freeBytes(); free > left; free = freeBytes()) {
    const int64_t blocks = std::min<int64_t>((free - left + 4095) / 4096, 256);
    for (int64_t i = 0; i < blocks && out; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out.flush();
    if (!out) return fail("the filler could not be written");
  }
  return 0;
}

// A damaged copy of a window definition: the control left out, or of another kind.
int window(const std::string& path, const std::string& equate, const std::string& change) {
  using nlohmann::json;
  json doc;
  try {
    doc = json::parse(std::ifstream(path));
  } catch (const json::exception& e) {
    return fail(path + ": " + e.what());
  }
  int found = 0;
  std::function<void(json&)> walk = [&](json& controls) {
    for (auto it = controls.begin(); it != controls.end();) {
      if (it->value("equate", "") == equate) {
        ++found;
        if (change == "gone") {
          it = controls.erase(it);
          continue;
        }
        (*it)["kind"] = change;
      }
      if (it->contains("controls")) walk((*it)["controls"]);
      ++it;
    }
  };
  for (auto& [label, structure] : doc["structures"].items())
    if (structure.contains("controls")) walk(structure["controls"]);
  if (found == 0) return fail(path + " has no control " + equate);
  std::ofstream(path) << doc.dump(2);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3)
    return fail("usage: plf NAME | create FILE | records FILE CSV | many FILE N | damage-keys FILE | "
                "hold FILE SECONDS READY | has FILE LABEL=VALUE... | lacks FILE LABEL=VALUE... | "
                "check-records FILE CSV | utf8 FILE | fill KB | window JSON EQUATE gone|KIND");
  const std::string what = argv[1], arg = argv[2];
  if (what == "plf") return plf(arg);
  if (what == "window" && argc == 5) return window(arg, argv[3], argv[4]);
  if (what == "utf8") return utf8(arg);
  if (what == "fill") return fill(std::atoll(arg.c_str()));
  const rt::Layout* layout = layoutOf(arg);
  if (!layout) return fail("no data file " + arg);
  const std::string path = rt::DataFile(*layout).diskName();
  if (what == "create") return create(*layout);
  if (what == "records" && argc == 4) return records(*layout, argv[3]);
  if (what == "check-records" && argc == 4) return checkRecords(*layout, argv[3]);
  if (what == "many" && argc == 4) return many(*layout, std::atoi(argv[3]));
  if (what == "damage-keys") return sql(path, "UPDATE meta SET value = '0' WHERE name = 'keys'");
  if (what == "hold" && argc == 5) return sql(path, "BEGIN EXCLUSIVE", std::atoi(argv[3]), argv[4]);
  if (what == "has" || what == "lacks") return holds(*layout, what == "has", argv + 3, argc - 3);
  return fail("unknown command " + what);
}
