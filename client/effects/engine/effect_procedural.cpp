/*
 * Draws the effect types that need code rather than a table row: a sprite trail, lightning bolts,
 * area marks, lenses, a light pillar and object sparks. is_procedural_effect names these types,
 * and draw_procedural_effect converts the effect's positions to screen points once and dispatches
 * on the type. Helpers work from those points, and several go on to other drawing modules.
 */
#include "client/effects/engine/effect_procedural.h"

#include <cstdint>

#include "client/core/game.h"
#include "client/effects/world_fx/spell_fx.h"
#include "client/effects/engine/effect_draw_params.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/engine/effect_screen_point.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/world_fx/levelup_animation.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/engine/object_sparks.h"
#include "client/effects/weather/weather_fx.h"
#include "client/effects/lighting/world_lights.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/world/player/player_record.h"
#include "client/map3d/view/camera_input.h"

namespace {

using qm::effects::clamp_to_i32;
using qm::effects::screen_offset;
using qm::effects::tile_screen_offset;

struct ScreenPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Where effects are drawn: current (P), previous (Q) and the
// destination tile (D), on the logical screen.
struct EffectPoints {
  ScreenPoint p;
  ScreenPoint q;
  ScreenPoint d;
  int vx = 0;
  int vy = 0;
};

// D is read as a tile here, for every type. An effect whose destination is in pixels must convert
// it itself from vx and vy, as type 220 does.
EffectPoints points_of(const CGame* game, const CEffect& effect) {
  EffectPoints out;
  qm::effects::view_origin(game, out.vx, out.vy);
  out.p = {screen_offset(effect.x, out.vx), screen_offset(effect.y, out.vy)};
  out.q = {screen_offset(effect.prev_x, out.vx), screen_offset(effect.prev_y, out.vy)};
  out.d = {tile_screen_offset(effect.dst_x, out.vx), tile_screen_offset(effect.dst_y, out.vy)};
  return out;
}

// Widening both operands first lets the sum be formed without int overflow and then limited to 32
// bits.
std::int32_t add(std::int64_t a, std::int64_t b) { return clamp_to_i32(a + b); }

// Draws six images of sprite 10 between the current and the previous position, each with its own
// random frame from the four of its direction.
void draw_trail(EffectManager& manager, const CEffect& effect, const EffectPoints& at) {
  // Each walk starts again at P; the error term carries over between walks.
  ScreenPoint steps[5];
  std::int32_t error = 0;
  for (int k = 0; k < 5; ++k) {
    int x = at.p.x;
    int y = at.p.y;
    // The walks are given lengths 15, 30, 45, 60 and 75, heading from P towards Q.
    qm::effects::step_line(x, y, at.q.x, at.q.y, error, 15 * (k + 1));
    steps[k] = {x, y};
  }
  struct Image {
    ScreenPoint point;
    float alpha;
  };
  // Listed from the longest walk back to P, so the nearer images are drawn over the farther ones.
  const Image images[] = {{steps[4], 0.25f}, {steps[3], 0.25f}, {steps[2], 1.0f},
                          {steps[1], 1.0f},  {steps[0], 0.7f},  {at.p, 0.5f}};
  const int d = map3d::camera_relative_direction(effect.direction);
  auto& sprite = qm::effects::effect_sprite(manager, 10);
  for (const Image& image : images) {
    const int frame = 4 * d + qm::effects::effect_rand() % 4 - 4;
    // Frames start at 0 for direction 1; direction 0 would give −4 to −1, and the trail then ends
    // here.
    if (frame < 0) return;
    const auto params = qm::effects::params_additive(image.alpha);
    sprite.draw(image.point.x, image.point.y, frame, &params);
  }
}

struct Bolt {
  int jitter_x;
  int jitter_y;
  int kind;
  int deviation;
};

void draw_bolts(ScreenPoint from, ScreenPoint to, const CEffect& effect, const Bolt (&bolts)[3],
                int colour) {
  WeatherFx& weather = WeatherFx::instance();
  for (const Bolt& bolt : bolts) {
    // The deviation is the bolt's largest jitter step, the colour switch
    // whether it is drawn bright.
    weather.spawn_lightning(from.x, from.y, to.x, to.y, add(effect.vx, bolt.jitter_x),
                            add(effect.vy, bolt.jitter_y), bolt.kind, bolt.deviation, colour);
  }
}

void draw_lightning(const CEffect& effect, const EffectPoints& at) {
  constexpr Bolt kOverhead[3] = {{0, 0, 1, 20}, {4, 2, 2, 20}, {-2, -2, 2, 20}};
  switch (effect.type) {
    case 143: {
      const int width = qm::shared::render::get_screen_layout().logical_width;
      // The bolt starts one screen width straight above the destination tile, whatever the screen
      // height.
      draw_bolts({at.d.x, add(at.d.y, -std::int64_t{width})}, at.d, effect, kOverhead, 0);
      return;
    }
    case 151: {
      constexpr Bolt kAcross[3] = {{0, 0, 1, 20}, {2, -2, 2, 20}, {-2, -2, 2, 20}};
      draw_bolts(at.p, at.d, effect, kAcross, 0);
      return;
    }
    default: {
      // 220: its destination is in pixels already.
      constexpr Bolt kStrike[3] = {{0, 0, 1, 15}, {4, 2, 2, 20}, {-2, -2, 2, 20}};
      const ScreenPoint end{screen_offset(effect.dst_x, at.vx), screen_offset(effect.dst_y, at.vy)};
      // The start lies 800 pixels above the end and is shifted sideways by 250 pixels for each
      // unit of value: −1 starts 250 to the left, 0 directly overhead.
      const ScreenPoint start{add(end.x, std::int64_t{effect.value} * 250), add(end.y, -800)};
      draw_bolts(start, end, effect, kStrike, 1);
      return;
    }
  }
}

// Follows the player's current tile when there is one, so the pillar moves along; otherwise it
// stands at the effect's position.
void draw_pillar(CGame* game, const CEffect& effect, const EffectPoints& at) {
  ScreenPoint ground = at.p;
  if (game != nullptr && game->player != nullptr) {
    ground = {tile_screen_offset(game->player->x, at.vx),
              tile_screen_offset(game->player->y, at.vy)};
  }
  // Progress by aux1, reaching 1 at 125. The elapsed value passed on below grows by 16 per step,
  // so the same point is 2000 there.
  const float t = static_cast<float>(effect.aux1) / 125.0f;
  const auto elapsed = static_cast<std::uint32_t>(std::int64_t{effect.aux1} * 16);
  // The simpler light pillar is the fallback for when the level-up animation reports that it did
  // not draw.
  if (!LevelUpFx::draw(game, ground.x, ground.y, elapsed)) {
    draw_light_pillar(game != nullptr ? game->renderer : nullptr, ground.x, ground.y, t);
  }
  if (game == nullptr || !is_current_map_dark(game)) return;
  // Strength of the light on dark maps: a rises to 1 over the first 15 percent, b stays at 1 until
  // 55 percent and falls to 0 at the end. At t = 0.775, a is 1 and b is 0.5, so half strength
  // remains.
  const float a = t < 0.15f ? t / 0.15f : 1.0f;
  float b = 1.0f - (t - 0.55f) / 0.45f;
  b = b < 0.0f ? 0.0f : (b > 1.0f ? 1.0f : b);
  const float s = a * b;
  if (!(s > 0.01f)) return;
  const float m = map_darkness_kind(game->map_key) == 2 ? 70.0f : 52.0f;
  push_projected_light(static_cast<float>(ground.x), static_cast<float>(ground.y) - 24.0f, 200.0f,
                       static_cast<int>(m * s), 255, 226, 150, 0.0f, 1.0f);
}

}  // namespace

