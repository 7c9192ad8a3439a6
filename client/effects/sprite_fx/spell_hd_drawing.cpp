/*
 * Draws the playing instances by turning elapsed time into effect frames, sampling the keys of
 * each part at that time and drawing the frames found with their weights. draw_layer walks the
 * instances once per layer and gives the matching parts to draw_one_part, which places, turns and
 * stretches them. draw_tile_loop reuses the sampling and frame drawing for an endless loop on one
 * tile, and flash_for adds up flash colours from the same instances. install_drawing_hooks
 * connects these last two to the world pass. The instance list is only read here, so finished
 * instances are skipped, not removed.
 */
#include "client/effects/sprite_fx/spell_hd_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/core/sprite_tables.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/sprite_fx/hd_fire.h"
#include "client/effects/sprite_fx/spell_hd.h"
#include "client/effects/sprite_fx/spell_hd_instances.h"
#include "client/effects/sprite_fx/spell_hd_lights.h"
#include "client/effects/sprite_fx/spell_hd_occlusion.h"
#include "client/effects/world_fx/hd_spell_flash.h"
#include "client/map3d/map3d.h"
#include "client/render/view_projection.h"

namespace spell_hd {

namespace sprite = qm::shared::sprite;
namespace render = qm::shared::render;

namespace {

constexpr float kDegrees = 57.29578f;
constexpr float kTile = 32.0f;

bool view_3d_active() { return render::view_projection_state().view_active; }

// Gives nullptr both for an id outside the table and for a definition that is not loaded, so
// callers need one test.
const spell_def* usable_definition(std::int32_t spell) {
  if (spell < 0 || spell >= kSpellCount) return nullptr;
  const spell_def& def = definitions()[static_cast<std::size_t>(spell)];
  return def.loaded ? &def : nullptr;
}

// Milliseconds since `start`, never negative (stamps wrap in 32 bits).
float elapsed_ms(std::int32_t now, std::int32_t start) {
  // Unsigned subtraction gives the right distance across the wrap: from 2147483640 to -2147483640
  // is 16 ms. A start in the future counts as 0.
  const auto diff = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(start));
  return static_cast<float>(std::max<std::int32_t>(0, diff));
}

float length(float x, float y) { return std::hypot(x, y); }

// Octant of a screen angle: nearest multiple of 45°, halves away from zero.
std::int32_t octant_of(float angle) {
  const auto o = static_cast<std::int32_t>(std::lround(angle / 45.0f));
  // The remainder of a negative number is negative, hence the added 8: -100° rounds to -2 and
  // becomes 6. Both 180° and -180° give 4.
  return ((o % 8) + 8) % 8;
}

// A screen point in the 3D camera's view; nullopt when nearer than the near plane.
std::optional<render::ScreenPoint> project_3d(const render::ViewProjectionState& view, point p) {
  float wx = p.x + view.world_origin_x;
  float wy = p.y + view.world_origin_y;
  if (view.ground_displacement) {
    const float y = p.y + view.ground_displacement(wx, wy);
    // The displacement is added before the height lookup, so the terrain is sampled at the shifted
    // position.
    wy = y + view.world_origin_y;
  }
  const float height = view.terrain_height ? view.terrain_height(wx, wy) : 0.0f;
  render::ScreenPoint out;
  render::project_to_screen(view, wx, wy, height, out);
  // The negated comparison rejects a NaN depth too.
  if (!(out.depth >= render::kNearDepth)) return std::nullopt;
  return out;
}

// `dir` is computed at most once per instance. Either draw_layer has filled it to choose the
// octant or the first part that needs it does so here, and later parts reuse it.
void draw_one_part(const CGame* game, const instance& inst, const spell_def& def, const part_def& part, float t,
                   point caster, point target, std::optional<direction_info>& dir, std::int32_t now, int vx,
                   int vy) {
  // d0 is the reference vector of the part: its length scales unit offsets and beams, and its
  // angle is subtracted from the rotation of turned parts.
  const bool own_d0 = part.d0[0] != 0.0f || part.d0[1] != 0.0f;
  const float rx = own_d0 ? part.d0[0] : def.d0[0];
  const float ry = own_d0 ? part.d0[1] : def.d0[1];
  const float r_length = length(rx, ry);

  const sampled_frames frames = sample_keys(part, t);
  if (frames.count == 0) return;

  point p = target;
  if (part.cls == 'C') {
    p = caster;
  } else if (part.cls == 'P') {
    const float dx = caster.x - target.x;
    const float dy = caster.y - target.y;
    float k = 1.0f;
    if (part.unit) {
      const float d_length = length(dx, dy);
      // Makes the offset independent of the real distance. With d0 (103, 163), about 193 long, u =
      // 0.5 lies some 96 pixels from the target however far the caster is. At a distance of 1 or
      // less the part sits on the target.
      k = d_length > 1.0f ? r_length / d_length : 0.0f;
    }
    // u runs from target to caster and v at right angles to that. With the target at (100, 100),
    // the caster at (200, 100), u = 0.5, v = 0.1 and k = 1, the point is (150, 110).
    p = {target.x + k * (part.u * dx - part.v * dy), target.y + k * (part.u * dy + part.v * dx)};
  }
  // p is relative to the view, so the view origin is added back to get world pixels.
  if (map3d::hides_point(p.x + static_cast<float>(vx), p.y + static_cast<float>(vy))) return;

  sprite::SpriteDrawParams params = make_draw_params(part, 1.0f);
  if (part.rot || part.cls == 'B') {
    if (!dir) dir = direction(target, caster);
    if (part.cls == 'B') {
      // A beam needs both a direction and a reference length to divide by, so without either it is
      // not drawn.
      if (!dir->valid || r_length < 1.0f) return;
      params.rotation = dir->angle;
      // Without the 3D view scale is 1, so a distance of 300 over a reference of 150 stretches the
      // beam to 2. In the 3D view the distance is measured after projection, and dividing by scale
      // takes out the perspective at the target.
      const float stretch = dir->distance / (dir->scale * r_length);
      if (!(stretch > 0.0f)) return;
      params.scale_x = stretch;
    } else {
      const float angle = dir->valid ? dir->angle : 0.0f;
      // Turns the part by the difference from its reference angle: d0 (103, 163) points to about
      // 57.7°, so a direction of 90° rotates by 32.3°.
      params.rotation = angle - std::atan2(ry, rx) * kDegrees;
    }
  }

  // Declared outside the branch so that it still exists when the frames are drawn at the end. The
  // anchor takes the point without `lift`, which moves only the picture.
  placement_holder holder;
  if (view_3d_active()) {
    anchor_3d(holder, p.x, p.y, p.x + static_cast<float>(vx), p.y + static_cast<float>(vy), now);
  }
  const float lifted = p.y + static_cast<float>(part.lift);
  // Floor, not truncation, keeps the remaining offset between 0 and 1 for negative positions too:
  // -3.25 becomes -4 and 0.75.
  const int x = static_cast<int>(std::floor(p.x));
  const int y = static_cast<int>(std::floor(lifted));
  params.offset_x = p.x - static_cast<float>(x);
  params.offset_y = lifted - static_cast<float>(y);
  draw_part_frames(game, inst.spell, part, frames, x, y, params);
}

}  // namespace

