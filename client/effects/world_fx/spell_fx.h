// The high-definition layers of effects 166 and 195, the hits 166 lands on
// the object at its target tile (a late orange flash, a view kick for the
// local player) and their per-frame upkeep. Main thread only.
#pragma once

#include <cstdint>

#include "client/assets/sprite_draw_params.h"

class CEffect;
class CGame;
namespace qm::shared::sprite {
class ISprite;
}

namespace qm::client::spell_fx {

// A hit lives this long from its start.
inline constexpr std::int32_t kHitLifeMs = 1300;
// The local player's view kicks once this long after the hit's start.
inline constexpr std::int32_t kKickAfterMs = 389;
inline constexpr float kKickStrength = 0.5f;
inline constexpr std::uint32_t kKickMs = 338;
// The effect sprites of 166 and 195 multiplied onto the ground: their white
// leaves the ground as it is.
inline constexpr int kGroundSprite166 = 256;
inline constexpr int kGroundSprite195 = 252;

// Remembers a hit on the object standing on the effect's target tile; none
// for an empty tile or one outside the object window.
void register_hit(CGame& game, const CEffect& effect);
bool any_hit();
// The strongest flash of the object's hits at `now` (ms of get_time_ms).
float hit_flash(std::int32_t object_id, std::int32_t now);
qm::shared::sprite::SpriteDrawParams hit_flash_params(float strength);
// Kicks the view for due hits on the local player, drops spent hits and
// ages the orbit marks.
void upkeep(CGame& game, std::int32_t now);

// How far the effect's animation has run, 0..1, on the effect clock.
float effect_progress(const CGame& game, const CEffect& effect);
// The layers under the world objects (shadow, ground, glow) and over them.
void draw_ground(CGame& game, const CEffect& effect);
void draw_main(CGame& game, const CEffect& effect);
// The sprite's frame for `progress`; nothing for a null or empty sprite.
void draw_by_progress(qm::shared::sprite::ISprite* sprite, float progress, int x, int y,
                      const qm::shared::sprite::SpriteDrawParams& params);

// Hits kept (tests and the fuzzers).
std::size_t hit_count();
void clear_hits();

}  // namespace qm::client::spell_fx