// Keep this list in step with the switch in draw_procedural_effect: a type named only here would
// be claimed as procedural and then draw nothing.
bool is_procedural_effect(int type) {
  switch (type) {
    case 137:
    case 143:
    case 151:
    case 166:
    case 195:
    case 220:
    case 222:
    case 223:
    case 254:
    case 257:
      return true;
    default:
      return false;
  }
}

void draw_procedural_effect(EffectManager& manager, CEffect& effect) {
  CGame* game = manager.game();
  const EffectPoints at = points_of(game, effect);
  switch (effect.type) {
    case 137:
      draw_trail(manager, effect, at);
      return;
    case 143:
    case 151:
    case 220:
      draw_lightning(effect, at);
      return;
    case 166:
    case 195:
      if (game != nullptr) qm::client::spell_fx::draw_main(*game, effect);
      return;
    case 222:
    case 223:
      if (game != nullptr && game->renderer != nullptr) {
        // Both lens types share position and size; the last argument is true only for type 223.
        game->renderer->draw_lens(at.p.x, at.p.y, 48, effect.type == 223);
      }
      return;
    case 254:
      draw_pillar(game, effect, at);
      return;
    case 257:
      qm::effects::draw_object_sparks(manager, effect);
      return;
    default:
      return;
  }
}
