// The player's maximum HP, MP and SP and the experience of a level, from the
// server's balance formulas plus the client-side bonuses.
#pragma once

#include <cstdint>

#include "client/core/static_data/balance_formulas.h"
#include "client/core/static_data/static_data_state.h"

struct TimedEvent;

namespace qm::client::stats {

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
