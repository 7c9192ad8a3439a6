/*
 * Places a map's NPCs and monsters around a centre tile and walks them from tile to tile.
 * Populating resets the shared ActorScene and points it at the map's spawn entry; the movement
 * code then reads areas and waypoints through that pointer. Each update finishes steps that are
 * due and starts new ones, with is_free_tile as the gate for where a creature may step. Drawing
 * code reads the result through the depth sort, actor_frame and actor_fade, which leave the
 * movement state alone.
 */
#include "client/ui/frontend/background_actors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kGridLimit = 752;

bool due(std::int64_t now, std::int64_t at) {
  // As an unsigned value -1 is the largest 64-bit number, so a next_move_ms of -1 is not reached
  // by the clock.
  return static_cast<std::uint64_t>(now) >= static_cast<std::uint64_t>(at);
}

int sign(int v) { return (v > 0) - (v < 0); }

// base + d, false when it leaves the int range (file values are unchecked).
bool offset(int base, int d, int& out) { return !__builtin_add_overflow(base, d, &out); }

const NpcDef* npc_of(const ActorScene& scene, const BackgroundActor& actor) {
  if (scene.current == nullptr || actor.npc < 0) return nullptr;
  if (static_cast<std::size_t>(actor.npc) >= scene.current->npcs.size()) return nullptr;
  return &scene.current->npcs[static_cast<std::size_t>(actor.npc)];
}

const SpawnArea* area_of(const ActorScene& scene, const BackgroundActor& actor) {
  if (scene.current == nullptr || actor.area < 0) return nullptr;
  if (static_cast<std::size_t>(actor.area) >= scene.current->spawns.size()) return nullptr;
  return &scene.current->spawns[static_cast<std::size_t>(actor.area)];
}

// Distance from a coordinate to the span [lo, lo + len - 1], in 64 bits so
// extreme rectangles cannot overflow.
long long span_distance(long long c, long long lo, long long len) {
  // A span from 10 with length 5 covers 10 to 14: coordinate 17 is 3 away, and 12 is inside and
  // gives 0.
  return std::max({0LL, lo - c, c - (lo + len - 1)});
}

}  // namespace

