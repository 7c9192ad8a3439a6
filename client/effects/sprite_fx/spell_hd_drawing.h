// Drawing of the playing high-definition spell effects: the ground and object
// layers around the world objects, the looping variants that stand in for a
// burning tile's fire, and the additive flash on caster and target.
// Main thread only; positions are logical screen pixels.
#pragma once

#include <array>
#include <cstdint>

#include "client/assets/sprite_draw_params.h"
#include "client/effects/sprite_fx/spell_hd_definitions.h"

class CGame;

namespace spell_hd {

struct direction_info {
  bool valid = false;
  float angle = 0.0f;  // degrees, y down; 0: the caster lies right of the target
  float distance = 0.0f;
  float scale = 1.0f;  // focal length / target depth in the 3D view
};

struct point {
  float x = 0.0f;
  float y = 0.0f;
};

// At most two frames-list entries with their weights.
struct sampled_frames {
  std::int32_t count = 0;
  std::array<std::int32_t, 2> indices{};
  std::array<float, 2> weights{};
};

// Night lights, then the parts drawn under the world objects.
void draw_ground_layer(CGame* game);
// The parts drawn over the world objects, after the ordinary effects.
void draw_object_layer(CGame* game);
void draw_layer(CGame* game, bool ground);

// t in effect frames; keys show from half a frame before the first to half
// a frame after the last. Multiply parts step, additive ones cross-fade.
sampled_frames sample_keys(const part_def& part, float t);

qm::shared::sprite::SpriteDrawParams make_draw_params(const part_def& part, float opacity);

void draw_part_frames(const CGame* game, std::int32_t spell, const part_def& part, const sampled_frames& frames,
                      int x, int y, const qm::shared::sprite::SpriteDrawParams& params);

// From the target point to the caster point, through the 3D camera while
// the 3D view is on.
direction_info direction(point target, point caster);

// True when the HD loop took over the tile's ground object (also while its
// sprites still load: the tile then shows nothing).
bool draw_tile_loop(const CGame* game, int tile_x, int tile_y, int screen_x, int screen_y);

// The additive flash an effect lays over the object at `now`; false for none.
bool flash_for(std::int32_t object_id, std::int32_t now, qm::shared::sprite::SpriteDrawParams& out);

// The world pass's burning-tile and flash hooks, for the program's game.
void install_drawing_hooks(const CGame* game);
// Takes them out again when `game` is the one that installed them.
void release_drawing_hooks(const CGame* game);

}  // namespace spell_hd
