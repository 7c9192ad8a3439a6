// The fixed tables behind title ranks and names.
#include "client/core/title_names.h"

#include <array>
#include <cstddef>
#include <span>

namespace qm::client {

namespace {

// Turns a title kind and a counter into a rank, and a kind and a rank into a text, using constant
// tables only. The kind number ties the tables together: it is the index into the names here,
// picks the threshold row in row_of and picks the title list in get_profession_title. A caller
// normally gets the rank from get_title_rank first and then asks for the text. Inserting a name in
// the middle would shift the later kinds away from the numbers used in those switches.
constexpr std::array<const char*, 77> kKindNames = {
    "Slime Hunter",         "Skeleton Slayer",        "Golem Breaker",
    "Cyclops Crusher",      "Orc Mage Bane",          "Hellhound Tamer",
    "Troll Basher",         "Scorpion Stinger",       "Zombie Purger",
    "Amphis Hunter",        "Clay Smasher",           "Ant Exterminator",
    "Frog Catcher",         "Beholder Slayer",        "Boar Tracker",
    "Crayfish Hunter",      "Ogre Crusher",           "Giant Feller",
    "Liche Banisher",       "Stalker Tracker",        "Werewolf Hunter",
    "Dark Elf Slayer",      "Unicorn Tamer",          "Ice Breaker",
    "Wyvern Rider",         "Ettin Slayer",           "Demon Vanquisher",
    "Dragon Master",        "Centaur Hunter",         "Frost Slayer",
    "Gargoyle Slayer",      "Plant Reaper",           "Rudolph Hunter",
    "Turtle Cracker",       "Lizard Hunter",          "Tree Feller",
    "Mage Orc Bane",        "Minotaur Slayer",        "Nizie Hunter",
    "Tentacle Slayer",      "Evil Unicorn Slayer",    "Spider Exterminator",
    "Helclaw Slayer",       "Tiger Worm Slayer",      "Fire Wyvern Rider",
    "Mystic Wyvern Rider",  "Viderid Vanquisher",     "Eternal Dragon Master",
    "Black Demon Vanquisher", "Slime King Slayer",    "Miner",
    "Farmer",               "Crafting",               "Hero",
    "Constructor",          "Gladiator",              "Yeti Hunter",
    "Ice Worm Slayer",      "Snowly Hunter",          "Grom Crusher",
    "Butcher Slayer",       "Malakor Vanquisher",     "Survivor",
    "Naga Soldier Slayer",  "Naga Warrior Slayer",    "Naga Knight Slayer",
    "Naga Guardian Breaker", "Naga Defender Breaker", "Medusa Slayer",
    "Serpent Queen Vanquisher", "Frost Warrior Slayer", "Frost Knight Slayer",
    "Frost Guardian Breaker", "Frost Lancer Slayer",  "Frost Sorcerer Bane",
    "Ice Dragon Master",    "Frost King Vanquisher"};

// Thresholds of ranks 1 upwards; rank 0 needs nothing.
constexpr std::array<std::int32_t, 10> kBossRow = {200,  350,  500,  800,  1200,
                                                   1600, 1900, 2300, 3500, 5000};
// The row for kinds without one of their own, including numbers past the last name. A counter of
// 24999 is still rank 2; 25000 makes rank 3.
constexpr std::array<std::int32_t, 10> kKillRow = {1000,   10000,  25000,  50000,  80000,
                                                   120000, 160000, 240000, 300000, 500000};
// From the third value on, each is the sum of the two before it. The length must agree with
// kMaxProfessionRank and with the ranks get_mastery_rank_name knows.
constexpr std::array<std::int32_t, 25> kProfessionRow = {
    1,    2,    3,    5,    8,     13,    21,    34,    55,    89,    144,   233,  377,
    610,  987,  1597, 2584, 4181,  6765,  10946, 17711, 28657, 46368, 75025, 121393};
// Rows must stay in ascending order for get_title_rank. This one has 13 steps, one for each entry
// of kHeroTitles.
constexpr std::array<std::int32_t, 13> kHeroRow = {1,    25,   50,    150,   300,   500,  1500,
                                                   3000, 5000, 7500, 10000, 20000, 50000};
constexpr std::array<std::int32_t, 12> kConstructorRow = {1,  3,   5,   10,  25,   50,
                                                          100, 250, 500, 1000, 2500, 5000};
constexpr std::array<std::int32_t, 11> kGladiatorRow = {1,   3,   5,   10,   25,  50,
                                                        100, 250, 500, 1000, 5000};
constexpr std::array<std::int32_t, 10> kSurvivorRow = {1, 3, 5, 10, 25, 50, 100, 250, 500, 1000};

constexpr std::array<const char*, 13> kHeroTitles = {
    "Novice Hero",     "Fierce Hero",      "Mighty Hero",     "Deadly Hero",
    "Terrifying Hero", "Conquering Hero",  "King's Hero",     "Emperor's Hero",
    "Adept Hero",      "Vanquishing Hero", "Divine Hero",     "Godly Hero",
    "Legendary Hero"};
// Runs parallel to kConstructorRow. The last two entries are equal, so ranks 11 and 12, reached at
// 2500 and 5000, show the same text.
constexpr std::array<const char*, 12> kConstructorTitles = {
    "Beginner Constructor",    "Novice Constructor",      "Expert Constructor",
    "Adept Constructor",       "Master Constructor",      "Elite Constructor",
    "Grandmaster Constructor", "Supreme Constructor",     "Divine Constructor",
    "Godly Constructor",       "Legendary Constructor",   "Legendary Constructor"};
// One title for each of the 11 steps of kGladiatorRow; a step added there alone would show the
// last title twice.
constexpr std::array<const char*, 11> kGladiatorTitles = {
    "Novice Gladiator",     "Fierce Gladiator",      "Mighty Gladiator",
    "Deadly Gladiator",     "Terrifying Gladiator",  "Conquering Gladiator",
    "King's Gladiator",     "Emperor's Gladiator",   "Adept Gladiator",
    "Vanquishing Gladiator", "Legendary Gladiator"};
constexpr std::array<const char*, 10> kSurvivorTitles = {
    "Survivor",          "Hardened Survivor",    "Seasoned Survivor", "Relentless Survivor",
    "Unbreakable Survivor", "Fearless Survivor", "Undying Survivor",  "Immortal Survivor",
    "Eternal Survivor",  "Legendary Survivor"};

// Ranks above this are lowered to it before the name lookup, which would otherwise return an empty
// name.
constexpr int kMaxProfessionRank = 25;

// Decides between the two monster rows: these kinds reach rank 1 at 200, the other monsters at
// 1000. Kinds 50 to 55 and 62 are handled in row_of before this is asked.
bool is_boss_kind(std::uint8_t kind) {
  return kind == 24 || (kind >= 42 && kind <= 49) || kind == 61 || kind == 68 || kind == 69 ||
         (kind >= 72 && kind <= 76);
}

// The spans refer to constants of static lifetime, so callers may keep them. There is no failing
// case: an unknown kind gets the kill row.
std::span<const std::int32_t> row_of(std::uint8_t kind) {
  switch (kind) {
    case 50:
    case 51:
    case 52: return kProfessionRow;
    case 53: return kHeroRow;
    case 54: return kConstructorRow;
    case 55: return kGladiatorRow;
    case 62: return kSurvivorRow;
    default: return is_boss_kind(kind) ? std::span<const std::int32_t>(kBossRow)
                                       : std::span<const std::int32_t>(kKillRow);
  }
}

// The rank must be at least 1, which get_profession_title ensures; 0 would turn into a huge index.
// With the ten survivor titles, rank 3 gives index 2, "Seasoned Survivor", and rank 12 gives index
// 9, "Legendary Survivor".
std::string capped_title(std::span<const char* const> titles, std::int32_t rank) {
  const std::size_t index =
      rank > static_cast<std::int32_t>(titles.size()) ? titles.size() - 1
                                                      : static_cast<std::size_t>(rank - 1);
  return titles[index];
}

}  // namespace

std::span<const std::int32_t> title_rank_row(std::uint8_t kind) { return row_of(kind); }

std::int32_t get_title_rank(std::uint8_t kind, std::int32_t counter) {
  const std::span<const std::int32_t> row = row_of(kind);
  // Searching from the top makes the first threshold met the highest one. For kind 53 and a
  // counter of 400, the 500 of rank 6 fails and the 300 of rank 5 holds, so the result is 5. The
  // loop ends before the unsigned rank could wrap below zero, and a zero or negative counter gives
  // 0.
  for (std::size_t rank = row.size(); rank >= 1; --rank) {
    if (counter >= row[rank - 1]) return static_cast<std::int32_t>(rank);
  }
  return 0;
}

std::string get_monster_kill_title(std::int32_t kind) {
  // The cast lets one comparison cover both ends: -1 becomes 4294967295 and fails the size test
  // like any number above 76.
  const auto index = static_cast<std::uint32_t>(kind);
  return index < kKindNames.size() ? kKindNames[index] : std::string();
}

// Several ranks share a name, so a rise from 5 to 6 does not change the text.
std::string get_mastery_rank_name(std::int32_t rank) {
  if (rank == 1) return "Trainee";
  if (rank == 2) return "Initiate";
  if (rank == 3) return "Beginner";
  if (rank == 4) return "Apprentice";
  if (rank >= 5 && rank <= 9) return "Novice";
  if (rank >= 10 && rank <= 14) return "Experienced";
  if (rank >= 15 && rank <= 19) return "Master";
  if (rank == 20) return "Grandmaster";
  if (rank >= 21 && rank <= 24) return "Supreme";
  if (rank == kMaxProfessionRank) return "Legendary";
  return {};
}

// Kinds 50 to 52 join a mastery name and a trade, so rank 30 of kind 50 is lowered to 25 and gives
// "Legendary Miner". The other lists have their own lengths, so they get the uncapped rank and
// capped_title limits it. Monster kinds end in the default; their names come from
// get_monster_kill_title.
std::string get_profession_title(std::uint8_t kind, std::int32_t rank) {
  if (rank < 1) return {};
  const std::int32_t profession_rank = rank > kMaxProfessionRank ? kMaxProfessionRank : rank;
  switch (kind) {
    case 50: return get_mastery_rank_name(profession_rank) + " Miner";
    case 51: return get_mastery_rank_name(profession_rank) + " Farmer";
    case 52: return get_mastery_rank_name(profession_rank) + " Crafter";
    case 53: return capped_title(kHeroTitles, rank);
    case 54: return capped_title(kConstructorTitles, rank);
    case 55: return capped_title(kGladiatorTitles, rank);
    case 62: return capped_title(kSurvivorTitles, rank);
    default: return {};
  }
}

}  // namespace qm::client
