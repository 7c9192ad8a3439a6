// Variable sets of the derived statistics and the bonuses added around them.
#include "client/core/static_data/derived_stats.h"

#include <algorithm>

#include "client/core/game_records.h"
#include "client/world/player/player_record.h"

namespace qm::client::stats {

namespace {

// Places in the accessory bonuses of the pendants 1108 (Str), 1110 (Int),
// 1111 (Mag) and 4995 (Vit).
constexpr std::size_t kAngelicStrength = 0;
// Index 1 is skipped because accessory_bonus_index gives it to 1109, which is not read here. These
// places must stay in step with that function.
constexpr std::size_t kAngelicIntelligence = 2;
constexpr std::size_t kAngelicMagic = 3;
constexpr std::size_t kAngelicVitality = 4;

}  // namespace

// Fields not assigned here keep their defaults, so talent_max_hp_percent is 0 until the caller
// sets it.
PlayerStatInputs player_stat_inputs(const CPlayer& player,
                                    const std::array<std::int32_t, 7>& accessory_bonuses) {
  PlayerStatInputs in;
  in.strength = player.strength;
  in.vitality = player.vitality;
  in.intelligence = player.intelligence;
  in.magic = player.magic;
  // The formulas' "chr" is the sixth character value, agility; no accessory
  // raises it, so its angelic value stays 0.
  in.charisma = player.agility;
  in.angelic_strength = accessory_bonuses[kAngelicStrength];
  in.angelic_intelligence = accessory_bonuses[kAngelicIntelligence];
  in.angelic_magic = accessory_bonuses[kAngelicMagic];
  in.angelic_vitality = accessory_bonuses[kAngelicVitality];
  in.level = player.level;
  // Flat amounts, which calc_max_hp and calc_max_mp add after the formula and which the formulas
  // themselves never see.
  in.equipment_hp_bonus = player.pet_bonuses[0];
  in.equipment_mp_bonus = player.pet_bonuses[1];
  // The talent tree's maximum-HP percentage lives with the game object, which
  // adds it.
  return in;
}

// Gives 0 when no "level_exp" formula is loaded, so a caller must not take the result as a nonzero
// divisor.
std::int32_t calc_level_exp(const BalanceFormulas& formulas, std::int32_t level) {
  return formulas.evaluate("level_exp", {{"level", static_cast<double>(level)}});
}

// The order matters: formula, flat bonus, percentage, doubling, limits. A formula value of 1000
// with a bonus of 200 and 50 percent gives 1200, then 1800, and 3600 during the event.
std::int32_t calc_max_hp(const BalanceFormulas& formulas, const PlayerStatInputs* player,
                         const TimedEvent& double_hp_event, std::uint32_t now_ms) {
  if (player == nullptr) return 1;
  const PlayerStatInputs& p = *player;
  const FormulaVariables vars = {
      {"mag", p.magic},          {"angelic_mag", p.angelic_magic},
      {"vit", p.vitality},       {"angelic_vit", p.angelic_vitality},
      {"level", p.level},        {"str", p.strength},
      {"angelic_str", p.angelic_strength}, {"chr", p.charisma},
      {"angelic_chr", p.angelic_charisma}};
  // 64-bit while adding bonuses so a huge formula value cannot overflow.
  std::int64_t a = std::int64_t(formulas.evaluate("max_hp", vars)) + p.equipment_hp_bonus;
  const float x = p.talent_max_hp_percent;
  // Skipping zero also avoids the trip through float, which cannot hold every whole number above
  // 16777216.
  if (x != 0.0f) {
    // The floor keeps a tenth of the value under a large penalty: -150 percent would give a factor
    // of -0.5 and is raised to 0.1.
    const float factor = std::max(x / 100.0f + 1.0f, 0.1f);
    a = static_cast<std::int64_t>(static_cast<float>(a) * factor);
  }
  // The end time is exclusive: at now_ms equal to end_ms the doubling is already over.
  if (double_hp_event.active != 0 && now_ms < double_hp_event.end_ms) a *= 2;
  // Brings the 64-bit value back into range before the cast: 1.5 billion doubled is 3 billion and
  // becomes INT32_MAX.
  a = std::min<std::int64_t>(a, INT32_MAX);
  // A missing formula with no bonus gives 0, which is returned as 1, so the maximum is never zero
  // or negative.
  return a > 0 ? static_cast<std::int32_t>(a) : 1;
}

std::int32_t calc_max_mp(const BalanceFormulas& formulas, const PlayerStatInputs* player) {
  if (player == nullptr) return 1;
  const PlayerStatInputs& p = *player;
  const FormulaVariables vars = {{"mag", p.magic},
                                 {"angelic_mag", p.angelic_magic},
                                 {"level", p.level},
                                 {"int", p.intelligence},
                                 {"angelic_int", p.angelic_intelligence}};
  // Added in 64 bits and limited at both ends as in calc_max_hp, but with no percentage or
  // doubling step.
  const std::int64_t a = std::int64_t(formulas.evaluate("max_mp", vars)) + p.equipment_mp_bonus;
  return a > 0 ? static_cast<std::int32_t>(std::min<std::int64_t>(a, INT32_MAX)) : 1;
}

std::int32_t calc_max_sp(const BalanceFormulas& formulas, const PlayerStatInputs* player) {
  if (player == nullptr) return 1;
  const PlayerStatInputs& p = *player;
  // Nothing is added to the formula's value, so 32 bits are enough and only the lower limit is
  // needed.
  const std::int32_t a = formulas.evaluate(
      "max_sp", {{"str", p.strength}, {"angelic_str", p.angelic_strength}, {"level", p.level}});
  return a > 0 ? a : 1;
}

// Carries four of the nine names calc_max_hp supplies. The keys must be spelled as they are there,
// since formulas look values up by exact name.
FormulaVariables make_max_hp_vars(double vit, double level, double str, double angelic_str) {
  return {{"vit", vit}, {"level", level}, {"str", str}, {"angelic_str", angelic_str}};
}

// The same five names calc_max_mp supplies, so one "max_mp" formula serves both.
FormulaVariables make_max_mp_vars(double mag, double angelic_mag, double level, double intelligence,
                                  double angelic_int) {
  return {{"mag", mag},
          {"angelic_mag", angelic_mag},
          {"level", level},
          {"int", intelligence},
          {"angelic_int", angelic_int}};
}

FormulaVariables make_max_sp_vars(double str, double angelic_str, double level) {
  return {{"str", str}, {"angelic_str", angelic_str}, {"level", level}};
}

}  // namespace qm::client::stats
