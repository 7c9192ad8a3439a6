// The player's maximum HP, MP and SP and the experience of a level, from the
// server's balance formulas plus the client-side bonuses.
#pragma once

#include <array>
#include <cstdint>

#include "client/core/static_data/balance_formulas.h"

class CPlayer;
struct TimedEvent;

// The player's values the derived statistics read.
struct PlayerStatInputs {
  std::int32_t strength = 0, vitality = 0, intelligence = 0, magic = 0, charisma = 0;
  std::int32_t angelic_strength = 0, angelic_vitality = 0, angelic_intelligence = 0,
               angelic_magic = 0, angelic_charisma = 0;
  std::int32_t level = 0;
  std::int32_t equipment_hp_bonus = 0;
  std::int32_t equipment_mp_bonus = 0;
  // The talent state's maximum-HP percentage.
  float talent_max_hp_percent = 0.0f;
};

namespace qm::client::stats {

// The inputs taken from the player record, with the angelic values from the
// worn accessories' bonuses (1108..1111, 4995..4997, as the item list keeps them).
PlayerStatInputs player_stat_inputs(const CPlayer& player,
                                    const std::array<std::int32_t, 7>& accessory_bonuses);

std::int32_t calc_level_exp(const BalanceFormulas& formulas, std::int32_t level);
// `player` is null without a player record; the results are then 1.
std::int32_t calc_max_hp(const BalanceFormulas& formulas, const PlayerStatInputs* player,
                         const TimedEvent& double_hp_event, std::uint32_t now_ms);
std::int32_t calc_max_mp(const BalanceFormulas& formulas, const PlayerStatInputs* player);
std::int32_t calc_max_sp(const BalanceFormulas& formulas, const PlayerStatInputs* player);

// The variable sets of "max_hp", "max_mp" and "max_sp" for values not taken
// from a player record (the creation screen's preview).
FormulaVariables make_max_hp_vars(double vit, double level, double str, double angelic_str);
FormulaVariables make_max_mp_vars(double mag, double angelic_mag, double level, double intelligence,
                                  double angelic_int);
FormulaVariables make_max_sp_vars(double str, double angelic_str, double level);

}  // namespace qm::client::stats
