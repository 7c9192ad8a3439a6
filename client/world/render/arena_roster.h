// The arena roster notice: who fights, on which team, and what the banner
// says about the match.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/world/render/arena_hud_state.h"

inline constexpr std::size_t kArenaRosterSize = 341;

// Replaces the roster and the banner fields and shows the banner again from
// its start; false, with nothing changed, for a message too short or a
// fighter count outside 2..4.
bool read_arena_roster(ArenaHudState& state, const std::uint8_t* bytes, std::size_t length,
                       std::uint32_t now_ms);