void draw_ground_layer(CGame* game) {
  // The lights belong to the ground pass alone, so drawing both layers adds them once.
  push_night_lights(game);
  draw_layer(game, true);
}

void draw_object_layer(CGame* game) { draw_layer(game, false); }

void draw_layer(CGame* game, bool ground) {
  if (instances().empty()) return;
  const std::int32_t now = now_ms();
  int vx = 0;
  int vy = 0;
  qm::effects::view_origin(game, vx, vy);
  for (const instance& inst : instances()) {
    if (inst.pending) continue;
    const spell_def* def = usable_definition(inst.spell);
    if (def == nullptr || !(def->fms > 0.0f)) continue;
    // The half frame puts whole values of t in the middle of a frame's time. With 41.667 ms per
    // frame, 100 ms gives about 1.9, and a start at 0 ms gives -0.5, where a key at time 0 already
    // shows.
    const float t = elapsed_ms(now, inst.start) / def->fms - 0.5f;
    if (t > static_cast<float>(def->n)) continue;
    const point caster{static_cast<float>(inst.caster_x) * kTile - static_cast<float>(vx),
                       static_cast<float>(inst.caster_y) * kTile - static_cast<float>(vy)};
    const point target{static_cast<float>(inst.target_x) * kTile - static_cast<float>(vx),
                       static_cast<float>(inst.target_y) * kTile - static_cast<float>(vy)};
    std::optional<direction_info> dir;
    std::int32_t octant = -1;
    if (def->has_oct) {
      dir = direction(target, caster);
      // When no angle can be had, as with caster and target on the same tile, the spell's own
      // default octant decides.
      octant = dir->valid ? octant_of(dir->angle) : def->oct_def;
    }
    for (const part_def& part : def->parts) {
      if (part.ground != ground) continue;
      if (part.oct >= 0 && part.oct != octant) continue;
      draw_one_part(game, inst, *def, part, t, caster, target, dir, now, vx, vy);
    }
  }
}

