// Starting and upkeep of the high-definition spell effects: the server's cast
// messages, the player's own cast of spell 12, the game master's preview and
// the per-frame step (sprite waits, endings, map changes, screen shake).
// Main thread only; times are spell_hd::now_ms stamps.
#pragma once

#include <cstdint>

#include "client/effects/sprite_fx/spell_hd_instances.h"

class CGame;

namespace spell_hd {

// Appends an effect stamped now; it waits (pending) while its sprites load.
// The reference lasts until the list next changes.
instance& start(CGame& game, std::int32_t spell, std::int32_t caster_x, std::int32_t caster_y,
                std::int32_t target_x, std::int32_t target_y);

// The cast message's effect. True when an effect covers the cast, so the
// ordinary effect is added quietly.
bool on_cast_effect(CGame& game, std::int32_t spell, std::int32_t caster_x, std::int32_t caster_y,
                    std::int32_t target_x, std::int32_t target_y);

// The spell of a cast message's effect type and message spell, or -1.
std::int32_t spell_for_effect(std::int32_t type, std::int32_t spell);

// The player's own cast at a tile (its own tile for a self cast).
void start_local_preview(CGame& game, std::int32_t spell, std::int32_t x, std::int32_t y);

// A travel line of the guide map: held while the own preview has just
// started on the player's tile, so the portal shows before the jump.
void submit_travel_line(CGame& game, const char* line);

// -2 preloads every spell; -1 shows every ready spell at the player, another
// number that spell. Returns the spells preloaded (-2) or shown.
int show_around_player(CGame& game, int which);

// Once per frame, before the effect and world passes.
void update(CGame& game, std::int32_t now);

// Removes finished effects and pending ones that waited too long; returns how many.
int expire(std::int32_t now);

// Points the cast message handler's hooks at the functions above for this
// game; releasing them (when this game installed them) empties the hooks, so
// no cast reaches a game that is gone.
void install_cast_hooks(CGame& game);
void release_cast_hooks(const CGame& game);

}  // namespace spell_hd
