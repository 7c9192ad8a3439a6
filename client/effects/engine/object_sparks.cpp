/*
 * Draws three jagged electric lines about a base point. For a map object's id, draw_object_sparks
 * takes that point from the object's current tile, otherwise from the effect's own position, and
 * shifts it into screen coordinates. The spark ends live packed in spare fields of the effect and
 * are rolled again when the animation frame changes, while the kinks between them are rolled on
 * each draw. The segments of one effect are gathered in a shared list, which must be cleared
 * before it is filled and is handed over in one call.
 */
#include "client/effects/engine/object_sparks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/engine/effect_screen_point.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/sprite_fx/sprite_shader_fx.h"
#include "client/render/render_types.h"
#include "client/render/renderer.h"
#include "client/world/map/map_data.h"

namespace qm::effects {
namespace {

using qm::shared::render::ColoredSegment;
using qm::shared::render::RgbaColor;

constexpr RgbaColor kGlow{90, 160, 255, 110};
constexpr RgbaColor kCore{234, 244, 255, 245};
constexpr int kSparks = 3;
constexpr int kSegments = 4;

// Reused by every type-257 effect; only ever holds the one being drawn.
std::vector<ColoredSegment>& spark_lines() {
  static std::vector<ColoredSegment> lines;
  return lines;
}
[[maybe_unused]] const bool kSparkLinesReset = qm::shared::register_static_reset([] {
  spark_lines().clear();
  spark_lines().shrink_to_fit();
});

// The fields each spark keeps its start and end in.
std::int32_t& spark_start(CEffect& effect, int spark) {
  // The effect's own fields serve as storage here, so writing prev_x, dst_x or vx for another
  // purpose would move a spark until the next roll.
  return spark == 0 ? effect.prev_x : spark == 1 ? effect.dst_x : effect.vx;
}
std::int32_t& spark_end(CEffect& effect, int spark) {
  return spark == 0 ? effect.prev_y : spark == 1 ? effect.dst_y : effect.vy;
}

// With non-negative rolls a start lies within 5 pixels sideways and 26 up or down, and its end
// about 12 pixels away, flattened to 0.7 vertically. The clamp holds the end in the same box, so a
// spark may shrink: start (5, 0) with angle 0 aims at (17, 0), is clamped to (5, 0) and is then
// skipped for having no length.
void make_sparks(CEffect& effect) {
  for (int spark = 0; spark < kSparks; ++spark) {
    const int a = effect_rand() % 11 - 5;
    const int b = effect_rand() % 53 - 26;
    const double theta = (effect_rand() % 360) * 3.14159265 / 180.0;
    const int ex = std::clamp(a - static_cast<int>(std::cos(theta) * -12.0), -5, 5);
    const int ey = std::clamp(b - static_cast<int>(std::sin(theta) * -12.0 * 0.7), -26, 26);
    spark_start(effect, spark) = pack_spark_point(a, b);
    spark_end(effect, spark) = pack_spark_point(ex, ey);
  }
}

// Truncated toward zero and held to i32 (decoded fields may be anything).
std::int32_t to_pixel(double v) {
  // The negated tests also catch NaN, which ends here as the smallest value instead of reaching an
  // undefined cast.
  if (!(v > -2147483648.0)) return std::numeric_limits<std::int32_t>::min();
  if (!(v < 2147483647.0)) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}

// Held in 64 bits so that adding the glow offset to a point at the edge of i32 cannot overflow;
// add_line narrows the result.
struct Pixel {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

void add_line(const Pixel& from, const Pixel& to, const RgbaColor& colour) {
  spark_lines().push_back(ColoredSegment{clamp_to_i32(from.x), clamp_to_i32(from.y),
                                         clamp_to_i32(to.x), clamp_to_i32(to.y), colour});
}

void add_spark_lines(CEffect& effect, int spark, std::int32_t bx, std::int32_t by) {
  const SparkPoint start = unpack_spark_point(spark_start(effect, spark));
  const SparkPoint end = unpack_spark_point(spark_end(effect, spark));
  const double sx = static_cast<double>(bx) + start.x;
  const double sy = static_cast<double>(by) + start.y;
  const double dx = (static_cast<double>(bx) + end.x) - sx;
  const double dy = (static_cast<double>(by) + end.y) - sy;
  const double len = std::sqrt(dx * dx + dy * dy);
  // Also keeps the divisions below away from zero.
  if (len < 1.0) return;
  const double nx = -dy / len;
  const double ny = dx / len;

  Pixel points[kSegments + 1];
  for (int j = 0; j <= kSegments; ++j) {
    // Only the three inner points are pushed sideways, so the line still meets both packed ends.
    const int jitter = (j == 0 || j == kSegments) ? 0 : effect_rand() % 7 - 3;
    points[j] = {to_pixel(sx + j * 0.25 * dx + jitter * nx),
                 to_pixel(sy + j * 0.25 * dy + jitter * ny)};
  }
  // The unit normal rounded to whole pixels sets the glow lines beside the core: a level spark has
  // normal (0, 1) and glows one pixel above and below.
  Pixel offset{std::lround(nx), std::lround(ny)};
  if (offset.x == 0 && offset.y == 0) offset = {1, 0};

  for (int j = 0; j < kSegments; ++j) {
    const Pixel& p = points[j];
    const Pixel& q = points[j + 1];
    add_line({p.x + offset.x, p.y + offset.y}, {q.x + offset.x, q.y + offset.y}, kGlow);
    add_line({p.x - offset.x, p.y - offset.y}, {q.x - offset.x, q.y - offset.y}, kGlow);
    add_line(p, q, kCore);
  }
}

}  // namespace

// Survives the round trip while x + 128 is not negative and y + 128 stays in 0..999: (-5, 26)
// becomes 123154, which unpacks as 123 - 128 and 154 - 128.
std::int32_t pack_spark_point(int x, int y) { return (x + 128) * 1000 + (y + 128); }

SparkPoint unpack_spark_point(std::int32_t packed) {
  return {packed / 1000 - 128, packed % 1000 - 128};
}

void draw_object_sparks(EffectManager& manager, CEffect& effect) {
  if (SpriteShaderFx::drawn_this_frame(static_cast<std::uint16_t>(effect.value2))) return;
  CGame* game = manager.game();

  std::int64_t base_x = effect.x;
  std::int64_t base_y = effect.y;
  const CMapData* map = game != nullptr ? game->map_data.get() : nullptr;
  // The range test guards the table lookups; without a usable id or map the effect's stored
  // position stands.
  if (effect.value2 >= 1 && effect.value2 < kObjectIdTableSize && map != nullptr) {
    const auto id = static_cast<std::size_t>(effect.value2);
    const std::int32_t tx = map->x_by_id[id];
    const std::int32_t ty = map->y_by_id[id];
    std::string name;
    std::int16_t type = 0;
    std::uint16_t found = 0;
    // The id must match as well, since another object may by now occupy the tile.
    const bool present = tx > 0 && ty > 0 &&
                         map->get_object_at(tx, ty, name, type, nullptr, found) &&
                         found == effect.value2;
    if (!present) {
      effect.frame = static_cast<std::int8_t>(effect.frame_max + 1);
      return;
    }
    // Widened before multiplying so a large tile cannot overflow; tile (10, 20) gives (320, 605).
    base_x = std::int64_t{tx} * 32;
    base_y = std::int64_t{ty} * 32 - 35;
  }
  int vx = 0;
  int vy = 0;
  view_origin(game, vx, vy);
  const std::int32_t bx = screen_offset(base_x, vx);
  const std::int32_t by = screen_offset(base_y, vy);

  // aux1 remembers the frame the ends were rolled for, so repeated draws within one frame keep
  // them.
  if (effect.aux1 != effect.frame) {
    make_sparks(effect);
    effect.aux1 = effect.frame;
  }
  std::vector<ColoredSegment>& lines = spark_lines();
  lines.clear();
  for (int spark = 0; spark < kSparks; ++spark) add_spark_lines(effect, spark, bx, by);
  if (game != nullptr && game->renderer != nullptr) {
    game->renderer->draw_lines(lines.data(), static_cast<std::int32_t>(lines.size()), true);
  }
}

}  // namespace qm::effects
