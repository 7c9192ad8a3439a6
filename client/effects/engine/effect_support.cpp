/*
 * Supplies the arithmetic and lookups that effect steps share. A moving effect hands its position
 * and carried error to step_line on successive steps, then asks arrived whether it is there; the
 * two belong together, since the stepper may pass the target and the test forgives it. The
 * distance helpers measure from the middle of the view that view_origin reports. Readers of the
 * game object fall back to zero or null without one.
 */
#include "client/effects/engine/effect_support.h"

#include <cstdlib>
#include <limits>

#include "client/base/rand_source.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/engine/effect_manager.h"
#include "client/render/renderer.h"
#include "client/assets/null_sprite.h"
#include "client/ui/hud/guide_map_layers.h"
#include "client/world/map/map_data.h"

namespace qm::effects {

std::int32_t clamp_to_i32(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

namespace {

// The 16-bit difference the distance forms compare.
int abs16(std::int64_t difference) {
  // The cast wraps, so a difference of 65536 counts as 0. Widening to int before abs keeps -32768
  // valid, as 32768.
  return std::abs(static_cast<int>(static_cast<std::int16_t>(difference)));
}

}  // namespace

int effect_rand() { return qm::shared::rand_value(); }

int spread(int n) {
  // A spread of 0 or less returns before drawing, which also avoids a modulo by zero. For n = 10
  // the result runs from -10 to 9.
  if (n <= 0) return 0;
  return effect_rand() % (2 * n) - n;
}

int tile_distance(const CGame* game, int tile_x, int tile_y) {
  int vx = 0;
  int vy = 0;
  view_origin(game, vx, vy);
  // With the view origin at (0, 0) the centre tile is (12, 9), so tile (20, 10) is max(8, 1) = 8
  // away.
  const int dx = abs16(static_cast<std::int64_t>(vx / 32 + 12) - static_cast<std::int16_t>(tile_x));
  const int dy = abs16(static_cast<std::int64_t>(vy / 32 + 9) - static_cast<std::int16_t>(tile_y));
  return dx > dy ? dx : dy;
}

int pixel_distance(const CGame* game, int x, int y) {
  int vx = 0;
  int vy = 0;
  view_origin(game, vx, vy);
  const int dx = abs16(static_cast<std::int64_t>(vx) + 400 - x);
  const int dy = abs16(static_cast<std::int64_t>(vy) + 300 - y);
  return (dx > dy ? dx : dy) / 32;
}

int detail_level() { return ConfigManager::get().display.detailLevel; }
bool reduced_motion() { return ConfigManager::get().display.reducedMotion; }

std::uint32_t frame_time(const CGame* game) { return game != nullptr ? game->now_ms : 0; }

std::uint32_t effect_clock_now(const CGame* game) {
  if (game == nullptr) return 0;
  std::uint32_t now = game->now_ms;
  // The sum is unsigned, so it wraps and stays comparable with the unsigned lag that the update
  // subtracts.
  if (game->map_data != nullptr) now += static_cast<std::uint32_t>(game->map_data->local_step_lag_ms);
  return now;
}

qm::shared::render::SFMLRenderer* sfml_renderer(const CGame* game) {
  return game != nullptr && game->renderer != nullptr ? game->renderer->get_impl() : nullptr;
}

void view_origin(const CGame* game, int& vx, int& vy) {
  vx = game != nullptr ? game->camera.x : 0;
  vy = game != nullptr ? game->camera.y : 0;
}

void step_line(int& x, int& y, int target_x, int target_y, std::int32_t& error, int budget) {
  const std::int64_t dx = static_cast<std::int64_t>(target_x) - x;
  const std::int64_t dy = static_cast<std::int64_t>(target_y) - y;
  if (dx == 0 && dy == 0) return;
  const std::int64_t sx = dx >= 0 ? 1 : -1;
  const std::int64_t sy = dy >= 0 ? 1 : -1;
  const std::int64_t adx = dx >= 0 ? dx : -dx;
  const std::int64_t ady = dy >= 0 ? dy : -dy;
  const bool x_major = adx > ady;
  const std::int64_t major = x_major ? adx : ady;
  const std::int64_t minor = x_major ? ady : adx;
  std::int64_t px = x;
  std::int64_t py = y;
  std::int64_t e = error;
  // The extra step is what allows the overshoot. From (0, 0) to (4, 2) with error 0 and budget 10,
  // five steps run and end at (5, 2) with error 2.
  const std::int64_t steps = budget < major + 1 ? budget : major + 1;
  for (std::int64_t i = 0; i < steps; ++i) {
    // The minor axis moves only once the sum exceeds the major distance; an equal sum waits for
    // the next step.
    e += minor;
    const bool move_minor = e > major;
    if (move_minor) e -= major;
    if (x_major) {
      px += sx;
      if (move_minor) py += sy;
    } else {
      py += sy;
      if (move_minor) px += sx;
    }
  }
  x = clamp_to_i32(px);
  y = clamp_to_i32(py);
  error = clamp_to_i32(e);
}

bool arrived(int x, int y, int target_x, int target_y) {
  const std::int64_t dx = static_cast<std::int64_t>(x) - target_x;
  const std::int64_t dy = static_cast<std::int64_t>(y) - target_y;
  return dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2;
}

qm::shared::sprite::ISprite& effect_sprite(const EffectManager& manager, int index) {
  // A negative index must be caught before the cast, which would turn it into a huge unsigned one.
  if (manager.extra() == nullptr || index < 0) return qm::shared::sprite::NullSprite::instance();
  return qm::hud::sprite_or_null(*manager.extra(), static_cast<std::uint64_t>(index));
}

bool has_effect_sprite(const EffectManager& manager, int index) {
  return manager.extra() != nullptr && index >= 0 &&
         manager.extra()->contains(static_cast<std::uint64_t>(index));
}

}  // namespace qm::effects
