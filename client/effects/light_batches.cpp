// Finds the light fixtures near the view, projects them through the
// world-turn view and queues them for the fixture drawing; while the map is
// dark each also lights its surroundings through the world light list.
#include "client/effects/light_batches.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/lighting/mix32.h"
#include "client/effects/lighting/world_lights.h"
#include "client/map3d/world_turn_view.h"
#include "client/render/view_projection.h"

namespace {

// Gathers wall lamps, lamp models and fires near the view's focus into lists for drawing, and
// pushes light for them while lights are on. The two queue entry points empty these lists, check
// that the view applies and hand over to collect_light_fixtures, which walks the map's wall lamp
// rows and then the placed models, matched by name. Lamp posts take another path: queue_lamp_post
// adds them one at a time, and they stay until clear_light_batches or a reset. The lists share one
// state with the fire level that queue_fire_model reads, so that level must be set first.
constexpr std::string_view kBadViewWarning =
    "[Light] world-turn view is not usable (non-finite or flat); light fixtures skipped";
constexpr std::string_view kBadTransformWarning =
    "[Light] model transform is not finite; light fixture skipped: ";

// Fixtures farther than this from the focus on either axis are not looked at.
constexpr float kReach = 1400.0f;
constexpr float kTwoPi = 6.2831853f;

struct BatchState {
  std::vector<LightFixtureEntry> lamp_posts;
  std::vector<WallLampEntry> wall_lamps;
  std::vector<LightFixtureEntry> lamp_models;
  std::vector<FireModelEntry> fires;
  float fire_level = 0.0f;
  // False until the first collection, so even an empty map name gets its rows built.
  bool tracking = false;
  std::string map;
  std::vector<const WallLampRow*> map_rows;
  // One warning per kind until the cause goes away or the map changes.
  bool warned_view = false;
  bool warned_transform = false;
};

BatchState& state() {
  static BatchState s;
  return s;
}

[[maybe_unused]] const bool kBatchReset =
    qm::shared::register_static_reset([] { state() = BatchState{}; });

// NaN becomes 0, and the clamp keeps the value inside a 32-bit integer, since a larger float has
// no defined result there.
int round_light(float v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -2.0e9f, 2.0e9f)));
}

// Takes 24 bits because a float holds integers of that size exactly; the result lies in [0, 1) and
// never rounds up to 1.
float unit_hash(std::uint32_t v) {
  return static_cast<float>(mix32(v) & 0xFFFFFFu) * (1.0f / 16777216.0f);
}

std::uint32_t truncated(float v) {
  // Done in double, since 2147483647 has no exact float and the upper bound would round past the
  // integer range. A negative value wraps: -1.5 becomes -1 and then 4294967295.
  const double d = std::clamp(static_cast<double>(v), -2147483648.0, 2147483647.0);
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(d));
}

// Fractions are dropped first, so a fixture that stays within one world pixel keeps its hash, and
// with it its flicker phase, from frame to frame.
std::uint32_t point_hash(float x, float y) {
  return (truncated(y) * 19349663u) ^ (truncated(x) * 73856093u);
}

bool near_focus(float x, float y, float fx, float fy) {
  return std::fabs(x - fx) <= kReach && std::fabs(y - fy) <= kReach;
}

struct Projected {
  float x = 0.0f;
  float y = 0.0f;
  float depth = 0.0f;
};

// A world point (world pixels, height) through the world-turn view.
bool project_world(const WorldTurnView& v, float x, float y, float height, Projected& out) {
  return project_to_screen(v, x - v.origin_x, y - v.origin_y, height, out.x, out.y, out.depth);
}

bool all_finite(const float* values, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

bool view_usable(const WorldTurnView& v) {
  const float scalars[] = {v.origin_x,  v.origin_y,    v.focus_x, v.focus_y, v.view_width,
                           v.view_height, v.cx,         v.cy,      v.f,       v.pivot_row,
                           v.stretch,     v.eye_x,      v.eye_y,   v.eye_height};
  // A zero stretch would divide the stored flame heights by zero.
  return all_finite(scalars, std::size(scalars)) && all_finite(v.forward, 3) &&
         all_finite(v.right, 3) && all_finite(v.up, 3) && v.stretch != 0.0f;
}

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float h = 0.0f;
};

