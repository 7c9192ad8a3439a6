// Armour sets found in item names: the family name each name gives, how a
// family with mage and warrior pieces splits, and which groups make no set.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/gm/tester_menu/item_catalog.h"
#include "client/gm/tester_menu/item_sets.h"

namespace qm::test {
namespace {

using tester_menu::catalog_item;
using tester_menu::item_set;

// Builds a catalogue entry already marked as armour, which derive_item_sets needs before it groups
// an item. The gender defaults to 0, the value that suits both genders in the last test of this
// file.
catalog_item armour(std::int16_t id, const std::string& name, std::uint8_t slot,
                    std::uint8_t gender = 0) {
  catalog_item e;
  e.id = id;
  e.name = name;
  e.category = tester_menu::kArmor;
  e.slot = slot;
  e.gender = gender;
  return e;
}

// Body and robe are different slots, and so are robe and cape, so a robe with a cape is enough for
// the two slots a set needs.
constexpr std::uint8_t kHead = 1, kBody = 2, kArms = 3, kLegs = 4, kBoots = 5, kShield = 6,
                       kCape = 7, kRobe = 8;

TEST(TesterItemSets, NamesOfOneFamilyShareTheirBaseName) {
  struct Case {
    const char* name;
    const char* base;  // null: no set
    const char* piece;
  };
  // The last piece word in the name splits it: "Cape of Dragon Mail" splits at Mail, and whatever
  // follows the piece word is dropped, as in "Dragon Cape of Kings". Leading "Full" and
  // "Combatant" are left out of the base, and runs of spaces and hyphens become one space. The
  // base keeps its capitals while the piece word comes back in small letters. A name with nothing
  // left in front of the piece, such as "Full Helm", gives no set.
  const Case cases[] = {
      {"Dragon Helm", "Dragon", "helm"},
      {"Dragon Helm (M)", "Dragon", "helm"},
      {"Dragon Helm(W)", "Dragon", "helm"},
      {"Dragon Helm (M) (W)", "Dragon", "helm"},
      {"Dragon Helm +3", "Dragon", "helm"},
      {"Dragon Helm +", "Dragon", "helm"},
      {"Dragon-Scale Helm", "Dragon Scale", "helm"},
      {"Dragon  Scale--Helm", "Dragon Scale", "helm"},
      {"Dragon Scale-Helm+4", nullptr, nullptr},  // "Helm+4" is no piece word
      {"Dragon Helm +3a", "Dragon", "helm"},      // the cut needs digits only; "+3a" is a word
      {"Full Dragon Plate Mail", "Dragon Plate", "mail"},
      {"Combatant Dragon Boots", "Dragon", "boots"},
      {"DRAGON HOOD", "DRAGON", "hood"},
      {"Dragon Cape of Kings", "Dragon", "cape"},
      {"Cape of Dragon Mail", "Cape of Dragon", "mail"},
      {"Helm", nullptr, nullptr},
      {"Helm of Dragons", nullptr, nullptr},
      {"Full Helm", nullptr, nullptr},
      {"Combatant Full Mail", nullptr, nullptr},
      {"Dragon Scale", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const auto split = tester_menu::split_set_name(c.name);
    if (c.base == nullptr) {
      EXPECT_FALSE(split.has_value()) << c.name;
      continue;
    }
    // An ASSERT, because the next lines read through the optional and must not run when it is
    // empty.
    ASSERT_TRUE(split.has_value()) << c.name;
    EXPECT_EQ(split->base, c.base) << c.name;
    EXPECT_EQ(split->piece_word, c.piece) << c.name;
  }
}

TEST(TesterItemSets, PieceWordLists) {
  for (const char* w : {"helm", "cap", "hood", "hat", "armor", "mail", "robe", "hauberk",
                        "leggings", "hose", "trousers", "boots", "shoes", "cape", "shield",
                        "gauntlets", "bodice", "tunic"}) {
    EXPECT_TRUE(tester_menu::is_piece_word(w)) << w;
  }
  // The lookup is exact about case, so "Helm" is refused here; split_set_name has to pass small
  // letters. The British spelling "armour" is no piece word either.
  for (const char* w : {"Helm", "armour", "ring", "sword", ""}) {
    EXPECT_FALSE(tester_menu::is_piece_word(w)) << w;
  }
  for (const char* w : {"robe", "cap", "hood", "hat"}) EXPECT_TRUE(tester_menu::is_mage_piece(w));
  // A cape is neither a mage piece nor a warrior marker, which is why both halves of a split
  // family can hold it.
  EXPECT_FALSE(tester_menu::is_mage_piece("cape"));
  for (const char* w : {"armor", "mail", "helm"}) EXPECT_TRUE(tester_menu::is_warrior_marker(w));
  EXPECT_FALSE(tester_menu::is_warrior_marker("hauberk"));
}

// The robe marks the family as mage and the helms and mail mark it as warrior, so it splits. The
// warrior half takes everything but the robe, the mage half takes the robe, and the cape (13) goes
// into both. Helms 10 and 14 share one slot and are both kept, since slots are counted for the
// minimum but pieces are not merged.
TEST(TesterItemSets, AFamilyOfMageAndWarriorPiecesGivesTwoSets) {
  const std::vector<catalog_item> catalog = {
      armour(10, "Storm Helm (M)", kHead),  armour(11, "Storm Mail (M)", kBody),
      armour(12, "Storm Robe (W)", kRobe),  armour(13, "Storm Cape", kCape),
      armour(14, "Storm Helm (W)", kHead),
  };
  const auto sets = tester_menu::derive_item_sets(catalog);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].name, "Storm (Warrior)");
  EXPECT_EQ(sets[0].pieces, (std::vector<std::int16_t>{10, 11, 13, 14}));
  EXPECT_EQ(sets[1].name, "Storm (Mage)");
  EXPECT_EQ(sets[1].pieces, (std::vector<std::int16_t>{12, 13}));
}

// "Bear" and "bear" stay two families because base names are compared with their case. Elk has no
// warrior marker, so its set keeps the plain name without "(Mage)".
TEST(TesterItemSets, GroupsNeedTwoSlotsAndComeInBaseNameOrder) {
  std::vector<catalog_item> catalog = {
      armour(1, "Wolf Helm", kHead),
      armour(2, "Wolf Helm +2", kHead),  // one slot only: no set
      armour(3, "bear Boots", kBoots),
      armour(4, "bear Shield", kShield),
      armour(5, "Bear Leggings", kLegs),
      armour(6, "Bear Gauntlets", kArms),
      armour(7, "Lone Hat", kHead),
      armour(8, "Owl Hood", kHead),  // a mage family of one slot
      armour(9, "Owl Cap", kHead),
      armour(20, "Elk Robe", kRobe),  // mage pieces with a cape: not split
      armour(21, "Elk Cape", kCape),
      armour(22, "\xC3\x96rn Hat", kHead),  // a UTF-8 family sorts after ASCII
      armour(23, "\xC3\x96rn Boots", kBoots),
  };
  // Not armour: not grouped, even with a piece word.
  catalog_item boots = armour(30, "Wolf Boots", kBoots);
  // If the category were ignored, these boots would give Wolf a second slot and a "Wolf" set would
  // appear in the names below.
  boots.category = tester_menu::kOthers;
  catalog.push_back(boots);

  const auto sets = tester_menu::derive_item_sets(catalog);
  std::vector<std::string> names;
  for (const item_set& s : sets) names.push_back(s.name);
  // Byte order: capitals before small letters, bytes above 0x7F last.
  EXPECT_EQ(names, (std::vector<std::string>{"Bear", "Elk", "bear", "\xC3\x96rn"}));
  EXPECT_EQ(sets[0].pieces, (std::vector<std::int16_t>{5, 6}));
  EXPECT_EQ(sets[1].pieces, (std::vector<std::int16_t>{20, 21}));
  EXPECT_EQ(sets[2].pieces, (std::vector<std::int16_t>{3, 4}));
  EXPECT_EQ(sets[3].pieces, (std::vector<std::int16_t>{22, 23}));
}

TEST(TesterItemSets, AWarriorHalfOfOneSlotIsLeftOutAlone) {
  // Helm and robe: the warrior half holds only the helm, the mage half only
  // the robe, so neither dresses two slots.
  const std::vector<catalog_item> catalog = {armour(1, "Ash Helm", kHead),
                                             armour(2, "Ash Robe", kRobe)};
  // The family as a whole fills two slots, head and robe, so this holds only if the two-slot rule
  // is applied to each half after the split.
  EXPECT_TRUE(tester_menu::derive_item_sets(catalog).empty());
  // With a cape both halves dress two slots.
  const std::vector<catalog_item> with_cape = {armour(1, "Ash Helm", kHead),
                                               armour(2, "Ash Robe", kRobe),
                                               armour(3, "Ash Cape", kCape)};
  const auto sets = tester_menu::derive_item_sets(with_cape);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].pieces, (std::vector<std::int16_t>{1, 3}));
  EXPECT_EQ(sets[1].pieces, (std::vector<std::int16_t>{2, 3}));
}

TEST(TesterItemSets, APieceSuitsTheGenderItIsNotForbiddenFor) {
  struct Case {
    std::uint8_t piece_gender;
    std::int32_t gender;
    bool suits;
  };
  // A piece of gender 0 or 3 suits both genders, while 1 and 2 suit only the gender of the same
  // number.
  const Case cases[] = {{0, 1, true},  {0, 2, true},  {1, 1, true}, {1, 2, false},
                        {2, 1, false}, {2, 2, true}, {3, 1, true}, {3, 2, true}};
  for (const Case& c : cases) {
    // The int cast in the failure text matters: a std::uint8_t would be streamed as a character,
    // not as a number.
    EXPECT_EQ(tester_menu::piece_suits_gender(armour(1, "X Helm", kHead, c.piece_gender), c.gender),
              c.suits)
        << int(c.piece_gender) << " for " << c.gender;
  }
}

}  // namespace
}  // namespace qm::test
