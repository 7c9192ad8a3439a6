// Each kind draws from its own sheets; kinds the client does not know draw
// nothing. Frames come from the server's phase byte: the sheets refuse frames
// they do not have.
#include "client/world/render/dynamic_objects.h"

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/rand_source.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/sprite_fx/hd_fire.h"
#include "client/effects/world_fx/world_fx_state.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/object_picking.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/world_layer_hooks.h"
#include "client/world/render/world_pass.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::sprite::ISprite;
using qm::shared::sprite::SpriteDrawParams;

// The sheet numbers are looked up in game.sprites and the effect numbers below in
// game.effect_sprites, so the two sets are not interchangeable.
constexpr int kMovingSheet = 400;
constexpr int kGroundObjectSheet = 401;
constexpr int kPropSheet = 402;
constexpr int kGlowEffect = 0;
constexpr int kFireEffect = 9;
constexpr int kSmokeEffect = 13;
constexpr int kKind9Effect = 17;
constexpr int kJitterEffect = 23;

// Written as the single-precision constant the direction table was tuned
// with, not as a third.
constexpr double kFlatRatio = static_cast<double>(0.3333f);
constexpr double kSteepRatio = 3.0;

// n must be above zero because it divides. draw_flicker uses the result as an array index, so it
// relies on rand_value() not being negative.
int rnd(int n) { return qm::shared::rand_value() % n; }

SpriteDrawParams faded(float alpha) {
  SpriteDrawParams params;
  params.alpha = alpha;
  return params;
}

SpriteDrawParams tinted(float alpha, int r, int g, int b) {
  SpriteDrawParams params = faded(alpha);
  params.tint = true;
  params.tint_r = static_cast<std::int16_t>(r);
  params.tint_g = static_cast<std::int16_t>(g);
  params.tint_b = static_cast<std::int16_t>(b);
  return params;
}

// Accepts a null sheet, so callers can hand over a lookup's result without testing it.
void draw(ISprite* sheet, int x, int y, int frame, const SpriteDrawParams& params) {
  if (sheet != nullptr) sheet->draw(x, y, frame, &params);
}

// The flickering glow under fires and ground emitters.
void draw_flicker(CGame& game, int x, int y) {
  static constexpr float kAlpha[3] = {0.25f, 0.5f, 0.7f};
  draw(game.effect_sprites.get(kGlowEffect), x, y, 1, faded(kAlpha[rnd(3)]));
}

void draw_jittered(CGame& game, int x, int y, int frame) {
  // Each shift is 0 or 1 pixel. Separate statements fix the order in which the two random numbers
  // are taken; as call arguments their order would be unspecified.
  const int dy = rnd(2);
  const int dx = rnd(2);
  draw(game.effect_sprites.get(kJitterEffect), x + dx, y + dy, frame, faded(0.5f));
}

// The drawn object takes the cursor like a map object.
void draw_ground_object(CGame& game, int frame, int tile_x, int tile_y, int x, int y,
                        int hud_line) {
  ISprite* sheet = game.sprites.get(kGroundObjectSheet);
  if (sheet == nullptr) return;
  // A refused draw keeps the sheet's last rectangle, which may lie on another
  // tile: start from "nothing drawn".
  sheet->set_bounds_at(x, y, -1);
  // The shadow goes first so that the object covers it.
  if (ConfigManager::get().display.detailLevel != 0) {
    SpriteDrawParams shadow;
    make_shadow_draw_params(shadow);
    sheet->draw(x, y, frame, &shadow);
  }
  const SpriteDrawParams plain;
  sheet->draw(x, y, frame, &plain);
  // Read after the plain draw, so the cursor is tested against the object's rectangle and not the
  // shadow's.
  const qm::shared::sprite::BoundsRect drawn = sheet->last_bounds_rect();
  mouse_cursor::pick_map_object({drawn.left, drawn.top, drawn.right, drawn.bottom}, tile_x,
                                tile_y, hud_line);
}

}  // namespace

