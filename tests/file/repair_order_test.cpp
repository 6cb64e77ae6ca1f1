// Repairs of files whose damage mixes everything a crash or a foreign journal leaves: rows
// that the table hands back out of their order, records deleted long before, pages of
// random bytes and a file cut short. Each repair must end, keep every record it can read
// once and whole, and count every record the file held as kept or as lost.
#include <algorithm>
#include <set>

#include "tests/file/damaged_file.h"

using namespace fixture;

namespace {

namespace fs = std::filesystem;

class RepairOrder : public InFolder {
 protected:
  // Deletes about one record in twelve; the pointers deleted.
  static std::set<int> deleteSome(int people, std::mt19937& random) {
    std::set<int> deleted;
    rt::DataFile f(PEOPLE);
    EXPECT_TRUE(f.open()) << why();
    EXPECT_TRUE(rt::beginTransaction(f, 2));
    for (int i = 1; i <= people; ++i)
      if (random() % 12 == 0 && f.getByPointer(i) && f.erase()) deleted.insert(i);
    EXPECT_TRUE(rt::commitTransaction());
    return deleted;
  }
};

TEST_F(RepairOrder, EndsAndKeepsEveryReadableRecordOnceWhateverTheDamage) {
  constexpr int kPeople = 3000;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const fs::path here = folder() / ("s" + std::to_string(seed));
    fs::create_directory(here);
    fs::current_path(here);
    std::mt19937 random(seed);
    makePeople(kPeople);
    const bool holes = seed % 2 == 0, cut = seed % 3 == 0;
    const std::set<int> deleted = holes ? deleteSome(kPeople, random) : std::set<int>{};

    // A leaf of low pointers put just before an overwritten one, where a scan that trusts
    // the order it is given goes back and meets the damage again; then more pairs of
    // leaves exchanged and a few overwritten. Each leaf is used once, so that the records
    // on the overwritten ones are the ones a repair cannot read; and none exchanged comes
    // right after an overwritten one, where nothing but the damaged page leads to it (the
    // repair reads every page, but a reader that follows the tree meets it last).
    const auto leaves = recordLeaves("PEOPLE.KVD");
    const size_t n = leaves.size();
    ASSERT_GT(n, 20u);
    std::vector<char> use(n, ' ');  // 's' exchanged, 'x' overwritten
    const auto pick = [&](char as) {
      for (;;) {
        const size_t i = 1 + random() % (n - 2);
        const bool fits = use[i] == ' ' && (as == 's' ? use[i - 1] != 'x' : use[i + 1] != 's');
        if (!fits) continue;
        use[i] = as;
        return i;
      }
    };
    const size_t damagedAt = n / 2 + random() % (n / 3), lowAt = 1 + random() % (n / 3);
    use[damagedAt] = 'x';
    use[damagedAt - 1] = use[lowAt] = 's';
    swapPages("PEOPLE.KVD", leaves[lowAt].first, leaves[damagedAt - 1].first);
    for (size_t swaps = random() % 4; swaps > 0; --swaps) {
      const size_t a = pick('s'), b = pick('s');
      swapPages("PEOPLE.KVD", leaves[a].first, leaves[b].first);
    }
    for (size_t scrambles = random() % 3; scrambles > 0; --scrambles) pick('x');
    std::vector<int64_t> scrambled;
    int onScrambled = 0;
    for (size_t i = 0; i < n; ++i) {
      if (use[i] == 'x') {
        scrambled.push_back(leaves[i].first);
        onScrambled += leaves[i].second;
      }
    }
    scramblePages("PEOPLE.KVD", scrambled);
    if (cut) cutTo("PEOPLE.KVD", 0.6 + static_cast<double>(random() % 30) / 100);

    rt::DataFile f(PEOPLE);
    ASSERT_TRUE(f.build()) << why();
    const rt::RepairReport r = f.lastRepair();
    EXPECT_TRUE(r.salvaged);

    ASSERT_TRUE(f.open()) << why();
    int64_t found = 0;
    for (int i = 1; i <= kPeople; ++i) {
      if (!f.getByPointer(i)) continue;
      ++found;
      EXPECT_EQ(deleted.count(i), 0u) << i;
      ASSERT_EQ(nameOf(f.rec), personName(i));
      ASSERT_EQ(f.rec.memo(PEO_NOTES), personNote(i));
    }
    EXPECT_EQ(found, r.kept);
    EXPECT_EQ(f.records(), r.kept);
    const int64_t held = kPeople - static_cast<int64_t>(deleted.size());
    // Every record on a whole page is kept, exchanged or not, and a deleted one never
    // counts as lost: the file's own count says how many it held.
    if (!cut) {
      EXPECT_EQ(r.kept, held - onScrambled);
    }
    EXPECT_FALSE(r.countLost);
    EXPECT_EQ(r.kept + r.unreadable, held);
    f.close();
    fs::current_path(folder());
  }
}

}  // namespace
