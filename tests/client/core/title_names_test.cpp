// Title ranks from counters and the texts shown for kinds and ranks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/core/title_names.h"

namespace {

using qm::client::get_mastery_rank_name;
using qm::client::get_monster_kill_title;
using qm::client::get_profession_title;
using qm::client::get_title_rank;

struct RankCase {
  int kind;
  std::int32_t counter;
  std::int32_t rank;
};

TEST(TitleNames, RankFollowsTheKindsRow) {
  // Most rows sit on a threshold or just below it, so a comparison off by one shows up. The same
  // counter means different ranks by kind: 5000 is rank 10 for kind 48 but rank 1 for kinds 41 and
  // 70. The profession row steps at 1, 2, 3, 5, 8 and 13, so a counter of 4 stays at rank 3 and 13
  // gives rank 6.
  const RankCase cases[] = {
      // An ordinary kill kind.
      {0, 0, 0},
      {0, 999, 0},
      {0, 1000, 1},
      {0, 9999, 1},
      {0, 10000, 2},
      {0, 499999, 9},
      {0, 500000, 10},
      {0, 2000000000, 10},
      {0, -5, 0},
      {23, 200, 0},
      {56, 1000, 1},
      // Boss kinds.
      {48, 5000, 10},
      {48, 4999, 9},
      {24, 199, 0},
      {24, 200, 1},
      {42, 350, 2},
      {61, 1200, 5},
      {68, 3500, 9},
      {69, 800, 4},
      {72, 1900, 7},
      {76, 2300, 8},
      {41, 5000, 1},
      {70, 5000, 1},
      // Professions climb the Fibonacci row.
      {50, 121393, 25},
      {50, 121392, 24},
      {51, 1, 1},
      {51, 2, 2},
      {52, 4, 3},
      {52, 13, 6},
      {50, 0, 0},
      // Event kinds.
      {53, 1, 1},
      {53, 24, 1},
      {53, 50000, 13},
      {54, 5000, 12},
      {54, 2499, 10},
      {55, 5000, 11},
      {55, 4999, 10},
      {62, 1000, 10},
      {62, 999, 9},
      {62, 0, 0},
      // Kinds past the named ones count as kills.
      {200, 1000, 1},
      {255, 999, 0},
  };
  for (const RankCase& c : cases) {
    EXPECT_EQ(get_title_rank(static_cast<std::uint8_t>(c.kind), c.counter), c.rank)
        << "kind " << c.kind << " counter " << c.counter;
  }
}

// The kind is a full 32-bit value here, since the name lookup is also tried with negative kinds
// and with 1000, which a byte could not hold.
struct KindNameCase {
  std::int32_t kind;
  const char* name;
};

TEST(TitleNames, KindNamesCoverZeroToSeventySix) {
  // Kind 76 is the last with a name and 77 the first without. The smallest 32-bit value is written
  // as a subtraction because 2147483648 does not fit an int before the minus sign is applied.
  const KindNameCase cases[] = {
      {0, "Slime Hunter"},          {1, "Skeleton Slayer"},      {24, "Wyvern Rider"},
      {47, "Eternal Dragon Master"}, {49, "Slime King Slayer"},  {50, "Miner"},
      {52, "Crafting"},             {55, "Gladiator"},           {62, "Survivor"},
      {63, "Naga Soldier Slayer"},  {76, "Frost King Vanquisher"},
      {77, ""},                     {-1, ""},                    {1000, ""},
      {-2147483647 - 1, ""},
  };
  for (const KindNameCase& c : cases) {
    EXPECT_EQ(get_monster_kill_title(c.kind), c.name) << "kind " << c.kind;
  }
}

struct RankNameCase {
  std::int32_t rank;
  const char* name;
};

TEST(TitleNames, MasteryRankNames) {
  // Several ranks share a name, so the rows give both ends of a band: 5 and 9, 10 and 14, 15 and
  // 19, 21 and 24. Rank 20 stands alone, and ranks outside 1 to 25 give an empty text.
  const RankNameCase cases[] = {
      {0, ""},          {1, "Trainee"},     {2, "Initiate"},  {3, "Beginner"},
      {4, "Apprentice"}, {5, "Novice"},     {9, "Novice"},    {10, "Experienced"},
      {14, "Experienced"}, {15, "Master"},  {19, "Master"},   {20, "Grandmaster"},
      {21, "Supreme"},  {24, "Supreme"},    {25, "Legendary"}, {26, ""},
      {-1, ""},
  };
  for (const RankNameCase& c : cases) {
    EXPECT_EQ(get_mastery_rank_name(c.rank), c.name) << "rank " << c.rank;
  }
}

struct TitleCase {
  int kind;
  std::int32_t rank;
  const char* title;
};

TEST(TitleNames, ProfessionAndEventTitles) {
  // Ranks above the top keep the top title, so rank 30 is still "Legendary Miner" although the
  // bare rank name is empty from 26 on. Event kinds use their own words: rank 1 is "Novice Hero"
  // for kind 53 but plain "Survivor" for kind 62. Kinds that are neither profession nor event give
  // an empty title.
  const TitleCase cases[] = {
      {50, 30, "Legendary Miner"},
      {50, 25, "Legendary Miner"},
      {50, 1, "Trainee Miner"},
      {50, 0, ""},
      {50, -3, ""},
      {51, 12, "Experienced Farmer"},
      {52, 20, "Grandmaster Crafter"},
      {53, 1, "Novice Hero"},
      {53, 13, "Legendary Hero"},
      {53, 20, "Legendary Hero"},
      {53, 0, ""},
      {54, 1, "Beginner Constructor"},
      {54, 11, "Legendary Constructor"},
      {54, 12, "Legendary Constructor"},
      {54, 99, "Legendary Constructor"},
      {55, 10, "Vanquishing Gladiator"},
      {55, 11, "Legendary Gladiator"},
      {55, 2147483647, "Legendary Gladiator"},
      {62, 1, "Survivor"},
      {62, 10, "Legendary Survivor"},
      {62, 11, "Legendary Survivor"},
      {0, 5, ""},
      {56, 5, ""},
      {255, 5, ""},
  };
  for (const TitleCase& c : cases) {
    EXPECT_EQ(get_profession_title(static_cast<std::uint8_t>(c.kind), c.rank), c.title)
        << "kind " << c.kind << " rank " << c.rank;
  }
}

// Each call owns its text: a later call never changes an earlier result.
TEST(TitleNames, ProfessionTitlesDoNotShareStorage) {
  // The two calls differ in both kind and rank, so the expected texts have no word in common.
  const std::string first = get_profession_title(50, 1);
  const std::string second = get_profession_title(51, 25);
  EXPECT_EQ(first, "Trainee Miner");
  EXPECT_EQ(second, "Legendary Farmer");
}

}  // namespace