// Model space (x, up, z) to world (x, y, height).
Vec3 transform_point(const float (&m)[16], const float (&p)[3]) {
  // The matrix is stored by columns, with the translation in m[12] to m[14]. m[14] is thus the
  // height of the model's origin, which the callers use as the foot of a lamp or fire.
  return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12],
          m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
          m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]};
}

std::string_view model_base_name(const std::string& name) {
  const std::string_view all(name);
  return all.substr(0, all.find('|'));
}

void rebuild_map_rows(BatchState& s, const std::string& map_name) {
  s.tracking = true;
  s.map = map_name;
  s.map_rows.clear();
  s.warned_transform = false;
  for (const WallLampRow& row : wall_lamp_rows()) {
    if (map_name == row.map) s.map_rows.push_back(&row);
  }
}

void queue_wall_lamp(const WorldTurnView& v, const WallLampRow& row, bool lights_on, float t,
                     float fx, float fy) {
  if (!near_focus(row.x, row.y, fx, fy)) return;
  const float ex = v.origin_x + v.eye_x - row.x;
  const float ey = v.origin_y + v.eye_y - row.y;
  // Floored at 1 so an eye right above the lamp does not divide by zero.
  const float length = std::max(std::sqrt(ex * ex + ey * ey), 1.0f);
  // With a unit direction (dx, dy) this starts from the cosine between where the lamp faces and
  // where the eye is. It ramps up from 0.05 to 0.3, so 0.175 gives u = 0.5 and a facing of 0.5; a
  // lamp seen from behind gets 0 and is dropped.
  const float u = std::clamp(((ex * row.dx + ey * row.dy) / length - 0.05f) * 4.0f, 0.0f, 1.0f);
  const float facing = u * u * (3.0f - 2.0f * u);
  if (!(facing > 0.0f)) return;

  Projected flame;
  Projected lower;
  Projected front;
  // The flame sits 4 pixels out from the wall. The point 24 pixels out is used only for depth, so
  // the lamp does not sink into the wall it hangs on.
  if (!project_world(v, row.x + 4.0f * row.dx, row.y + 4.0f * row.dy, row.z, flame) ||
      !project_world(v, row.x, row.y, row.z2, lower) ||
      !project_world(v, row.x + 24.0f * row.dx, row.y + 24.0f * row.dy, row.z, front)) {
    return;
  }
  if (flame.x < -150.0f || flame.x > v.view_width + 150.0f || flame.y < -150.0f ||
      flame.y > v.view_height + 250.0f) {
    return;
  }
  const float scale = v.f / lower.depth;
  const float depth = std::clamp(qm::shared::render::normalize_depth(front.depth), 0.0f, 1.0f);
  const auto i = static_cast<float>(row.row);
  const float flicker = flicker_wave(t, 9.0f, 1.7f * i + 0.3f);
  // Queued before the lights_on check, so the fixture is in the list with lights off too; only the
  // light on its surroundings depends on them.
  state().wall_lamps.push_back(
      WallLampEntry{flame.x, flame.y, scale, depth, facing, flicker, row.row});
  if (!lights_on) return;

  const float jx = 4.0f * flicker_wave(t, 5.4f, 5.3f * i);
  const float jy = 2.4f * flicker_wave(t, 4.5f, 2.9f * i + 1.0f);
  const float size = 200.0f * scale;
  const float power = (1.0f + 0.01f * flicker) * 1.5f * facing;
  // At full facing and zero flicker the power is 1.5, so this light gets a strength of 150 and the
  // one at the lower point 90.
  push_light(round_light(flame.x + jx), round_light(flame.y + 6.0f * scale + jy),
             round_light((1.0f + 0.05f * flicker) * size), round_light(100.0f * power), 255, 140,
             60, 0.45f, 1.0f);
  push_light(round_light(lower.x + 0.5f * jx), round_light(lower.y), round_light(0.75f * size),
             round_light(60.0f * power), 255, 140, 60, 0.4f, 0.7f);
}

