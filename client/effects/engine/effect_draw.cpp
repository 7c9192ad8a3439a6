// The effect drawing's frame loop over the slots and the screen placement
// every drawn effect goes through.
#include <cstddef>
#include <cstdint>

#include "client/assets/sprite.h"
#include "client/effects/engine/effect_draw_rows.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/engine/effect_procedural.h"
#include "client/effects/engine/effect_support.h"
#include "client/render/screen_layout.h"
#include "client/effects/engine/map3d_effect_anchor.h"

namespace qm::effects {

// Only the world anchors subtract the view origin. kScreen and kScreenBottom are already screen
// points, so scrolling the view does not move them.
void effect_screen_point(const EffectManager& manager, const CEffect& effect, DrawAnchor anchor,
                         int dx, int dy, int& x, int& y) {
  int vx = 0;
  int vy = 0;
  view_origin(manager.game(), vx, vy);
  std::int64_t sx = 0;
  std::int64_t sy = 0;
  switch (anchor) {
    case DrawAnchor::kPosition:
      sx = static_cast<std::int64_t>(effect.x) - vx;
      sy = static_cast<std::int64_t>(effect.y) - vy;
      break;
    case DrawAnchor::kDestination:
      // The cast widens the tile index before the multiply, which could overflow in 32 bits for
      // far-off tiles. Tile 10 with the view origin at 100 gives 10 * 32 - 100 = 220.
      sx = static_cast<std::int64_t>(effect.dst_x) * 32 - vx;
      sy = static_cast<std::int64_t>(effect.dst_y) * 32 - vy;
      break;
    case DrawAnchor::kSource:
      sx = static_cast<std::int64_t>(effect.src_x) - vx;
      sy = static_cast<std::int64_t>(effect.src_y) - vy;
      break;
    case DrawAnchor::kPrevious:
      sx = static_cast<std::int64_t>(effect.prev_x) - vx;
      sy = static_cast<std::int64_t>(effect.prev_y) - vy;
      break;
    case DrawAnchor::kScreen:
      sx = effect.x;
      sy = effect.y;
      break;
    case DrawAnchor::kScreenBottom: {
      const qm::shared::render::ScreenLayout& layout = qm::shared::render::get_screen_layout();
      sx = layout.logical_width / 2;
      sy = layout.logical_height;
      break;
    }
  }
  x = clamp_to_i32(sx + dx);
  y = clamp_to_i32(sy + dy);
}

void draw_effect_frame(const EffectManager& manager, const CEffect& effect, int sprite, int frame,
                       DrawAnchor anchor, int dx, int dy,
                       const qm::shared::sprite::SpriteDrawParams& params) {
  // Callers may compute a frame below zero and leave the test to this line: draw_arrow with
  // direction 0 asks for 2 * 0 - 2 = -2.
  if (frame < 0) return;
  int x = 0;
  int y = 0;
  effect_screen_point(manager, effect, anchor, dx, dy, x, y);
  effect_sprite(manager, sprite).draw(x, y, frame, &params);
}

}  // namespace qm::effects

void EffectManager::draw() {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    CEffect* effect = slots[i].get();
    if (effect == nullptr || effect->frame < 0 || effect->suppressed != 0) continue;
    const Map3dEffectPlacement placed(game_, *effect);
    if (placed.hidden()) continue;
    // Lives to the end of the iteration, so it covers whichever drawer runs below and is destroyed
    // before the placement it was built from.
    const Map3dEffectDrawScope scope(placed, false);
    // At most one of the three paths handles an effect. A type with a data row never reaches
    // draw_coded_effect, so giving a type a row overrides its hand-written case.
    if (is_procedural_effect(effect->type)) {
      draw_procedural_effect(*this, *effect);
    } else if (!qm::effects::draw_effect_from_rows(*this, *effect)) {
      qm::effects::draw_coded_effect(*this, *effect);
    }
  }
}
