/*
 * Draws the animated marks of two effect types as stacked sprite layers at the effect's
 * destination tile. The ground call paints the lower layers and the overlay call the upper one, so
 * the caller can draw world objects in between. Both work out the same position and progress from
 * the effect and keep no state, so the layers stay in step.
 */
#include "client/effects/world_fx/area_marks.h"

#include <cstdint>

#include "client/assets/sprite.h"
#include "client/core/game.h"
#include "client/effects/engine/effect.h"
#include "client/effects/engine/effect_draw_params.h"
#include "client/effects/engine/effect_screen_point.h"
#include "client/effects/engine/effect_support.h"
#include "client/ui/hud/guide_map_layers.h"

namespace {

using qm::shared::sprite::ISprite;
using qm::shared::sprite::SpriteDrawParams;

// The game sprite table is the one the loading screen hands to the effect
// manager: the area mark sheets are loaded into it at 250..256.
ISprite& mark_sprite(CGame* game, int index) {
  return qm::hud::sprite_or_null(game->effect_sprites, static_cast<std::uint64_t>(index));
}

// How far the mark has run, 0..1.
float progress(const CEffect& effect) {
  // Frame 5 with frame_max 9 gives 0.5. A frame_max below zero counts as finished, which avoids a
  // division by zero.
  const int frames = effect.frame_max + 1;
  if (frames <= 0) return 1.0f;
  const float p = static_cast<float>(effect.frame) / static_cast<float>(frames);
  return p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p);
}

// Maps progress to the sheet's own frame count, so sheets of different lengths run together: 12
// frames at 0.5 show frame 6. Progress 1 would give frame 12, hence the clamp to 11. An empty
// sheet draws nothing.
void draw_layer(ISprite& sprite, int x, int y, float progress, const SpriteDrawParams& params) {
  const int count = sprite.frame_count();
  if (count <= 0) return;
  int frame = static_cast<int>(static_cast<float>(count) * progress);
  if (frame > count - 1) frame = count - 1;
  sprite.draw(x, y, frame, &params);
}

bool is_area_mark(const CEffect& effect) { return effect.type == 166 || effect.type == 195; }

struct TilePoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

TilePoint destination(const CGame* game, const CEffect& effect) {
  int vx = 0;
  int vy = 0;
  qm::effects::view_origin(game, vx, vy);
  return {qm::effects::tile_screen_offset(effect.dst_x, vx),
          qm::effects::tile_screen_offset(effect.dst_y, vy)};
}

}  // namespace

void draw_area_mark_ground(CGame* game, const CEffect& effect) {
  if (game == nullptr || effect.frame < 0 || !is_area_mark(effect)) return;
  const bool blue = effect.type == 166;
  const TilePoint d = destination(game, effect);
  const float p = progress(effect);
  if (blue) {
    // Type 166 alone has this layer, 35 pixels lower and drawn first so that it lies beneath the
    // others. The sum is made in 64 bits so that it cannot overflow before the clamp.
    draw_layer(mark_sprite(game, 55), d.x, qm::effects::clamp_to_i32(std::int64_t{d.y} + 35), p,
               qm::effects::params_faded(0.7f));
  }
  draw_layer(mark_sprite(game, blue ? 256 : 252), d.x, d.y, p, qm::effects::params_faded(1.0f));
  // The additive sheet comes after the plain one, as it brightens what is already there.
  draw_layer(mark_sprite(game, blue ? 254 : 250), d.x, d.y, p, qm::effects::params_additive(1.0f));
}

void draw_area_mark_overlay(CGame* game, const CEffect& effect) {
  if (game == nullptr || effect.frame < 0 || !is_area_mark(effect)) return;
  const TilePoint d = destination(game, effect);
  draw_layer(mark_sprite(game, effect.type == 166 ? 255 : 251), d.x, d.y, progress(effect),
             qm::effects::params_additive(1.0f));
}