void queue_lamp_model(const WorldTurnView& v, const LampModelKind& kind,
                      const float (&m)[16], float t, float fx, float fy) {
  for (int p = 0; p < kind.point_count; ++p) {
    const Vec3 w = transform_point(m, kind.points[p]);
    if (!near_focus(w.x, w.y, fx, fy)) continue;
    Projected lamp;
    Projected base;
    if (!project_world(v, w.x, w.y, w.h, lamp) || !project_world(v, w.x, w.y, m[14], base)) {
      continue;
    }
    if (lamp.x < -200.0f || lamp.x > v.view_width + 200.0f || lamp.y < -250.0f ||
        lamp.y > v.view_height + 250.0f) {
      continue;
    }
    const float scale = v.f / base.depth;
    const std::uint32_t hash = point_hash(w.x, w.y);
    const float q = static_cast<float>(hash % 997u) * 0.01f;
    const float flicker = 1.0f + 0.02f * flicker_wave(t, 1.0f, q);
    push_light(round_light(base.x), round_light(base.y), round_light(255.0f * scale),
               round_light(150.0f * flicker), 255, 206, 150, 0.33f, 1.07f);
    push_light(round_light(lamp.x), round_light(lamp.y), round_light(45.0f * scale),
               round_light(27.0f * flicker), 255, 206, 150, 0.35f, 1.0f);
    // Pulled 24 units nearer so the lamp is not hidden by its own model.
    const float depth =
        std::clamp(qm::shared::render::normalize_depth(lamp.depth - 24.0f), 0.0f, 1.0f);
    state().lamp_models.push_back(LightFixtureEntry{lamp.x, lamp.y, scale, depth, flicker, hash});
  }
}

// Lamp posts are left alone: queue_lamp_post adds them separately, and clearing them here could
// drop posts already queued.
void clear_collected(BatchState& s) {
  s.wall_lamps.clear();
  s.lamp_models.clear();
  s.fires.clear();
}

}  // namespace

const std::vector<LightFixtureEntry>& lamp_post_batch() { return state().lamp_posts; }
const std::vector<WallLampEntry>& wall_lamp_batch() { return state().wall_lamps; }
const std::vector<LightFixtureEntry>& lamp_model_batch() { return state().lamp_models; }
const std::vector<FireModelEntry>& fire_model_batch() { return state().fires; }
float batch_fire_level() { return state().fire_level; }

void queue_light_batches(const CGame& game) {
  // Cleared before the checks, so turning the view off leaves no stale fixtures behind.
  clear_collected(state());
  if (!map3d::flag_a() || !world_turn_view().on) return;
  collect_light_fixtures(game.map_key, is_map_dark_cached(game), fire_fade_level(game));
}

// The same collection for a map given by name, with no game object; maps of a darkness kind other
// than 1 get empty lists.
void queue_select_light_batches(const std::string& map_name, bool lights_on) {
  clear_collected(state());
  if (!world_turn_view().on || map_darkness_kind(map_name) != 1) return;
  collect_light_fixtures(map_name, lights_on, smoothstep());
}