// Expects the keys in ascending time. An empty result means that the part shows nothing at t.
sampled_frames sample_keys(const part_def& part, float t) {
  sampled_frames out;
  const std::vector<key>& keys = part.keys;
  if (keys.empty()) return out;
  const std::size_t m = keys.size();
  const auto time = [&](std::size_t i) { return static_cast<float>(keys[i].time); };
  if (t < time(0) - 0.5f || t > time(m - 1) + 0.5f) return out;
  const auto emit = [&](std::int32_t index, float weight) {
    // Skipping a negative index leaves its neighbour in the cross-fade with its own weight, so the
    // part fades in from nothing or out to nothing.
    if (index < 0) return;
    out.indices[static_cast<std::size_t>(out.count)] = index;
    out.weights[static_cast<std::size_t>(out.count)] = weight;
    ++out.count;
  };
  if (part.multiply) {
    // Rounds to the nearest whole frame and holds the last key reached: with keys at 0, 4 and 8, t
    // = 3.6 already shows the key at 4, while 3.4 still shows the one at 0.
    const float c = std::floor(t + 0.5f);
    std::size_t i = 0;
    while (i + 1 < m && c >= time(i + 1)) ++i;
    emit(keys[i].index, 1.0f);
    return out;
  }
  if (t <= time(0)) {
    emit(keys[0].index, 1.0f);
    return out;
  }
  if (t >= time(m - 1)) {
    emit(keys[m - 1].index, 1.0f);
    return out;
  }
  // The tests above leave only times before the last key, so the loop stops with i + 1 still a
  // valid index.
  std::size_t i = 0;
  while (i + 1 < m && t >= time(i + 1)) ++i;
  const float span = time(i + 1) - time(i);
  // Equal times cannot reach here (t lies between them), but unsorted keys can.
  const float f = span > 0.0f ? (t - time(i)) / span : 1.0f;
  // Keys at 4 and 8 with t = 5 give weights 0.75 and 0.25. The two thresholds save a draw whose
  // weight would be next to nothing.
  if (f < 0.999f) emit(keys[i].index, 1.0f - f);
  if (f > 0.001f) emit(keys[i + 1].index, f);
  return out;
}

sprite::SpriteDrawParams make_draw_params(const part_def& part, float opacity) {
  sprite::SpriteDrawParams p;
  p.color_key = false;
  p.smooth = true;
  if (part.multiply) {
    p.alpha = 1.0f;
    p.blend_mode = 5;
  } else {
    // This alpha is a starting value: draw_part_frames replaces it with the sampled weight for
    // additive parts.
    p.alpha = opacity;
    p.blend_mode = 1;
  }
  p.scale = part.up > 1 ? static_cast<float>(part.up) : 1.0f;
  return p;
}

