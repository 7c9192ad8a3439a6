// What creation, update and drawing of effects share: the random draws, the
// sound distances, the straight-line stepper, the sprite lookup and the
// settings they read.
#pragma once

#include <cstdint>

class CEffect;
class CGame;
class EffectManager;
namespace qm::shared::sprite {
class ISprite;
}
namespace qm::shared::render {
class SFMLRenderer;
}

namespace qm::effects {

// One fresh value of the random source, 0..32767.
int effect_rand();
// A random whole offset among the 2n values centred on 0 (−n .. n−1).
int spread(int n);

// Sound distances in tiles from the view centre (view origin / 32 + (12, 9)):
// of a tile (destination or source form, compared as 16-bit values) and of a
// world pixel (the larger axis distance from the view's middle pixel, / 32).
int tile_distance(const CGame* game, int tile_x, int tile_y);
int pixel_distance(const CGame* game, int x, int y);

// The settings of the display group that effects read.
int detail_level();
bool reduced_motion();

// The effect clock's "now": the game's frame time plus the map data's frame
// lag; the frame time alone without map data.
std::uint32_t effect_clock_now(const CGame* game);
// The game's frame time (ms); 0 without a game.
std::uint32_t frame_time(const CGame* game);
// View origin of the logical screen in world pixels; (0, 0) without a game.
void view_origin(const CGame* game, int& vx, int& vy);
// The game's SFML renderer, which owns the effects' GL resources; null
// without a game or renderer.
qm::shared::render::SFMLRenderer* sfml_renderer(const CGame* game);
// Object owner types 1-6 are the player characters.
inline bool is_player_owner(int owner_type) { return owner_type >= 1 && owner_type <= 6; }
// A 64-bit sum of server-given positions brought back into the i32 range.
std::int32_t clamp_to_i32(std::int64_t v);

// Walks the Bresenham line from (x, y) toward (target_x, target_y) one pixel
// per step, at most `budget` steps and at most the major distance + 1, so it
// can pass the target by one pixel; `error` carries between calls.
void step_line(int& x, int& y, int target_x, int target_y, std::int32_t& error, int budget);
// Within 2 pixels on both axes.
bool arrived(int x, int y, int target_x, int target_y);

// Entry `index` of the manager's effect sprite table, or the null sprite.
qm::shared::sprite::ISprite& effect_sprite(const EffectManager& manager, int index);
// True when the table exists and holds the entry.
bool has_effect_sprite(const EffectManager& manager, int index);

}  // namespace qm::effects