// Only appends, so the caller must clear the lists first.
void collect_light_fixtures(const std::string& map_name, bool lights_on, float fire_level) {
  BatchState& s = state();
  // Must come before the model loop, because queue_fire_model reads it for the strength of its
  // lights.
  s.fire_level = fire_level;
  if (!s.tracking || s.map != map_name) rebuild_map_rows(s, map_name);

  const WorldTurnView& v = world_turn_view();
  if (!view_usable(v)) {
    if (!s.warned_view) qm::logger::write(0, qm::logger::warn, kBadViewWarning);
    s.warned_view = true;
    return;
  }
  s.warned_view = false;

  const float t = seconds_of_day();
  const float fx = v.origin_x + v.focus_x;
  const float fy = v.origin_y + v.focus_y;
  for (const WallLampRow* row : s.map_rows) queue_wall_lamp(v, *row, lights_on, t, fx, fy);

  const float intensity = map_darkness_kind(map_name) == 2 ? 0.5f : 1.0f;
  for (const map3d::ModelObject& object : map3d::model_objects()) {
    const std::string_view name = model_base_name(object.name);
    const FireModelKind* fire = nullptr;
    // There is no early exit, so if two kinds share a model name the last one wins.
    for (const FireModelKind& kind : fire_model_kinds()) {
      if (name == kind.model) fire = &kind;
    }
    const LampModelKind* lamp = nullptr;
    // Fire kinds take precedence, and lamp models are looked up only while lights are on, unlike
    // wall lamps and fires, which can be queued without them.
    if (fire == nullptr && lights_on) {
      for (const LampModelKind& kind : lamp_model_kinds()) {
        if (name == kind.model) lamp = &kind;
      }
    }
    if (fire == nullptr && lamp == nullptr) continue;
    if (!all_finite(object.transform, 16)) {
      if (!s.warned_transform) {
        qm::logger::write(0, qm::logger::warn, std::string(kBadTransformWarning) + object.name);
      }
      s.warned_transform = true;
      continue;
    }
    if (fire != nullptr) {
      if (fire_level > 0.004f) {
        queue_fire_model(*fire, object.transform, lights_on, fx, fy, intensity);
      }
    } else {
      queue_lamp_model(v, *lamp, object.transform, t, fx, fy);
    }
  }
}

void queue_fire_model(const FireModelKind& kind, const float (&m)[16], bool lights_on,
                      float focus_x, float focus_y, float intensity) {
  const WorldTurnView& v = world_turn_view();
  if (!all_finite(m, 16) || !view_usable(v)) return;
  const Vec3 fire = transform_point(m, kind.offset);
  if (!near_focus(fire.x, fire.y, focus_x, focus_y)) return;
  Projected at;
  if (!project_world(v, fire.x, fire.y, fire.h, at)) return;
  if (at.x < -400.0f || at.x > v.view_width + 400.0f || at.y < -300.0f ||
      at.y > v.view_height + 900.0f) {
    return;
  }

  const float u = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
  FireModelEntry entry;
  entry.kind = &kind;
  entry.x = at.x;
  entry.y = at.y;
  entry.scale = u * v.f / at.depth;
  // How far the fire can extend sideways from the model's origin. With offsets 30 and 40, an extra
  // radius of 10 and u = 1 the depth is pulled 60 + 24 = 84 nearer, but never below 16.
  const float reach = std::hypot(kind.offset[0], kind.offset[2]) + kind.extra_radius;
  entry.depth =
      qm::shared::render::normalize_depth(std::max(at.depth - (reach * u + 24.0f), 16.0f));
  entry.phase = 10.0f * unit_hash(point_hash(fire.x, fire.y));

  const int n = std::clamp(kind.flames, 1, 7);
  entry.flame_count = n;
  if (n == 1) {
    entry.flames[0] = FlameEntry{at.x, at.y, at.depth, 1.0f, 0};
  } else {
    for (int j = 0; j < n; ++j) {
      const bool odd = (j % 2) != 0;
      const float angle = kTwoPi * static_cast<float>(j) / static_cast<float>(n) + 0.7f;
      const float radius = kind.ring_radius * (odd ? 0.62f : 1.0f);
      const float p[3] = {kind.offset[0] + radius * std::cos(angle), kind.offset[1],
                          kind.offset[2] + radius * std::sin(angle)};
      const Vec3 w = transform_point(m, p);
      Projected flame;
      // A flame that cannot be projected falls back to the fire's centre, so flame_count still
      // matches the entries.
      if (!project_world(v, w.x, w.y, w.h, flame)) flame = at;
      // The height difference to the centre is stored with the view's stretch taken out: 10 pixels
      // lower at a stretch of 2 is stored as 5.
      entry.flames[static_cast<std::size_t>(j)] =
          FlameEntry{flame.x, (flame.y - at.y) / v.stretch + at.y, flame.depth,
                     odd ? 0.82f : 1.0f, j};
    }
    // Far to near, so nearer flames can be painted over farther ones; flames of equal depth keep
    // their ring order.
    std::stable_sort(entry.flames.begin(), entry.flames.begin() + n,
                     [](const FlameEntry& a, const FlameEntry& b) { return a.depth > b.depth; });
  }
  state().fires.push_back(entry);
  if (!lights_on) return;

  const float s = seconds_of_hour() + entry.phase;
  // The two sines multiply to between -1 and 1, so the flicker stays within 6 percent; g fades
  // with the shared fire level.
  const float g = (1.0f + 0.06f * std::sin(9.0f * s) * std::sin(13.7f * s + 1.3f)) * kind.glow *
                  intensity * state().fire_level;
  Projected base;
  if (project_world(v, fire.x, fire.y, m[14], base)) {
    push_fire_light(base.x, base.y, kind.light_radius * 1.3f * u * v.f / base.depth * intensity,
                    1.5f * g, 0.45f, 1.0f);
  }
  // Centred half a flame height above the fire; the stretch is put back because this is a screen
  // position.
  push_fire_light(at.x, at.y - entry.scale * kind.flame_height * 0.5f * v.stretch,
                  entry.scale * kind.flame_height * 1.5f * intensity, 0.9f * g, 0.4f, 1.0f);
}