bool is_safe_map_name(const std::string& name) {
  if (name.empty()) return false;
  // Works from a list of allowed characters, so dots, slashes, spaces and non-ASCII bytes all
  // fail.
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

int ActorScene::random(int a, int b) {
  // The distribution requires a <= b; an empty or single-value range returns a and leaves the
  // generator where it was.
  if (b <= a) return a;
  return std::uniform_int_distribution<int>(a, b)(rng);
}

ActorScene& background_actor_scene() {
  static ActorScene scene;
  return scene;
}

std::string lower_map_name(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

int step_facing(int sx, int sy) {
  static constexpr int kTable[3][3] = {
      // sy = -1, 0, 1
      {8, 7, 6},  // sx = -1
      {1, 0, 5},  // sx = 0
      {2, 3, 4},  // sx = 1
  };
  // Only the signs count, with y growing southwards: (3, -7) becomes (1, -1) and gives 2,
  // north-east.
  return kTable[sign(sx) + 1][sign(sy) + 1];
}

bool polygon_contains(const std::vector<SpawnPoint>& poly, double px, double py) {
  bool inside = false;
  const std::size_t n = poly.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = poly[i].x, yi = poly[i].y;
    const double xj = poly[j].x, yj = poly[j].y;
    // Counts an edge only if its ends lie on different sides of py. A vertex exactly at that
    // height is therefore not counted twice, and horizontal edges are skipped, which keeps the
    // division below from having a zero divisor.
    if ((yi > py) != (yj > py)) {
      const double cross_x = (xj - xi) * (py - yi) / (yj - yi) + xi;
      if (px < cross_x) inside = !inside;
    }
  }
  return inside;
}

bool actor_area_contains(const ActorScene& scene, const BackgroundActor& actor, int x, int y) {
  if (actor.npc >= 0) {
    const NpcDef* def = npc_of(scene, actor);
    if (def != nullptr && def->move == 9) {
      // NPCs with move 9 stay within 4 tiles of home on both axes: home 100 allows 96 to 104.
      // Other NPCs have no area limit.
      return std::max(std::abs(static_cast<long long>(x) - actor.home_x),
                      std::abs(static_cast<long long>(y) - actor.home_y)) < 5;
    }
    return true;
  }
  const SpawnArea* area = area_of(scene, actor);
  if (area == nullptr) return false;
  const long long lx = x, ly = y;
  if (lx < area->x || lx >= static_cast<long long>(area->x) + area->w) return false;
  if (ly < area->y || ly >= static_cast<long long>(area->y) + area->h) return false;
  // Tests the centre of the tile, so one whose corner lies on the outline is judged by its middle.
  // With fewer than three points the rectangle alone decides.
  if (area->poly.size() >= 3 && !polygon_contains(area->poly, x + 0.5, y + 0.5)) return false;
  return true;
}

bool is_free_tile(const ActorScene& scene, const ActorMapView& map, const BackgroundActor& actor,
                  int x, int y) {
  if (x < 0 || y < 0) return false;
  // The bounds come before tile_open, so the map is asked only about tiles inside it.
  if (x >= map.map_width() || y >= map.map_height()) return false;
  if (x >= kGridLimit || y >= kGridLimit) return false;
  if (!actor_area_contains(scene, actor, x, y)) return false;
  if (!map.tile_open(x, y)) return false;
  // The selected character's spot stays clear.
  if (std::abs(static_cast<long long>(x) - scene.centre_x) <= 1 &&
      std::abs(static_cast<long long>(y) - scene.centre_y) < 2) {
    return false;
  }
  // A walking creature holds both the tile it leaves and the one it enters, so two cannot head for
  // the same tile. The actor itself is skipped by address, so pass the element of scene.actors,
  // not a copy; a new creature not yet in the list is checked against everyone.
  for (const BackgroundActor& other : scene.actors) {
    if (&other == &actor) continue;
    if (other.from_x == x && other.from_y == y) return false;
    if (other.moving && other.to_x == x && other.to_y == y) return false;
  }
  return true;
}

bool step_toward_target(const ActorScene& scene, const ActorMapView& map,
                        BackgroundActor& actor, std::int64_t start_ms) {
  if (actor.from_x == actor.target_x && actor.from_y == actor.target_y) return false;
  const int sx = sign(actor.target_x - actor.from_x);
  const int sy = sign(actor.target_y - actor.from_y);
  // Tries the diagonal first, then each axis alone, to slide past obstacles. From (10, 10) towards
  // (13, 9) the candidates are (11, 9), (11, 10) and (10, 9).
  const int steps[3][2] = {{sx, sy}, {sx, 0}, {0, sy}};
  for (const auto& step : steps) {
    if (step[0] == 0 && step[1] == 0) continue;
    int x = 0;
    int y = 0;
    if (!offset(actor.from_x, step[0], x) || !offset(actor.from_y, step[1], y)) continue;
    if (!is_free_tile(scene, map, actor, x, y)) continue;
    actor.to_x = x;
    actor.to_y = y;
    actor.moving = true;
    actor.facing = step_facing(step[0], step[1]);
    actor.step_start_ms = start_ms;
    return true;
  }
  return false;
}

// Returns true only once a first step has actually begun. NPCs with move 1 take their points in
// order and those with move 2 at random; all other creatures look for a free tile nearby.
bool pick_new_target(ActorScene& scene, const ActorMapView& map, BackgroundActor& actor,
                     std::int64_t now) {
  const NpcDef* def = npc_of(scene, actor);
  if (def != nullptr && (def->move == 1 || def->move == 2)) {
    const int count = static_cast<int>(def->pts.size());
    for (int attempt = 0; attempt < count; ++attempt) {
      const int index =
          def->move == 1 ? (actor.path_index + 1) % count : scene.random(0, count - 1);
      // Moves on even when the way is blocked, so the next attempt or call does not stick at the
      // same point.
      actor.path_index = index;
      actor.target_x = def->pts[static_cast<std::size_t>(index)].x;
      actor.target_y = def->pts[static_cast<std::size_t>(index)].y;
      if (step_toward_target(scene, map, actor, now)) return true;
    }
    return false;
  }
  // Offsets are measured from the current tile, not from home; the area test in is_free_tile is
  // what stops a creature drifting out.
  const int reach = actor.npc >= 0 ? 4 : 5;
  for (int attempt = 0; attempt < 12; ++attempt) {
    const int ox = scene.random(-reach, reach);
    const int oy = scene.random(-reach, reach);
    if (ox == 0 && oy == 0) continue;
    int x = 0;
    int y = 0;
    if (!offset(actor.from_x, ox, x) || !offset(actor.from_y, oy, y)) continue;
    if (!is_free_tile(scene, map, actor, x, y)) continue;
    actor.target_x = x;
    actor.target_y = y;
    if (step_toward_target(scene, map, actor, now)) return true;
  }
  return false;
}

void populate_background_actors(ActorScene& scene, const SpawnTable& table, ActorMapView& map,
                                const std::string& map_name, int cx, int cy, std::int64_t now) {
  // Recorded before the early returns, so a map without an entry, or one that fails to load, also
  // counts as populated, with no creatures.
  scene.map = map_name;
  scene.centre_x = cx;
  scene.centre_y = cy;
  scene.populated = true;
  scene.populated_ms = now;
  scene.actors.clear();
  scene.current = nullptr;

  const std::string key = lower_map_name(map_name);
  const auto it = table.find(key);
  if (it == table.end()) return;
  // The name comes from the server's character record and becomes a path.
  if (!is_safe_map_name(key) || !map.load_background_map(key)) return;
  const MapSpawns& entry = it->second;
  // Points into the caller's table, which must stay alive and unchanged while the scene is in use.
  // It must be set before monsters are placed, because the tile test looks up their area through
  // it.
  scene.current = &entry;

  for (std::size_t i = 0; i < entry.npcs.size(); ++i) {
    const NpcDef& def = entry.npcs[i];
    const int count = static_cast<int>(def.pts.size());
    // Relies on each NPC entry having at least one point. Only move 2 starts at a random one; the
    // others start at the first.
    const int start = def.move == 2 ? scene.random(0, count - 1) : 0;
    const SpawnPoint p = def.pts[static_cast<std::size_t>(start)];
    if (std::abs(static_cast<long long>(p.x) - cx) > kActorReach ||
        std::abs(static_cast<long long>(p.y) - cy) > kActorReach) {
      continue;
    }
    BackgroundActor a;
    a.type = static_cast<std::int16_t>(def.type);
    a.cfg = static_cast<std::int16_t>(def.cfg);
    a.area = -1;
    a.npc = static_cast<int>(i);
    a.path_index = start;
    // Setting home, from, to and target to one tile makes the creature stand still with no walk
    // pending.
    a.home_x = a.from_x = a.to_x = a.target_x = p.x;
    a.home_y = a.from_y = a.to_y = a.target_y = p.y;
    a.facing = def.dir;
    // An NPC with move 0 never gets a turn to move.
    a.next_move_ms = def.move != 0 ? now + scene.random(1500, 7000) : -1;
    a.phase_ms = scene.random(0, 4000);
    scene.actors.push_back(a);
  }

  // Counts monsters over all areas together; NPCs do not use up the cap.
  int placed = 0;
  for (std::size_t i = 0; i < entry.spawns.size() && placed < kMaxBackgroundMonsters; ++i) {
    const SpawnArea& area = entry.spawns[i];
    // Measured to the nearest edge of the area, so a large area qualifies by one close side and
    // its monsters may still land further off.
    if (span_distance(cx, area.x, area.w) > kActorReach ||
        span_distance(cy, area.y, area.h) > kActorReach) {
      continue;
    }
    // No area can place more than the cap, so a huge "n" over a blocked area
    // cannot stall the frame with millions of tries.
    const int wanted = std::min(area.count, kMaxBackgroundMonsters);
    for (int m = 0; m < wanted && placed < kMaxBackgroundMonsters; ++m) {
      BackgroundActor a;
      a.type = static_cast<std::int16_t>(area.type);
      a.cfg = -1;
      a.area = static_cast<int>(i);
      a.npc = -1;
      bool found = false;
      // After 40 misses this monster is dropped and the loop goes on with the next, so a crowded
      // area ends up with fewer.
      for (int attempt = 0; attempt < 40 && !found; ++attempt) {
        int x = 0;
        int y = 0;
        const bool in_range =
            offset(area.x, area.w < 2 ? 0 : scene.random(0, area.w - 1), x) &&
            offset(area.y, area.h < 2 ? 0 : scene.random(0, area.h - 1), y);
        if (in_range && is_free_tile(scene, map, a, x, y)) {
          a.home_x = a.from_x = a.to_x = a.target_x = x;
          a.home_y = a.from_y = a.to_y = a.target_y = y;
          found = true;
        }
      }
      if (!found) continue;
      // The top three bits of a 32-bit number give 0 to 7, hence a facing from 1 to 8.
      a.facing = 1 + static_cast<int>(scene.rng() >> 29);
      a.next_move_ms = now + scene.random(0, 7000);
      // A phase of its own for each creature keeps those of one type from animating in unison.
      a.phase_ms = scene.random(0, 4000);
      scene.actors.push_back(a);
      ++placed;
    }
  }
}

std::int64_t actor_step_time(const ActorMapView& map, int type) {
  const ActorTiming t = map.timing(type, 1);
  const std::int64_t frame_ms = t.frame_ms > 0 ? t.frame_ms : 100;
  // A step lasts one run of the walking animation: max_frame 7 at 120 ms is 8 * 120 = 960 ms.
  // Missing timing falls back to one frame of 100 ms, so the result stays above zero.
  return frame_ms * std::max(t.max_frame + 1, 1);
}

void update_background_actors(ActorScene& scene, const ActorMapView& map, std::int64_t now) {
  for (BackgroundActor& actor : scene.actors) {
    bool ok = false;
    if (actor.moving) {
      const std::int64_t step = actor_step_time(map, actor.type);
      if (!due(now - actor.step_start_ms, step)) continue;
      actor.from_x = actor.to_x;
      actor.from_y = actor.to_y;
      actor.moving = false;
      // The next step starts when the last one ended, not now, so late frames do not slow the
      // walk. With a 960 ms step begun at 1000 and an update at 1975, the new one starts at 1960
      // and is already 15 ms in. A call finishes at most one step per creature.
      ok = step_toward_target(scene, map, actor, actor.step_start_ms + step);
    } else {
      if (!due(now, actor.next_move_ms)) continue;
      ok = pick_new_target(scene, map, actor, now);
    }
    // Reaching the target and being blocked both end here, with a pause of 1.5 to 7 seconds before
    // a new target is picked.
    if (!ok) actor.next_move_ms = now + scene.random(1500, 7000);
  }
}

ActorFrame actor_frame(const BackgroundActor& actor, const ActorMapView& map,
                       const ActorViewDepth& view, std::int64_t now) {
  ActorFrame f;
  f.state = actor.moving ? 1 : 0;
  const ActorTiming t = map.timing(actor.type, f.state);
  f.frames = std::max(t.max_frame + 1, 1);
  f.frame_ms = t.frame_ms > 0 ? t.frame_ms : 100;
  f.clock = now + actor.phase_ms;
  if (actor.moving) {
    const double span = static_cast<double>(f.frames) * f.frame_ms;
    // Stopping at 0.999 keeps the frame index in range: with 8 frames the highest is floor(7.992)
    // = 7. The span equals actor_step_time, so the animation plays once per step.
    const double o = std::clamp(static_cast<double>(now - actor.step_start_ms) / span, 0.0, 0.999);
    f.progress = static_cast<float>(o);
    f.frame = static_cast<int>(std::floor(f.frames * o));
    f.blend = static_cast<float>(f.frames * o - f.frame);
  } else {
    const std::int64_t g = f.clock;
    const std::int64_t h = f.frame_ms;
    // Rounds down for negative clocks too. With g = -50 and h = 100, q is -1 and r is 50, and of 8
    // frames the index becomes 7.
    const std::int64_t q = g >= 0 ? g / h : -((-g + h - 1) / h);
    const std::int64_t r = g - q * h;
    f.frame = static_cast<int>(((q % f.frames) + f.frames) % f.frames);
    f.blend = static_cast<float>(r) / static_cast<float>(h);
  }
  const double o = f.progress;
  // Tiles are 32 units wide: halfway from tile 10 to 11 is 10.5 * 32 = 336, less the origin. Idle
  // creatures have progress 0 and stay on their from tile.
  f.px = static_cast<int>(std::lround(((actor.to_x - actor.from_x) * o + actor.from_x) * 32.0 -
                                      view.origin_x));
  f.py = static_cast<int>(std::lround(((actor.to_y - actor.from_y) * o + actor.from_y) * 32.0 -
                                      view.origin_y));
  return f;
}

void sort_actors_by_depth(std::vector<BackgroundActor>& actors, const ActorViewDepth& view,
                          const ActorMapView& /*map*/, std::int64_t /*now*/) {
  auto key = [&view](const BackgroundActor& a) {
    // Uses the middle of the step rather than the moving position, so the order does not change
    // partway through a step.
    const double tx = a.moving ? (a.from_x + a.to_x) * 0.5 : a.from_x;
    const double ty = a.moving ? (a.from_y + a.to_y) * 0.5 : a.from_y;
    const double x = tx * 32.0 - view.origin_x;
    const double y = ty * 32.0 - view.origin_y;
    // Negated so that an ascending sort puts the greatest depth first.
    return -(x * view.dx + y * view.dy - view.d);
  };
  // Stability keeps creatures of equal depth in the same order from frame to frame, which avoids
  // flicker where they overlap.
  std::stable_sort(actors.begin(), actors.end(),
                   [&key](const BackgroundActor& a, const BackgroundActor& b) {
                     return key(a) < key(b);
                   });
}

float actor_fade(const ActorScene& scene, std::int64_t now) {
  const std::int64_t elapsed = now - scene.populated_ms;
  if (elapsed <= 0) return 0.f;
  // 350 ms after population gives 0.5.
  return std::min(static_cast<float>(elapsed) / static_cast<float>(kActorFadeMs), 1.f);
}
