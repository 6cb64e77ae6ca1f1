// Records for tests to seed a data file with and to read back, fields and memos named by
// their labels, a date field's value as "YYYY-MM-DD" or a day number.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/file/data_file.h"
#include "runtime/value/date.h"

namespace testing_shell {

using Values = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// Adds a record to the data file (created when missing); its pointer, 0 when it failed.
inline int32_t addRecord(const rt::Layout& layout, Values values) {
  rt::DataFile f(layout);
  if (!f.create() || !f.open()) return 0;
  f.rec.clear();
  for (const auto& [name, value] : values) {
    int y = 0, m = 0, d = 0;
    const rt::Field* field = rt::findField(layout, name);
    if (field && field->date && value.size() == 10 &&
        std::sscanf(std::string(value).c_str(), "%4d-%2d-%2d", &y, &m, &d) == 3)
      f.rec.setInt(*field, rt::makeDate(m, d, y));
    else if (field) f.rec.setText(*field, value);
    else if (const rt::Memo* memo = rt::findMemo(layout, name)) f.rec.setMemo(*memo, value);
  }
  return f.add() ? f.pointer() : 0;
}

// The record as stored now, or nullptr when it is gone.
inline std::unique_ptr<rt::DataFile> storedRecord(const rt::Layout& layout, int32_t pointer) {
  auto f = std::make_unique<rt::DataFile>(layout);
  if (!f->open() || !f->getByPointer(pointer)) return nullptr;
  return f;
}

}  // namespace testing_shell
