// A page of a list must cost the same over ten records and over a million: every ordered
// read seeks through its key's index and never scans or sorts the table.
#include <sqlite3.h>

#include "runtime/file/data_file_impl.h"
#include "tests/file/file_fixture.h"

using namespace fixture;

namespace {

class QueryPlan : public InFolder {};

std::string planOf(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  std::string plan;
  if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &s, nullptr) != SQLITE_OK)
    return "does not prepare: " + std::string(sqlite3_errmsg(db));
  while (sqlite3_step(s) == SQLITE_ROW)
    plan += reinterpret_cast<const char*>(sqlite3_column_text(s, 3)) + std::string("; ");
  sqlite3_finalize(s);
  return plan;
}

TEST_F(QueryPlan, EveryOrderedReadSeeksThroughAnIndex) {
  rt::DataFile f(PEOPLE);
  ASSERT_TRUE(f.create());
  ASSERT_TRUE(f.open());
  sqlite3* db = f.impl().db.handle();
  const auto& orders = f.impl().orders;
  ASSERT_EQ(orders.size(), PEOPLE.keys.size() + 1);
  for (size_t o = 0; o < orders.size(); ++o) {
    const rt::OrderSql& q = orders[o];
    std::vector<std::string> reads;
    for (int w = 0; w < 2; ++w) {
      for (const auto* set : {&q.first, &q.eqAfter, &q.eqFrom, &q.beyond, &q.from})
        if (!(*set)[static_cast<size_t>(w)].empty()) reads.push_back((*set)[static_cast<size_t>(w)]);
    }
    if (!q.exact.empty()) reads.push_back(q.exact);
    for (const std::string& sql : reads) {
      std::string plan = planOf(db, sql);
      SCOPED_TRACE(sql + "\n  " + plan);
      EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos);
      if (o == 0) {
        EXPECT_NE(plan.find("records"), std::string::npos);
        // File order walks the table itself, by pointer.
        if (sql.find("WHERE") != std::string::npos) {
          EXPECT_NE(plan.find("SEARCH records USING INTEGER PRIMARY KEY"), std::string::npos);
        }
      } else {
        EXPECT_NE(plan.find("USING INDEX key" + std::to_string(o - 1)), std::string::npos);
        // The first read of an order starts at one end; every other one seeks.
        const bool fromAnEnd = sql.find("WHERE") == std::string::npos ||
                               sql.find("IS NOT NULL ORDER") != std::string::npos;
        if (!fromAnEnd) {
          EXPECT_EQ(plan.find("SCAN"), std::string::npos);
        }
      }
    }
  }
}

}  // namespace
