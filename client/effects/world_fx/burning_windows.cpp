/*
 * Lights building windows near the camera according to the map's burning level, and feeds the
 * flames, sparks and smoke that rise from them. Window points are placed in world space and ranked
 * within each building when they are rebuilt; the level is worked out per map and put in the
 * shared effects state; the frame step then lights the points ranked below it. All of this works
 * on one static record. The points must be rebuilt when the buildings change, since the frame step
 * reads only the stored copies.
 */
#include "client/effects/world_fx/burning_windows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "client/base/rand_source.h"
#include "client/base/static_reset.h"
#include "client/effects/world_fx/world_fx_map3d.h"

namespace qm::shared::effects {

namespace {

constexpr std::array<std::string_view, 4> kAlwaysLitBuildings{"010-bank", "b1-006-castle01",
                                                              "b1-006-castle", "009-hotel"};
// Measured along each axis, so the lit region is a square around the focus, not a circle.
constexpr float kFocusReach = 1700.0f;
constexpr std::uint32_t kFireActivityMs = 59999;
constexpr std::uint32_t kLevelHoldMs = 2999999;

[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { burning_windows() = BurningWindows{}; });

// Out of the 32-bit range (NaN included) gives the lowest value, as an x86
// conversion does, so the start point is the same on every machine.
std::int32_t truncate_i32(float v) {
  if (!(v >= -2147483648.0f && v < 2147483648.0f)) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// Orders [first, first + len) by farthest-point traversal in plan from the
// hashed start, so consecutive orders lie far apart.
void order_building(std::vector<WindowPoint>& points, std::size_t first, std::size_t len, float tx,
                    float ty) {
  // The start depends only on the building's position, so the same building catches fire in the
  // same order after each rebuild. The products wrap as unsigned numbers.
  const std::uint32_t key = static_cast<std::uint32_t>(truncate_i32(tx)) * 374761393u +
                            static_cast<std::uint32_t>(truncate_i32(ty)) * 668265263u;
  const float h = std::floor(hash01(key) * static_cast<float>(len));
  std::size_t current = h > 0.0f ? std::min(static_cast<std::size_t>(h), len - 1) : 0;
  // For each unvisited point, the squared distance to the nearest visited one.
  std::vector<float> best(len, std::numeric_limits<float>::infinity());
  std::vector<bool> visited(len, false);
  for (std::size_t k = 0; k < len; ++k) {
    visited[current] = true;
    const WindowPoint& c = points[first + current];
    // Four points get 0, 0.25, 0.5 and 0.75. The order stays below 1, so a full level lights every
    // window.
    points[first + current].order = static_cast<float>(k) / static_cast<float>(len);
    std::size_t next = len;
    for (std::size_t p = 0; p < len; ++p) {
      if (visited[p]) continue;
      const float dx = points[first + p].x - c.x;
      const float dy = points[first + p].y - c.y;
      // Only the newest visited point can shorten a distance, so one comparison per point is
      // enough. On a tie the lower index wins.
      best[p] = std::min(best[p], dx * dx + dy * dy);
      if (next == len || best[p] > best[next]) next = p;
    }
    // No point is left unvisited: this was the last one.
    if (next == len) break;
    current = next;
  }
}

// Twice the reach, so the nine squares around the focus's hold every point
// in reach with room to spare for the rounding of the division.
constexpr float kSquareSide = 2.0f * kFocusReach;

// The square a coordinate lies in; one far outside any map (or not a
// number) lands in an edge square and is never near.
std::int32_t square_of(float v) {
  const float q = std::floor(v / kSquareSide);
  if (!(q > -1.0e6f)) return -1000000;
  if (!(q < 1.0e6f)) return 1000000;
  return static_cast<std::int32_t>(q);
}

// Packs both coordinates into one key. The casts to 32 bits unsigned keep a negative sy from
// spilling into the half that holds sx.
std::uint64_t square_key(std::int32_t sx, std::int32_t sy) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(sx)) << 32) | static_cast<std::uint32_t>(sy);
}

void index_points(BurningWindows& w) {
  w.by_square.clear();
  w.by_square.reserve(w.points.size());
  for (std::size_t i = 0; i < w.points.size(); ++i) {
    w.by_square.emplace_back(square_key(square_of(w.points[i].x), square_of(w.points[i].y)),
                             static_cast<std::uint32_t>(i));
  }
  // Pairs sort by square and then by point index, so each square is one run of rising indices,
  // which gather_near relies on.
  std::sort(w.by_square.begin(), w.by_square.end());
  w.near_gathered = false;
}

