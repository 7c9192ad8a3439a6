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

}  // namespace qm::client::stats
