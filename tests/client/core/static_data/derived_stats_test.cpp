// Maximum HP, MP, SP and level experience from the balance formulas plus the
// client-side bonuses and floors.
#include "client/core/static_data/derived_stats.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "client/core/game_records.h"
#include "client/world/player/player_record.h"

namespace {

using namespace qm::client::stats;

TEST(DerivedStats, BeforeTheFormulasArrive) {
  BalanceFormulas none;
  PlayerStatInputs player;
  player.equipment_hp_bonus = 25;
  player.equipment_mp_bonus = -3;
  const TimedEvent off{};
  EXPECT_EQ(calc_max_hp(none, &player, off, 0), 25);
  EXPECT_EQ(calc_max_mp(none, &player), 1);
  EXPECT_EQ(calc_max_sp(none, &player), 1);
  EXPECT_EQ(calc_level_exp(none, 10), 0);
  EXPECT_EQ(calc_max_hp(none, nullptr, off, 0), 1);
  EXPECT_EQ(calc_max_mp(none, nullptr), 1);
  EXPECT_EQ(calc_max_sp(none, nullptr), 1);
}

TEST(DerivedStats, FormulasTalentAndTimedEvent) {
  BalanceFormulas formulas;
  ASSERT_TRUE(formulas.compile_formula("max_hp", "vit * 10 + angelic_vit + level + str + chr + mag", ""));
  ASSERT_TRUE(formulas.compile_formula("max_mp", "int * 2 + angelic_int + mag", ""));
  ASSERT_TRUE(formulas.compile_formula("max_sp", "str + angelic_str + level", ""));
  ASSERT_TRUE(formulas.compile_formula("level_exp", "level * level * 100", ""));
  PlayerStatInputs p;
  p.vitality = 20;  // 200 HP from the formula alone
  p.intelligence = 10;
  p.magic = 0;
  p.strength = 0;
  p.level = 0;
  p.equipment_mp_bonus = 5;
  struct Case {
    float talent;
    bool event;
    std::uint32_t now;
    std::int32_t hp;
  };
  const Case cases[] = {
      {0.0f, false, 0, 200}, {50.0f, false, 0, 300}, {-200.0f, false, 0, 20},
      {50.0f, true, 999, 600}, {0.0f, true, 1000, 200},
  };
  for (const Case& c : cases) {
    p.talent_max_hp_percent = c.talent;
    const TimedEvent event{std::uint8_t(c.event ? 1 : 0), 1000};
    EXPECT_EQ(calc_max_hp(formulas, &p, event, c.now), c.hp) << c.talent << " " << c.now;
  }
  EXPECT_EQ(calc_max_mp(formulas, &p), 25);
  p.strength = 7;
  p.angelic_strength = 2;
  p.level = 3;
  EXPECT_EQ(calc_max_sp(formulas, &p), 12);
  EXPECT_EQ(calc_level_exp(formulas, 4), 1600);
}

// Each formula variable reads its own value of the record: the sixth
// character value (agility) is "chr", the worn pendants give the angelic ones.
TEST(DerivedStats, PlayerRecordFeedsEveryVariable) {
  CPlayer record;
  record.base_stats = {11, 12, 13, 14, 15, 16};  // Str, Vit, Dex, Int, Mag, Agi
  record.level = 17;
  const std::array<std::int32_t, 7> pendants = {21, 22, 23, 24, 25, 26, 27};
  const PlayerStatInputs in = player_stat_inputs(record, pendants);
  struct Row {
    const char* formula;
    const char* variable;
    std::int32_t expected;
  };
  const Row rows[] = {
      {"max_hp", "str", 11},         {"max_hp", "vit", 12},         {"max_hp", "mag", 15},
      {"max_hp", "chr", 16},         {"max_hp", "level", 17},       {"max_hp", "angelic_str", 21},
      {"max_hp", "angelic_mag", 24}, {"max_hp", "angelic_vit", 25}, {"max_hp", "angelic_chr", 1},
      {"max_mp", "int", 14},         {"max_mp", "angelic_int", 23}, {"max_sp", "angelic_str", 21},
  };
  // No pendant raises agility: "angelic_chr" is 0, which the floor makes 1.
  const TimedEvent off{};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.formula) + " " + row.variable);
    BalanceFormulas formulas;
    ASSERT_TRUE(formulas.compile_formula(row.formula, row.variable, ""));
    const std::string f = row.formula;
    const std::int32_t got = f == "max_hp"   ? calc_max_hp(formulas, &in, off, 0)
                             : f == "max_mp" ? calc_max_mp(formulas, &in)
                                             : calc_max_sp(formulas, &in);
    EXPECT_EQ(got, row.expected);
  }
  // The first two pet bonuses are the flat HP and MP additions.
  record.pet_bonuses[0] = 40;
  record.pet_bonuses[1] = 9;
  const PlayerStatInputs with_pets = player_stat_inputs(record, pendants);
  BalanceFormulas none;
  EXPECT_EQ(calc_max_hp(none, &with_pets, off, 0), 40);
  EXPECT_EQ(calc_max_mp(none, &with_pets), 9);
}

}  // namespace
