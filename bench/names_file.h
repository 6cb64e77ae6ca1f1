// A names file of many people for the benchmarks: MAIL.KVD in the current folder, built
// through the file layer once and kept for later runs. Random first and last names, a
// company, an address, a city, a state, a zip and a note each.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "bench/program_bench.h"
#include "runtime/file/data_file.h"
#include "runtime/file/transaction.h"
#include "shell/records/mail.h"

namespace bench_names {

// Names of random letters, a capital first.
struct Names {
  std::mt19937_64 engine{7};
  std::string operator()(int shortest, int longest) {
    std::string n(std::uniform_int_distribution<int>(shortest, longest)(engine), 'a');
    for (char& c : n) c = static_cast<char>('a' + engine() % 26);
    n[0] = static_cast<char>(n[0] - 'a' + 'A');
    return n;
  }
};

inline void ensureNamesFile(int64_t count) {
  rt::DataFile f(rec::MAIL);
  if (f.open() && f.records() == count) return;
  f.close();
  const std::string kept = "MAIL-" + std::to_string(count) + ".KVD";
  if (program_bench::fromKept(kept, "MAIL.KVD") && f.open() && f.records() == count) return;
  f.close();
  std::filesystem::remove("MAIL.KVD");
  f.create();
  f.open();
  std::fprintf(stderr, "building %lld names in %s ...\n", static_cast<long long>(count),
               std::filesystem::current_path().c_str());
  Names name;
  for (int64_t i = 0; i < count; i += 50000) {
    rt::beginTransaction(f, 2);
    for (int64_t j = i; j < std::min(count, i + 50000); ++j) {
      rt::Record& r = f.rec;
      r.clear();
      r.setString(rec::MAI_FIRSTNAME, name(3, 10));
      r.setString(rec::MAI_LASTNAME, name(4, 11));
      r.setString(rec::MAI_COMPANYNAME, name(12, 12));
      r.setString(rec::MAI_ADDRESS, std::to_string(j % 9999) + " " + name(8, 8) + " St");
      r.setString(rec::MAI_CITY, name(7, 7));
      r.setString(rec::MAI_STATE, name(2, 2));
      r.setString(rec::MAI_ZIP, std::to_string(10000 + j % 89999));
      r.setMemo(rec::MAI_NOTES3, "Met at the fair; call back about the spring order.");
      f.add();
    }
    rt::commitTransaction();
  }
  f.close();
  program_bench::keep("MAIL.KVD", kept);
}

}  // namespace bench_names