// The points that may lie within reach of the focus, in the points' order.
void gather_near(BurningWindows& w, float focus_x, float focus_y) {
  // A differing count means that the points changed without a new index.
  if (w.by_square.size() != w.points.size()) index_points(w);
  const std::int32_t fx = square_of(focus_x);
  const std::int32_t fy = square_of(focus_y);
  // The list depends only on the focus's square, so it is reused until the camera crosses into
  // another.
  if (w.near_gathered && fx == w.near_square_x && fy == w.near_square_y) return;
  w.near_gathered = true;
  w.near_square_x = fx;
  w.near_square_y = fy;
  w.near.clear();
  // Each square's run is already in the points' order: merge the runs.
  for (std::int32_t dx = -1; dx <= 1; ++dx) {
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
      const std::uint64_t key = square_key(fx + dx, fy + dy);
      // Index 0 is the smallest partner of a key, so this finds the start of the square's run.
      auto it = std::lower_bound(w.by_square.begin(), w.by_square.end(), std::make_pair(key, std::uint32_t{0}));
      const std::size_t run = w.near.size();
      for (; it != w.by_square.end() && it->first == key; ++it) w.near.push_back(it->second);
      if (run > 0 && run < w.near.size()) {
        std::inplace_merge(w.near.begin(), w.near.begin() + static_cast<std::ptrdiff_t>(run), w.near.end());
      }
    }
  }
}

// Adds one flame each time, a spark in about 35 of 100 calls and smoke in about 12, so a call adds
// one to three particles.
void spawn_window_fire(BurningWindows& w, const WindowPoint& q) {
  FireParticle flame;
  flame.kind = FireParticle::kFlame;
  flame.x = q.x + 12.0f * qm::shared::rand_fraction() - 6.0f;
  flame.y = q.y + 12.0f * qm::shared::rand_fraction() - 6.0f;
  flame.z = q.z + 6.0f * qm::shared::rand_fraction() - 3.0f;
  flame.vx = 0.3f * qm::shared::rand_fraction() - 0.15f;
  flame.vz = 1.2f * qm::shared::rand_fraction() + 1.6f;
  flame.life = 0.45f * qm::shared::rand_fraction() + 0.75f;
  // The constant factors come to about 0.86, giving sizes of 0.43 to 0.53 before the window's
  // scale.
  flame.size = (0.12f * qm::shared::rand_fraction() + 0.5f) * 0.38f * 0.82f * 2.3f * 1.2f * q.scale;
  flame.angle = 0.5f * qm::shared::rand_fraction() - 0.25f;
  flame.cell = rand_value() % 64;
  w.particles.push_back(flame);
  if (qm::shared::rand_fraction() < 0.35f) {
    FireParticle spark;
    spark.kind = FireParticle::kSpark;
    spark.x = q.x + 12.0f * qm::shared::rand_fraction() - 6.0f;
    spark.y = q.y;
    spark.z = q.z + 4.0f;
    spark.vx = 0.6f * qm::shared::rand_fraction() - 0.3f;
    spark.vz = qm::shared::rand_fraction() + 2.0f;
    spark.life = 0.8f * qm::shared::rand_fraction() + 1.0f;
    spark.phase = 6.0f * qm::shared::rand_fraction();
    w.particles.push_back(spark);
  }
  if (qm::shared::rand_fraction() < 0.12f) {
    FireParticle smoke;
    smoke.kind = FireParticle::kSmoke;
    smoke.x = q.x + 12.0f * qm::shared::rand_fraction() - 6.0f;
    smoke.y = q.y;
    smoke.z = q.z + 21.6f;
    smoke.vx = 0.12f * qm::shared::rand_fraction() + 0.1f;
    smoke.vz = 0.39f;
    smoke.life = 1.2f * qm::shared::rand_fraction() + 2.2f;
    smoke.size = (6.0f * qm::shared::rand_fraction() + 10.0f) * 1.2f;
    w.particles.push_back(smoke);
  }
}

}  // namespace

BurningWindows& burning_windows() {
  static BurningWindows windows;
  return windows;
}

// Only the part of the name before the first '|' is compared. Other models need a footprint above
// 600: 20 by 30 is not enough, 25 by 30 is.
bool model_has_interior_lights(const std::string& model_name, float size_x, float size_y) {
  const std::string_view name = std::string_view(model_name).substr(0, model_name.find('|'));
  if (std::find(kAlwaysLitBuildings.begin(), kAlwaysLitBuildings.end(), name) !=
      kAlwaysLitBuildings.end()) {
    return true;
  }
  return size_x * size_y > 600.0f;
}