void draw_part_frames(const CGame* game, std::int32_t spell, const part_def& part, const sampled_frames& frames,
                      int x, int y, const sprite::SpriteDrawParams& params) {
  if (game == nullptr) return;
  // Enlarged parts that are neither turned nor stretched are shifted by the pivot for each step of
  // `up` beyond 1: with up = 3 and pivot_x = -20, px moves by -40.
  const bool keep_pivot = part.up > 1 && params.rotation == 0.0f && params.scale_x == 1.0f;
  const std::int32_t count = std::clamp<std::int32_t>(frames.count, 0, 2);
  for (std::int32_t s = 0; s < count; ++s) {
    const std::int32_t index = frames.indices[static_cast<std::size_t>(s)];
    // The key indices come unchecked from the document, so one beyond the frames list is skipped
    // here.
    if (index < 0 || static_cast<std::size_t>(index) >= part.frames.size()) continue;
    const frame_ref& e = part.frames[static_cast<std::size_t>(index)];
    sprite::ISprite* sheet = find_sprite(game->effect_sprites, spell, e.sprite);
    if (sheet == nullptr) continue;
    // Each sampled entry gets its own copy, so the weight of one does not carry over to the other.
    // Multiply parts keep the alpha they came with.
    sprite::SpriteDrawParams copy = params;
    if (!part.multiply) copy.alpha = frames.weights[static_cast<std::size_t>(s)];
    for (std::int32_t k = e.first; k < e.first + e.count; ++k) {
      int px = x;
      int py = y;
      if (keep_pivot) {
        const sprite::FrameRect rect = sheet->frame_rect(k);
        px += (part.up - 1) * rect.pivot_x;
        py += (part.up - 1) * rect.pivot_y;
      }
      sheet->draw(px, py, k, &copy);
    }
  }
}

direction_info direction(point target, point caster) {
  direction_info out;
  float tx = target.x;
  float ty = target.y;
  float cx = caster.x;
  float cy = caster.y;
  if (view_3d_active()) {
    const render::ViewProjectionState& view = render::view_projection_state();
    const std::optional<render::ScreenPoint> t = project_3d(view, target);
    const std::optional<render::ScreenPoint> c = project_3d(view, caster);
    // If either point cannot be projected, the result stays invalid with distance 0.
    if (!t || !c) return out;
    out.scale = view.focal_length / t->depth;
    tx = t->x;
    ty = t->y;
    cx = c->x;
    cy = c->y;
  }
  const float dx = cx - tx;
  const float dy = cy - ty;
  out.distance = length(dx, dy);
  // Below one pixel the angle would be meaningless. The distance is filled in all the same.
  if (out.distance >= 1.0f) {
    out.valid = true;
    out.angle = std::atan2(dy, dx) * kDegrees;
  }
  return out;
}

bool draw_tile_loop(const CGame* game, int tile_x, int tile_y, int screen_x, int screen_y) {
  if (game == nullptr || !ConfigManager::get().display.spellsHd) return false;
  const std::int32_t now = now_ms();
  std::int32_t variant = 100;
  const recent_cast* latest = nullptr;
  for (const recent_cast& cast : recent_casts()) {
    // The unsigned age is right across the clock's wrap, and a stamp later than now becomes huge
    // and is ignored as well.
    if (static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(cast.time) > 60000u) continue;
    if (std::abs(static_cast<std::int64_t>(cast.x) - tile_x) > 3) continue;
    if (std::abs(static_cast<std::int64_t>(cast.y) - tile_y) > 3) continue;
    // On equal stamps the later list entry wins. Without a cast in the last minute within 3 tiles
    // each way, the variant stays 100.
    if (latest == nullptr || cast.time >= latest->time) latest = &cast;
  }
  if (latest != nullptr && latest->spell == 41) variant = 101;

  const spell_def* def = usable_definition(variant);
  if (def == nullptr || def->n <= 0 || !(def->fms > 0.0f)) return false;
  if (!sprites_ready(game->effect_sprites, variant)) {
    preload(game->effect_sprites, variant);
    return true;
  }
  const float world_x = static_cast<float>(tile_x) * kTile;
  const float world_y = static_cast<float>(tile_y) * kTile;
  // A hidden tile still counts as taken over, though nothing is drawn.
  if (map3d::hides_point(world_x, world_y)) return true;

  // Whole milliseconds, at least 1 so that the modulo below never divides by zero: 24 frames of
  // 41.667 ms give 1000.
  const auto period =
      static_cast<std::uint32_t>(std::max(1.0f, std::floor(static_cast<float>(def->n) * def->fms)));
  // A fixed offset per tile keeps neighbours out of step: with a period of 1000, tile (10, 5) gets
  // 835 and tile (11, 5) gets 754.
  const std::uint32_t phase =
      (static_cast<std::uint32_t>(tile_x) * 7919u + static_cast<std::uint32_t>(tile_y) * 104729u) % period;
  const float t =
      static_cast<float>((static_cast<std::uint32_t>(now) + phase) % period) / def->fms - 0.5f;

  placement_holder holder;
  if (view_3d_active()) {
    anchor_3d(holder, static_cast<float>(screen_x), static_cast<float>(screen_y), world_x, world_y, now);
  }
  // The parts are drawn in stored order at the tile's point; class, layer and octant are not
  // looked at.
  for (const part_def& part : def->parts) {
    const sampled_frames frames = sample_keys(part, t);
    if (frames.count > 0) {
      draw_part_frames(game, variant, part, frames, screen_x, screen_y, make_draw_params(part, 1.0f));
    }
  }
  return true;
}

