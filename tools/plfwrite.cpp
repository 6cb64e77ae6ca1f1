// plfwrite: creates the branding file PLF.KVD, which the program only reads, and writes
// its one record: the product name and the "need" memo.
//
//   plfwrite --name "Product Name" [--need-file F] [path/]PLF.KVD
//
// Texts are given in UTF-8 and stored in the data files' code page. A text that does not
// fit its field is refused, not cut. Run again, it replaces the record.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "runtime/file/data_file.h"
#include "runtime/file/file_error.h"
#include "runtime/file/transaction.h"
#include "runtime/value/codepage.h"
#include "shell/records/plf.h"

namespace {

namespace fs = std::filesystem;

struct Options {
  std::string name;
  std::string needFile;
  std::string target;
};

int usage(const char* why) {
  std::fprintf(stderr,
               "plfwrite: %s\nusage: plfwrite --name \"Product Name\" [--need-file F] PLF.KVD\n",
               why);
  return 2;
}

// Parses the command line; an empty message means success.
std::string parse(int argc, char** argv, Options& o) {
  bool named = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if ((a == "--name" || a == "--need-file") && i + 1 < argc) {
      (a == "--name" ? o.name : o.needFile) = argv[++i];
      named = named || a == "--name";
    } else if (!a.empty() && a[0] != '-' && o.target.empty()) {
      o.target = std::string(a);
    } else {
      return "unexpected argument \"" + std::string(a) + "\"";
    }
  }
  if (!named) return "--name is required";
  if (o.target.empty()) return "the file to write is required";
  return {};
}

std::string fileError(const rt::DataFile& f, const char* doing) {
  std::string text = std::string(doing) + " " + f.diskName() + ": error " +
                     std::to_string(rt::errorCode()) + " " + rt::errorText();
  if (!rt::fileErrorText().empty()) text += " (" + rt::fileErrorText() + ")";
  return text;
}

// Writes the one record: the first in file order is rewritten, any others removed.
std::string writeRecord(const std::string& name, const std::string& need) {
  rt::DataFile f(rec::PLF);
  if (!fs::exists(f.diskName()) && !f.create()) return fileError(f, "cannot create");
  if (!f.open()) return fileError(f, "cannot open");
  if (!rt::beginTransaction(f, 2)) return fileError(f, "cannot write");
  f.setFileOrder();
  bool found = f.next();
  while (found && f.next()) {
    if (!f.erase()) {
      rt::rollbackTransaction();
      return fileError(f, "cannot write");
    }
  }
  if (found) {
    f.setFileOrder();
    found = f.next();
  }
  f.rec.clear();
  f.rec.setString(rec::PLF_PRODUCTNAME, name);
  f.rec.setMemo(rec::PLF_NEED, need);
  if (!(found ? f.put() : f.add())) {
    rt::rollbackTransaction();
    return fileError(f, "cannot write");
  }
  if (!rt::commitTransaction()) return fileError(f, "cannot write");
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (std::string why = parse(argc, argv, o); !why.empty()) return usage(why.c_str());

  const fs::path target(o.target);
  rt::DataFile probe(rec::PLF);
  if (target.filename() != probe.diskName())
    return usage(("the branding file is named " + probe.diskName()).c_str());

  const std::string name = rt::fromUtf8(o.name);
  if (name.size() > rec::PLF_PRODUCTNAME.size) {
    std::fprintf(stderr, "plfwrite: the product name is longer than %d characters\n",
                 rec::PLF_PRODUCTNAME.size);
    return 1;
  }
  std::string need;
  if (!o.needFile.empty()) {
    std::ifstream in(o.needFile, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "plfwrite: cannot read %s\n", o.needFile.c_str());
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    need = rt::fromUtf8(text.str());
    if (need.size() > rec::PLF_NEED.maxLength) {
      std::fprintf(stderr, "plfwrite: the need text is longer than %d characters\n",
                   rec::PLF_NEED.maxLength);
      return 1;
    }
  }

  // Data files live in the current folder; work in the target's folder.
  std::error_code ec;
  if (target.has_parent_path()) fs::current_path(target.parent_path(), ec);
  if (ec) {
    std::fprintf(stderr, "plfwrite: cannot enter %s: %s\n", target.parent_path().c_str(),
                 ec.message().c_str());
    return 1;
  }
  if (std::string why = writeRecord(name, need); !why.empty()) {
    std::fprintf(stderr, "plfwrite: %s\n", why.c_str());
    return 1;
  }
  return 0;
}