void queue_lamp_post(const CGame& game, std::int32_t x, std::int32_t y, std::uint32_t tile_x,
                     std::uint32_t tile_y) {
  if (!is_map_dark_cached(game)) return;
  const auto px = static_cast<float>(x);
  const auto py = static_cast<float>(y);
  // The point is view-relative, as every flat drawing point; the projection
  // adds the view's world origin itself.
  LightFixtureEntry entry{px, py, 1.0f, -1.0f, 1.0f, 0};
  qm::shared::render::ViewProjection projection;
  // When the projection does not apply the flat values stay, with depth -1. When it applies but
  // the point is not valid, the post is skipped along with its lights.
  if (qm::shared::render::project_world_point(px, py, projection)) {
    if (!projection.valid) return;
    entry.x = projection.map_x(px, py);
    entry.y = projection.map_y(px, py);
    entry.scale = projection.a;
    entry.depth = projection.depth;
  }
  // Uses the tile rather than px and py, which are view-relative and would change the flicker
  // phase as the view scrolls.
  entry.hash = (tile_y * 19349663u) ^ (tile_x * 73856093u);
  entry.flicker =
      1.0f + 0.02f * flicker_wave(seconds_of_day(), 1.0f,
                                  static_cast<float>(entry.hash % 997u) * 0.01f);

  push_projected_light(px, py - 4.0f, 255.0f, round_light(150.0f * entry.flicker), 255, 206, 150,
                       0.33f, 1.07f);
  for (const auto& offset : lamp_post_offsets()) {
    push_projected_light(px + static_cast<float>(offset[0]), py + static_cast<float>(offset[1]),
                         45.0f, round_light(27.0f * entry.flicker), 255, 206, 150, 0.35f, 1.0f);
  }
  state().lamp_posts.push_back(entry);
}

// Fire level, map rows and warning flags are kept, so the next collection on the same map need not
// rebuild its rows.
void clear_light_batches() {
  BatchState& s = state();
  s.lamp_posts.clear();
  clear_collected(s);
}

void push_fire_light(float x, float y, float radius, float strength, float softness,
                     float vertical_scale) {
  push_light(round_light(x), round_light(y), round_light(radius), round_light(strength * 100.0f),
             255, 150, 70, softness, vertical_scale);
}
