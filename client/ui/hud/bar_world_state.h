// What the hotbar keeps of its own: the item-use guard over the game
// screen's record. The player's gauges and flags are read from the player record.
#pragma once

#include <cstdint>

namespace qm::hud {

// True while an item use waits for its answer (`pending`) and is younger
// than 1501 ms (`use_time`, the clock at the use); clears `pending` once it
// is older. The game screen keeps both.
bool recent_flag_active(std::uint8_t& pending, std::uint32_t use_time, std::int64_t now);

}  // namespace qm::hud
