// The weapon table as the attack code reads it: reach, trained skill and
// attack kind per weapon, the staff talent, readiness and ranged reach.
#include <gtest/gtest.h>

#include <cstdint>

#include "client/windows/items/combat_rules.h"
#include "tests/client/world/notify/item_notice_fixture.h"

namespace {

// Drives CombatRules through the player record: a test puts a weapon in hand, sets charges, the
// armed byte and skill mastery, and reads back reach, trained skill and attack kind. The rules
// object is a shared singleton and takes its input from the player and talent state, so each test
// must set or restore the fields it depends on. The square reach check at the end is static and
// needs no fixture.
class CombatTable : public qm::test::ItemNoticeFixture {
 protected:
  // The weapon the drawing block shows in hand, with its definition.
  void hold(int id, int kind, int long_reach = 0) {
    // Id 0 is the empty hand: nothing is defined, but both bytes below are still written, which
    // clears the weapon of an earlier case.
    if (id > 0) {
      CItem& def = define_item(id, "Weapon", kind);
      def.long_range = static_cast<std::uint8_t>(long_reach);
    }
    // The id is split low byte first: 845 is 3 * 256 + 77, so byte 48 gets 77 and byte 49 gets 3.
    player().drawing[48] = static_cast<std::uint8_t>(id & 0xFF);
    player().drawing[49] = static_cast<std::uint8_t>((id >> 8) & 0xFF);
  }
  void arm(int skill, int mastery) {
    player().critical_count = 3;
    player().alt_held = 1;
    player().skill_levels[static_cast<std::size_t>(skill)] = static_cast<std::uint8_t>(mastery);
  }
  CombatRules& rules() { return CombatRules::instance(); }
};

struct WeaponCase {
  const char* name;
  int id;
  int kind;
  int long_reach;
  int range;
  int skill;
  int normal;
  int armed;  // the kind with charges, the armed byte and mastery 100
};

TEST_F(CombatTable, WeaponKindsGiveReachSkillAndAttack) {
  // The id can override the kind. The wave blades keep the axe skill 8 but attack as 5 and 30;
  // staffs 940 and 951 reach 4, even where a long bow would reach 8, and keep the skill and attack
  // of their kind. An unknown kind stays at attack 0 even when armed.
  const WeaponCase cases[] = {
      {"no weapon", 0, 0, 0, 1, 5, 1, 20},
      {"kind 0 item", 300, 0, 0, 1, 5, 1, 20},
      {"sword kind 1", 301, 1, 0, 1, 7, 1, 21},
      {"kind 2", 302, 2, 0, 1, 7, 1, 21},
      {"axe kind 3", 303, 3, 0, 1, 8, 1, 23},
      {"wave blade 845", 845, 3, 0, 1, 8, 5, 30},
      {"wave blade 1637", 1637, 3, 0, 1, 8, 5, 30},
      {"kind 4", 304, 4, 0, 1, 9, 1, 22},
      {"kind 5", 305, 5, 0, 1, 10, 1, 24},
      {"kind 6", 306, 6, 0, 1, 14, 1, 26},
      {"wand kind 7", 307, 7, 0, 1, 21, 1, 27},
      {"bow", 308, 8, 0, 6, 6, 7, 29},
      {"long bow", 309, 8, 1, 8, 6, 2, 25},
      {"unknown kind", 310, 12, 0, 1, 1, 0, 0},
      {"staff 940 of kind 1", 940, 1, 0, 4, 7, 1, 21},
      {"staff 951 of kind 8", 951, 8, 1, 4, 6, 2, 25},
  };
  for (const WeaponCase& c : cases) {
    SCOPED_TRACE(c.name);
    // arm() leaves charges and mastery 100 behind, so without this reset the next row would start
    // out armed.
    player().critical_count = 0;
    player().alt_held = 0;
    player().skill_levels.fill(0);
    hold(c.id, c.kind, c.long_reach);
    EXPECT_EQ(rules().attack_range(), c.range);
    EXPECT_EQ(rules().weapon_skill_index(), c.skill);
    EXPECT_EQ(rules().attack_kind(), c.normal);
    EXPECT_FALSE(rules().special_attack_ready());
    arm(c.skill, 100);
    EXPECT_EQ(rules().attack_kind(), c.armed);
    EXPECT_EQ(rules().special_attack_ready(), true);
  }
}

TEST_F(CombatTable, SpecialAttackNeedsChargesArmingAndFullMastery) {
  hold(308, 8);
  struct Case {
    const char* name;
    int charges;
    int armed;
    int mastery;
    bool ready;
  } const cases[] = {
      {"all three", 1, 1, 100, true},   {"no charges", 0, 1, 100, false},
      {"not armed", 1, 0, 100, false},  {"mastery 99", 1, 1, 99, false},
      // Any armed byte counts, for the kind as for readiness.
      {"armed byte 2", 1, 2, 100, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player().critical_count = c.charges;
    player().alt_held = static_cast<std::uint8_t>(c.armed);
    player().skill_levels[6] = static_cast<std::uint8_t>(c.mastery);
    EXPECT_EQ(rules().special_attack_ready(), c.ready);
    // Mastery 100 alone is not enough here: this also turns false without charges or arming.
    EXPECT_EQ(rules().weapon_mastered(), c.ready);
    EXPECT_EQ(rules().attack_kind(), c.ready ? 29 : 7);
  }
}

TEST_F(CombatTable, StaffTalentLengthensTheStaffReach) {
  hold(945, 1);
  TalentState& talents = game.talent_tree;
  const TalentState saved = talents;
  talents.config_received = 1;
  // Talent 18 at level 4 is looked up one lower in both indexes, at [17][3], and bit 3 of the mask
  // marks that level as present. The bonus 2 is added to the staff's 4.
  talents.levels[18] = 4;
  talents.level_masks[17] = 1U << 3;
  talents.level_values[17][3][0] = 150;  // 1.5 rounds to 2
  EXPECT_EQ(rules().attack_range(), 6);
  // Level 3 needs bit 2, which the mask lacks, so only the base reach is left.
  talents.levels[18] = 3;
  EXPECT_EQ(rules().attack_range(), 4);
  talents.levels[18] = 5;
  talents.level_masks[17] = 0;
  EXPECT_EQ(rules().attack_range(), 4);
  // Before the configuration arrives every level exists with its built-in value (1).
  talents.config_received = 0;
  EXPECT_EQ(rules().attack_range(), 5);
  talents = saved;
}

TEST_F(CombatTable, NoPlayerRecordGivesTheDefaults) {
  CPlayer* kept = game.player;
  game.player = nullptr;
  EXPECT_EQ(rules().attack_range(), 1);
  EXPECT_EQ(rules().weapon_skill_index(), 1);
  EXPECT_EQ(rules().attack_kind(), 0);
  EXPECT_FALSE(rules().special_attack_ready());
  game.player = kept;
}

// The larger of the two distances decides: kinds 7 and 29 reach 6, kinds 2 and 25 reach 8, so (6,
// 6) is in and (6, 7) is out. Kinds 1 and 23 are refused even at distance 0.
TEST(CombatReach, RangedKindsReachTheirSquare) {
  struct Case {
    int dx, dy, kind;
    bool reaches;
  } const cases[] = {
      {7, 3, 29, false}, {7, 3, 25, true}, {6, 6, 7, true},  {6, 7, 7, false},
      {8, 8, 2, true},   {9, 0, 2, false}, {1, 1, 1, false}, {0, 0, 23, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CombatRules::in_ranged_reach(c.dx, c.dy, c.kind), c.reaches)
        << c.dx << "," << c.dy << " kind " << c.kind;
  }
}

}  // namespace