bool flash_for(std::int32_t object_id, std::int32_t now, sprite::SpriteDrawParams& out) {
  // 0 stands for no object; without this test it would match instances that have no target or
  // caster object.
  if (object_id == 0) return false;
  std::array<std::int32_t, 3> sum{};
  const auto add = [&](const std::vector<colour3>& list, float i) {
    if (!(i < static_cast<float>(list.size()))) return;
    const colour3& c = list[static_cast<std::size_t>(i)];
    sum[0] += c.red;
    sum[1] += c.green;
    sum[2] += c.blue;
  };
  for (const instance& inst : instances()) {
    if (inst.pending) continue;
    const spell_def* def = usable_definition(inst.spell);
    if (def == nullptr || !(def->fms > 0.0f)) continue;
    const float i = std::floor(elapsed_ms(now, inst.start) / def->fms);
    // Two separate tests, so an object that is both caster and target collects both flashes.
    if (inst.target_id == object_id) add(def->flash[0], i);
    if (inst.caster_id == object_id) add(def->flash[1], i);
  }
  const std::int32_t m = std::max({sum[0], sum[1], sum[2]});
  if (m < 2) return false;
  out = sprite::SpriteDrawParams{};
  out.alpha = static_cast<float>(std::min(m, 255)) / 255.0f;
  // Splits the sum into strength and hue: (51, 17, 0) gives alpha 0.2 and tint (255, 85, 0). Sums
  // above 255 keep their hue while alpha stays at 1.
  const float k = 255.0f / static_cast<float>(m);
  out.tint_r = static_cast<std::int16_t>(std::lround(k * static_cast<float>(sum[0])));
  out.tint_g = static_cast<std::int16_t>(std::lround(k * static_cast<float>(sum[1])));
  out.tint_b = static_cast<std::int16_t>(std::lround(k * static_cast<float>(sum[2])));
  out.tint = true;
  out.color_key = true;
  out.blend_mode = 1;
  return true;
}

namespace {
const CGame* g_drawing_game = nullptr;
}  // namespace

void install_drawing_hooks(const CGame* game) {
  g_drawing_game = game;
  // The lambda holds the bare pointer, so the hooks have to be released before the game is
  // destroyed.
  set_hd_fire_drawer([game](int tile_x, int tile_y, int x, int y) {
    return draw_tile_loop(game, tile_x, tile_y, x, y);
  });
  // The world pass stamps with its own flash clock; the effects run on now_ms.
  qm::client::hd_spell_flash::set_source(
      [](std::uint16_t object_id, std::uint32_t, sprite::SpriteDrawParams& out) {
        return flash_for(object_id, now_ms(), out);
      },
      [] { return any_active(); });
}

void release_drawing_hooks(const CGame* game) {
  // If a second game has installed its hooks meanwhile, releasing the first leaves them in place.
  if (g_drawing_game != game) return;
  g_drawing_game = nullptr;
  set_hd_fire_drawer(nullptr);
  qm::client::hd_spell_flash::set_source(nullptr);
}

}  // namespace spell_hd