int dynamic_object_direction(int step_x, int step_y) {
  // Zero steps are settled before the division below. A thing that does not move at all gets
  // direction 1.
  if (step_x == 0) return step_y > 0 ? 5 : 1;
  if (step_y == 0) return step_x < 0 ? 7 : 3;
  const double r = static_cast<double>(step_x) / static_cast<double>(step_y);
  // Mostly sideways movement. A ratio of exactly 3 is still diagonal, so step (3, 1) gives 4 while
  // (4, 1) gives 3.
  if (r < -kSteepRatio || r > kSteepRatio) return step_x < 0 ? 7 : 3;
  // Mostly vertical movement: step (1, 4) has ratio 0.25 and gives 5.
  if (r > -kFlatRatio && r <= kFlatRatio) return step_y < 0 ? 1 : 5;
  // A positive ratio means both steps have the same sign, so the sign of step_x alone tells 8 from
  // 4. Below, the signs differ and it tells 6 from 2.
  if (r > kFlatRatio) return step_x < 0 ? 8 : 4;
  return step_x < 0 ? 6 : 2;
}

int dynamic_object_frame(std::uint32_t now_ms, int tile_x, int tile_y, int direction) {
  // The subtraction may wrap below zero, which does no harm: unsigned wrapping keeps the value
  // modulo 4. At 1000 ms on tile (10, 13), 6 - 10 + 13 is 9, so the cycle is 1 and direction 3
  // shows frame 9.
  const std::uint32_t cycle =
      (now_ms / 150u - static_cast<std::uint32_t>(tile_x) + static_cast<std::uint32_t>(tile_y)) &
      3u;
  return static_cast<int>(cycle) + 4 * (direction - 1);
}

namespace world_layers {

// Chooses sheet, frame and blending by kind. The tile position and hud_line reach the cursor test
// only for kinds 4 and 5, so the other kinds are not offered to it here.
void draw_dynamic_object(Screen_OnGame& screen, MapCell& cell, int kind, int tile_x, int tile_y,
                         int x, int y, std::uint32_t now_ms, int hud_line) {
  if (screen.owner() == nullptr) return;
  CGame& game = *screen.owner();
  const WorldAnchorScope anchor(static_cast<float>(x), static_cast<float>(y));
  const int phase = cell.ground_object_frame;
  const SpriteDrawParams plain;

  switch (kind) {
    case 1:
    case 14:
      // When this returns true the glow and the flat fire sprite are both skipped.
      if (draw_hd_fire(tile_x, tile_y, x, y)) return;
      draw_flicker(game, x, y);
      // Each fire frame lasts three phases: 6, 7 and 8 all show frame 2.
      draw(game.effect_sprites.get(kFireEffect), x, y, phase / 3, faded(0.7f));
      break;
    case 2: {
      const auto& drift = cell.ground_object_drift;
      // The first two drift values shift the sprite in pixels; the last two are the step that
      // gives its direction.
      const int direction = dynamic_object_direction(drift[2], drift[3]);
      draw(game.sprites.get(kMovingSheet), x + drift[0], y + drift[1],
           dynamic_object_frame(now_ms, tile_x, tile_y, direction), tinted(0.7f, 170, 195, 215));
      break;
    }
    case 4:
      // Kinds 4 and 5 differ only in the frame, 0 or 1, and ignore the phase.
      draw_ground_object(game, 0, tile_x, tile_y, x, y, hud_line);
      break;
    case 5:
      draw_ground_object(game, 1, tile_x, tile_y, x, y, hud_line);
      break;
    case 6:
    case 7:
    case 15:
    case 16:
      draw(game.sprites.get(kPropSheet), x, y, phase, plain);
      break;
    case 8: {
      // Picks one of 184, 186, 188, 190 and 192 at each draw, so the glow flickers slightly under
      // the smoke drawn after it.
      const int grey = 192 - 2 * rnd(5);
      draw(game.effect_sprites.get(kGlowEffect), x, y, 1, tinted(0.7f, grey, grey, grey));
      draw(game.effect_sprites.get(kSmokeEffect), x, y, phase, faded(0.7f));
      break;
    }
    case 9:
      draw(game.effect_sprites.get(kKind9Effect), x, y, phase, faded(0.7f));
      break;
    case 10:
      // Kinds 10, 11 and 12 share one sheet at frame offsets 0, 8 and 16: phase 3 shows frame 3,
      // 11 or 19.
      if (phase >= 0) draw_jittered(game, x, y, phase);
      break;
    case 11:
      draw_jittered(game, x, y, phase + 8);
      break;
    case 12:
      draw_jittered(game, x, y, phase + 16);
      break;
    case 13:
      // This kind has only its glow here, and nothing at all while the world effects are in 3D.
      if (!qm::shared::effects::world_effects_in_3d()) draw_flicker(game, x, y);
      break;
    default:  // 3 lies there unseen; other kinds are unknown
      break;
  }
}

}  // namespace world_layers