void rebuild_window_points() {
  BurningWindows& w = burning_windows();
  w.points.clear();
  const WorldFx3d& fx = world_fx_3d();
  // Leaves the points empty; gather_near then notices the old index by its size and rebuilds it.
  if (!fx.window_point_sets) return;
  for (const WindowPointSet& set : fx.window_point_sets()) {
    const bool interior = model_has_interior_lights(set.model_name, set.size[0], set.size[1]);
    // The matrix is stored by columns, so 12 to 14 hold the building's position.
    const std::array<float, 16>& m = set.transform;
    const std::size_t first = w.points.size();
    for (const WindowPointSet::Point& p : set.points) {
      if (p.interior && !interior) continue;
      WindowPoint out;
      out.x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
      out.y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
      out.z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
      out.scale = p.interior ? 0.75f : 1.0f;
      w.points.push_back(out);
    }
    const std::size_t len = w.points.size() - first;
    // Ranks each building by itself, so at a low level every building has a few burning windows
    // instead of a few buildings burning whole.
    if (len > 0) order_building(w.points, first, len, m[12], m[13]);
  }
  index_points(w);
}

void update_burning_windows(float dt) {
  BurningWindows& w = burning_windows();
  // Level 7 and above light everything. Level 1 gives about 0.14, which in a building of ten
  // points lights the orders 0 and 0.1.
  const float a = std::min(static_cast<float>(world_fx_state().burning_level) / 7.0f, 1.0f);
  const WorldFx3d& fx = world_fx_3d();
  const WorldFxCamera camera = fx.camera ? fx.camera() : WorldFxCamera{};
  w.active.clear();
  gather_near(w, camera.focus_x, camera.focus_y);
  for (const std::uint32_t i : w.near) {
    const WindowPoint& p = w.points[i];
    // The comparison is strict, so level 0 does not light even the point of order 0.
    if (a > p.order && std::fabs(p.x - camera.focus_x) < kFocusReach &&
        std::fabs(p.y - camera.focus_y) < kFocusReach) {
      w.active.push_back(p);
    }
  }
  const std::size_t n = w.active.size();
  if (n > 0) {
    // About 34 spawns a second for each lit window. The fraction is carried over to the next
    // frame: ten windows over 16 ms owe about 5.4, so five are spawned now.
    w.owed += dt * 26.0f * 1.3f * static_cast<float>(n);
    while (w.owed >= 1.0f) {
      w.owed -= 1.0f;
      // At the cap the debt is dropped, or it would burst out as soon as there was room. The test
      // comes before a spawn of up to three, so the list can end two above the cap.
      if (w.particles.size() > kWindowFireParticleCap - 1) {
        w.owed = 0.0f;
        break;
      }
      const WindowPoint& q = w.active[static_cast<std::size_t>(rand_value()) % n];
      spawn_window_fire(w, q);
    }
  }
  // Runs with no window lit too, so particles already in the air live on.
  update_fire_particles(w.particles, dt);
}

// Keeps a level for each map. A level of zero or more is taken as given; a negative one leaves the
// choice to recent fire activity and the remembered entry.
void update_burning_level(const std::string& map_name, std::int32_t level) {
  const auto now = static_cast<std::uint32_t>(get_time_ms());
  BurningWindows& w = burning_windows();
  WorldFxState& shared = world_fx_state();
  if (map_name != w.last_level_map) {
    w.last_level_map = map_name;
    // A town's fire of the last map must not light this one.
    shared.fire_activity_ms = 0;
  }
  BurningMapEntry& entry = w.levels[map_name];
  if (level >= 0) {
    // Only a rise restarts the hold time; a repeated or lower level leaves it running.
    if (level > entry.level) entry.since = now;
    entry.level = level;
    w.levels_reset = false;
    entry.on = level > 0;
  } else {
    const std::uint32_t stamp = shared.fire_activity_ms;
    // With no activity in the last minute, a level that was given is held for about 50 minutes
    // after its last rise, and any other falls to 0.
    if (w.levels_reset || stamp == 0 || now - stamp > kFireActivityMs) {
      if (!entry.on || now - entry.since > kLevelHoldMs) {
        entry.level = 0;
        entry.on = false;
      }
    } else if (entry.level == 0) {
      // Recent activity alone means a full fire. The entry is not marked as on, so it goes out
      // once the activity is a minute old.
      entry.level = 7;
    }
  }
  shared.burning_level = entry.level;
  // At level 0 the fire vanishes at once instead of burning out.
  if (entry.level <= 0 && !w.particles.empty()) w.particles.clear();
}

void reset_burning_levels() {
  BurningWindows& w = burning_windows();
  w.levels.clear();
  // Until a level of zero or more arrives, fire activity is ignored, so an old stamp cannot
  // relight a map.
  w.levels_reset = true;
  world_fx_state().burning_level = 0;
  w.particles.clear();
}

}  // namespace qm::shared::effects
