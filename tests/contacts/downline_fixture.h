// The downline's procedures on a small names file with a downline: a top sponsor with
// four generations below him, a second branch, two members whose sponsor ids name each
// other, one whose sponsor id names nobody, and a client outside the downline.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/value/text.h"
#include "shell/records/mail.h"
#include "tests/contacts/contacts_fixture.h"

namespace testing_contacts {

class DownlineTest : public ContactsTest {
 protected:
  // A member by first name: last name, id, sponsor id, level, sponsor name, entry date.
  int32_t member(const std::string& first, const std::string& last, const std::string& id,
                 const std::string& sponsorId, int level, const std::string& sponsor = "",
                 const std::string& date = "2024-01-02", const std::string& company = "") {
    const std::string lvl = std::to_string(level);
    const int32_t p = addContact({{"MAI:FIRSTNAME", first}, {"MAI:LASTNAME", last}, {"MAI:IDNUMBER", id},
                                  {"MAI:SPONSORID", sponsorId}, {"MAI:LEVEL", lvl}, {"MAI:SPONSOR", sponsor},
                                  {"MAI:DATE", date}, {"MAI:TAB4", company}});
    people[first] = p;
    return p;
  }
  // `count` members at once (in one transaction), the k-th made by `fill` from a cleared
  // record; their pointers.
  static std::vector<int32_t> many(int count, const std::function<void(int, rt::Record&)>& fill) {
    std::vector<int32_t> pointers;
    rt::DataFile f(rec::MAIL);
    EXPECT_TRUE(f.create() && f.open() && f.stream());
    for (int k = 0; k < count; ++k) {
      f.rec.clear();
      fill(k, f.rec);
      EXPECT_TRUE(f.add());
      pointers.push_back(f.pointer());
    }
    EXPECT_TRUE(f.flush());
    return pointers;
  }
  // Tom (level 1) sponsors Ann, Ann sponsors Bob and Eve, Bob sponsors Cy, Cy sponsors
  // Dee; Lou and May name each other as sponsor; Uma's sponsor id names nobody; Kim is a
  // client. Ann's sponsor id is in small letters: ids are matched ignoring case.
  void seedDownline() {
    member("Tom", "Top", "T1", "", 1);
    member("Ann", "Able", "A1", "t1", 2, "Tom Top");
    member("Bob", "Baker", "B1", "A1", 3, "Ann Able");
    member("Cy", "Cole", "C1", "B1", 4, "Bob Baker");
    member("Dee", "Dunn", "D1", "C1", 5, "Cy Cole");
    member("Eve", "Egan", "E1", "A1", 3, "Ann Able", "2024-02-03");
    member("Lou", "Loop", "L1", "L2", 2, "May Loop");
    member("May", "Loop", "L2", "L1", 2, "Lou Loop");
    member("Uma", "Upton", "U1", "ZZ9", 2, "Nobody");
    member("Kim", "Client", "", "", 0);
  }

  // The first names of the records whose up-line mark is set, in alphabetical order.
  static std::vector<std::string> marked() {
    std::vector<std::string> names;
    rt::DataFile f(rec::MAIL);
    if (!f.open()) return names;
    f.setFileOrder();
    while (f.next())
      if (std::string(rt::clip(f.rec.getString(rec::MAI_FROMWHAT))) == "X")
        names.emplace_back(rt::clip(f.rec.getString(rec::MAI_FIRSTNAME)));
    std::sort(names.begin(), names.end());
    return names;
  }
  static void clearMarks() {
    rt::DataFile f(rec::MAIL);
    ASSERT_TRUE(f.open());
    f.setFileOrder();
    while (f.next()) {
      f.rec.setString(rec::MAI_FROMWHAT, "");
      ASSERT_TRUE(f.put());
    }
  }
  // Marks the members with "X", as earlier searches would have.
  static void mark(std::initializer_list<int32_t> pointers) {
    rt::DataFile f(rec::MAIL);
    ASSERT_TRUE(f.open());
    for (int32_t p : pointers) {
      ASSERT_TRUE(f.getByPointer(p));
      f.rec.setString(rec::MAI_FROMWHAT, "X");
      ASSERT_TRUE(f.put());
    }
  }

  std::map<std::string, int32_t> people;
};

}  // namespace testing_contacts
