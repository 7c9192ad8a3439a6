// The lights effects give off on dark maps and the glows they cast on the
// ground of every map, drawn before the world objects.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "client/assets/sprite.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_draw_params.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/engine/light_cluster.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/sprite_fx/spell_hd_lights.h"
#include "client/effects/engine/map3d_effect_anchor.h"

namespace {

using qm::effects::SpriteDrawParams;

// 0..1; a NaN ratio (an empty animation) counts as the start.
float clamp_unit(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }

// The divisor is one more than frame_max, so the last frame stays below 1: with frame_max 9, frame
// 5 gives 0.5 and frame 9 gives 0.9. Frames below zero count as 0.
float progress(const CEffect& e) {
  return clamp_unit(static_cast<float>(e.frame) / (static_cast<float>(e.frame_max) + 1.0f));
}

// Runs from 1 down towards 0 and is used to shrink a light with age. A NaN ratio yields 0 here
// too, so in that case the light is off rather than full.
float remaining(const CEffect& e) {
  return clamp_unit(1.0f - static_cast<float>(e.frame) / (static_cast<float>(e.frame_max) + 1.0f));
}

struct ClusterColour {
  float red, green, blue;
};
// Indexed in parallel with the clusters array in light_pass, so the order and the number of
// entries must match there.
constexpr std::array<ClusterColour, 3> kClusterColours = {{
    {135, 154, 170},  // storms and sparks
    {107, 111, 87},   // type 80
    {206, 162, 163},  // type 34
}};

constexpr float kPi = 3.14159265358979f;

float to_float(std::int64_t v) { return static_cast<float>(v); }

// Some types push a light of their own; others are gathered into one of three clusters, each
// giving at most one light at the end. Own lights are moved to view coordinates at once, while
// clusters collect world positions and are moved after resolving.
void light_pass(const CGame& game, const EffectManager& manager, int vx, int vy) {
  std::array<LightCluster, 3> clusters;
  const float fvx = static_cast<float>(vx);
  const float fvy = static_cast<float>(vy);
  for (int i = 0; i < EffectManager::kSlots; ++i) {
    const CEffect* e = manager.slot(i);
    if (e == nullptr || e->suppressed != 0) continue;
    const float x = static_cast<float>(e->x);
    const float y = static_cast<float>(e->y);
    switch (e->type) {
      case 7:
        spell_hd::push_light_if_dark(&game, x - fvx, y - fvy, remaining(*e) * 506.0f, 117, 100, 139, 18);
        break;
      case 100:
        spell_hd::push_light_if_dark(&game, x - fvx, y - fvy, 506.0f, 117, 100, 139, 10);
        break;
      case 166:
      case 195: {
        // Half a sine wave over the animation: dark at the start, full strength at the middle and
        // fading again towards the end. With frame_max 9, frame 5 gives 1.
        const float s = std::sin(progress(*e) * kPi);
        // The destination is a tile, 32 pixels wide, and 16 moves to its centre: tile 10 with a
        // view origin of 100 gives 320 + 16 − 100 = 236. The 64-bit sum cannot overflow before it
        // becomes a float.
        const float lx = to_float(std::int64_t{e->dst_x} * 32 + 16 - vx);
        const float ly = to_float(std::int64_t{e->dst_y} * 32 + 16 - vy);
        if (e->type == 166) {
          spell_hd::push_light_if_dark(&game, lx, ly, 937.0f * s, 133, 115, 74, 30);
        } else {
          spell_hd::push_light_if_dark(&game, lx, ly, 574.0f * s, 68, 95, 115, 30);
        }
        break;
      }
      case 34:
        clusters[2].add(900.0f, x, to_float(std::int64_t{e->y} + 40));
        break;
      case 47:
      case 48:
      case 49: {
        // Derives the height of the light from value. Up to value 23, n is 0 and the light sits at
        // y + 220; value 40 gives n = 5 and y + 220 − 140 = y + 80, so it rises faster as value
        // grows.
        const std::int64_t n = std::max<std::int64_t>(0, (std::int64_t{e->value} - 20) / 4);
        clusters[0].add(220.0f, x, to_float(std::int64_t{e->y} + 220 - 2 * n * (n + 9)));
        break;
      }
      case 71:
        clusters[0].add(260.0f, x, y);
        break;
      case 72:
        clusters[0].add(remaining(*e) * 600.0f, x, y);
        break;
      case 80:
        clusters[1].add(remaining(*e) * 220.0f, x, y);
        break;
      default:
        break;
    }
  }
  for (std::size_t c = 0; c < clusters.size(); ++c) {
    float cx = 0.0f;
    float cy = 0.0f;
    float spread = 0.0f;
    // A cluster that collected no noticeable weight gives no light; its output variables are then
    // left at 0 and not used.
    if (!clusters[c].resolve(cx, cy, spread)) continue;
    const ClusterColour& colour = kClusterColours[c];
    spell_hd::push_light_if_dark(&game, cx - fvx, cy - fvy, clusters[c].weight, colour.red, colour.green,
                                 colour.blue, spread);
  }
}

// ---- ground glows

enum class GlowAt : std::uint8_t { kEffect, kDestinationTile };
// Decides which of the last three GlowRow fields matter: kFadeOut reads last_bright and
// offset_base, kOffset reads offset_base, and kAdditive reads alpha.
enum class GlowRule : std::uint8_t {
  // Additive(1) up to `last_bright`, then the colour offset `offset_base` − frame.
  kFadeOut,
  kOffset,
  kAdditive,
};

struct GlowRow {
  std::int16_t type;
  std::int16_t sprite;
  bool own_frame;  // else frame 1
  GlowAt at;
  // Added to the y coordinate in pixels, for both anchor kinds.
  std::int16_t lift;
  // Treats the effect's destination as a step per frame instead of a tile: frame 3 with dst_x 4
  // shifts the glow by 12 pixels. It is honoured only for rows at the effect's position.
  bool drift;       // moved by frame × destination per frame
  bool needs_start;  // nothing while the frame is negative
  GlowRule rule;
  float alpha;
  std::int8_t last_bright;
  std::int8_t offset_base;
};

constexpr GlowAt kAtEffect = GlowAt::kEffect;
constexpr GlowAt kAtTile = GlowAt::kDestinationTile;
constexpr GlowRule kFade = GlowRule::kFadeOut;
constexpr GlowRule kOffset = GlowRule::kOffset;
constexpr GlowRule kAdd = GlowRule::kAdditive;

// Type 5 as an example of the fade: frames 0 to 5 are additive, then the offset is 1 at frame 6, 0
// at frame 7 and −1 at frame 8. Each type may have one row, because the index below keeps only the
// last.
constexpr GlowRow kGlowRows[] = {
    {5, 0, false, kAtEffect, 30, false, true, kFade, 1.0f, 5, 7},
    {6, 0, false, kAtEffect, 30, false, true, kFade, 1.0f, 7, 9},
    {10, 0, false, kAtEffect, 30, false, true, kFade, 1.0f, 7, 9},
    {7, 0, false, kAtEffect, 30, false, true, kFade, 1.0f, 1, 2},
    {16, 0, false, kAtEffect, 30, false, false, kOffset, 1.0f, 0, -5},
    {61, 0, false, kAtEffect, 30, false, false, kOffset, 1.0f, 0, -5},
    {66, 0, false, kAtEffect, 30, false, false, kOffset, 1.0f, 0, -5},
    {100, 0, false, kAtEffect, 30, false, false, kOffset, 1.0f, 0, -5},
    {110, 0, false, kAtEffect, 30, false, false, kOffset, 1.0f, 0, -5},
    {120, 0, false, kAtEffect, 30, false, false, kOffset, 1.0f, 0, -5},
    {130, 0, false, kAtEffect, 30, false, false, kOffset, 1.0f, 0, -5},
    {137, 0, false, kAtEffect, 30, false, false, kOffset, 1.0f, 0, -5},
    {69, 0, false, kAtEffect, 30, false, false, kAdd, 0.25f, 0, 0},
    {70, 0, false, kAtEffect, 30, false, false, kAdd, 0.25f, 0, 0},
    {40, 0, false, kAtEffect, 0, false, true, kFade, 1.0f, 5, 7},
    {56, 0, false, kAtEffect, 0, false, true, kFade, 1.0f, 5, 7},
    {52, 24, true, kAtEffect, 0, false, true, kAdd, 1.0f, 0, 0},
    {57, 30, true, kAtEffect, 0, false, true, kAdd, 1.0f, 0, 0},
    {74, 75, true, kAtEffect, 35, false, false, kAdd, 1.0f, 0, 0},
    {75, 76, true, kAtEffect, 0, true, false, kAdd, 0.25f, 0, 0},
    {76, 77, true, kAtEffect, 0, true, false, kAdd, 0.25f, 0, 0},
    {77, 78, true, kAtEffect, 0, true, false, kAdd, 0.25f, 0, 0},
    {150, 58, true, kAtTile, 0, false, false, kAdd, 1.0f, 0, 0},
    {180, 59, true, kAtTile, 0, false, false, kAdd, 1.0f, 0, 0},
    {190, 59, true, kAtTile, 0, false, false, kAdd, 1.0f, 0, 0},
    {177, 102, true, kAtTile, 30, false, false, kAdd, 1.0f, 0, 0},
    {183, 95, true, kAtTile, 40, false, false, kAdd, 1.0f, 0, 0},
};

// One past the highest type, so types 0 to 257 can be used directly as subscripts.
constexpr int kTypeLimit = 258;

// Row of each effect type, −1 for none.
const std::array<std::int8_t, kTypeLimit>& glow_row_index() {
  // Built on the first call and kept for the rest of the run. Row numbers are stored in signed
  // bytes, which limits the table to 128 rows.
  static const std::array<std::int8_t, kTypeLimit> index = [] {
    std::array<std::int8_t, kTypeLimit> table{};
    // Needed because a zeroed entry would point at row 0 and give every unlisted type that glow.
    table.fill(-1);
    for (std::size_t i = 0; i < std::size(kGlowRows); ++i) {
      table[static_cast<std::size_t>(kGlowRows[i].type)] = static_cast<std::int8_t>(i);
    }
    return table;
  }();
  return index;
}

// Null means the type casts no ground glow, which also covers types outside the index. The pointer
// refers to the constant table and stays valid.
const GlowRow* glow_row(int type) {
  if (type < 0 || type >= kTypeLimit) return nullptr;
  const int row = glow_row_index()[static_cast<std::size_t>(type)];
  return row < 0 ? nullptr : &kGlowRows[row];
}

int clamp_i32(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

SpriteDrawParams glow_params(const GlowRow& row, int frame) {
  switch (row.rule) {
    case GlowRule::kFadeOut:
      if (frame <= row.last_bright) return qm::effects::params_additive(1.0f);
      return qm::effects::params_offset(row.offset_base - frame, row.offset_base - frame,
                                        row.offset_base - frame);
    case GlowRule::kOffset:
      return qm::effects::params_offset(row.offset_base, row.offset_base, row.offset_base);
    case GlowRule::kAdditive:
      break;
  }
  return qm::effects::params_additive(row.alpha);
}

// Coordinates are computed in 64 bits and clamped only at the draw call, so far-off positions or a
// long drift do not overflow on the way.
void draw_glow(const Map3dEffectPlacement& placed, const EffectManager& manager, const GlowRow& row,
               int vx, int vy) {
  const CEffect& e = placed.effect();
  std::int64_t x = 0;
  std::int64_t y = 0;
  if (row.at == GlowAt::kDestinationTile) {
    x = std::int64_t{e.dst_x} * 32 - vx;
    y = std::int64_t{e.dst_y} * 32 - vy + row.lift;
  } else {
    x = std::int64_t{e.x} - vx;
    y = std::int64_t{e.y} - vy + row.lift;
    if (row.drift) {
      x += std::int64_t{e.frame} * e.dst_x;
      y += std::int64_t{e.frame} * e.dst_y;
    }
  }
  const SpriteDrawParams params = glow_params(row, e.frame);
  // A named object, so that it lasts until the sprite has been drawn; as a temporary it would end
  // before the draw.
  const Map3dEffectDrawScope scope(placed, true);
  qm::effects::effect_sprite(manager, row.sprite)
      .draw(clamp_i32(x), clamp_i32(y), row.own_frame ? e.frame : 1, &params);
}

}  // namespace

// Returns the weighted centre and, as spread, the standard deviation of the positions around it.
// Equal weights at x = 0 and x = 20 on one height give centre 10, variance 200 − 100 = 100 and
// spread 10.
bool LightCluster::resolve(float& centre_x, float& centre_y, float& spread) const {
  // Written as a negated comparison so that a NaN weight is refused as well; it also keeps the
  // divisions below away from zero.
  if (!(weight > 1.0f)) return false;
  centre_x = sum_x / weight;
  centre_y = sum_y / weight;
  const float variance =
      sum_xx / weight - centre_x * centre_x + sum_yy / weight - centre_y * centre_y;
  // Rounding can push the variance of nearly coincident points slightly below zero, and the square
  // root of that would be NaN.
  spread = std::sqrt(std::max(0.0f, variance));
  return true;
}

// Only the light pass depends on a dark map and a game object. The glow loop runs either way, in
// slot order, with the same view origin.
void EffectManager::draw_lights() {
  int vx = 0;
  int vy = 0;
  qm::effects::view_origin(game_, vx, vy);
  if (game_ != nullptr && is_current_map_dark(game_)) light_pass(*game_, *this, vx, vy);

  for (int i = 0; i < kSlots; ++i) {
    const CEffect* e = slot(i);
    if (e == nullptr || e->suppressed != 0) continue;
    const GlowRow* row = glow_row(e->type);
    if (row == nullptr || (row->needs_start && e->frame < 0)) continue;
    const Map3dEffectPlacement placed(game_, *e);
    if (placed.hidden()) continue;
    draw_glow(placed, *this, *row, vx, vy);
  }
}
