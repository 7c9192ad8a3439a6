// The built-in gem table: which ids are gems, their highest level and the
// stat each one names.
#include <gtest/gtest.h>

#include <string>

#include "client/windows/items/gem_table.h"

namespace {

// The highest level follows the bonus per level: 3 gives 5, 7 gives 7 and
// 1 gives 10; an id that is not a gem has none.
TEST(GemTable, LookupsAndHighestLevels) {
  for (const int id : {2011, 0, -1, 1999, 2016, 2199, 2203, 9999}) {
    EXPECT_EQ(find_gem_info(id), nullptr) << id;
  }
  struct Case {
    int id;
    int max_level;
  };
  for (const Case c : {Case{2014, 10}, Case{2015, 10}, Case{2008, 7}, Case{2202, 7}, Case{2000, 5},
                       Case{2007, 5}, Case{9999, 0}, Case{2011, 0}}) {
    EXPECT_EQ(gem_max_level(c.id), c.max_level) << c.id;
    EXPECT_EQ(gem_level_factor(c.id), c.max_level) << c.id;
  }
}

TEST(GemTable, RowsNameTheirStat) {
  const GemInfo* defence = find_gem_info(2008);
  ASSERT_NE(defence, nullptr);
  EXPECT_STREQ(defence->short_name, "Gem Of Defence R.");
  EXPECT_STREQ(defence->stat_name, "Defence Ratio");
  EXPECT_EQ(defence->per_level, 7);
  EXPECT_TRUE(defence->percent);
  const GemInfo* hitting = find_gem_info(2202);
  ASSERT_NE(hitting, nullptr);
  EXPECT_FALSE(hitting->percent);
  EXPECT_EQ(hitting->colour.r, 240);
  EXPECT_EQ(hitting->colour.g, 160);
  EXPECT_EQ(hitting->colour.b, 60);
  EXPECT_EQ(hitting->colour.a, 255);
}

}  // namespace
