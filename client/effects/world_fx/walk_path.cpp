/*
 * Plans a walk with an A* search over the tile grid, then steers the player along it frame by
 * frame. start() settles the target, compute() searches, simplifies and lays the footprints, and
 * pick_waypoint() writes the next route tile into the player's destination. follow() compares that
 * destination with the waypoint to tell its own order from another one, and re-plans through
 * compute() after a detour. They share the one WalkPathState behind state(), with times from
 * now_s(). finish() ends the walk but leaves its prints for update_footprints() to clear.
 */
#include "client/effects/world_fx/walk_path.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <limits>
#include <queue>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace {

constexpr std::uint8_t kWalk = 1;
constexpr float kStuckSeconds = 3.0f;
constexpr int kStrayTiles = 4;
constexpr unsigned kNearWindow = 23;

// The search's working arrays: grown to the largest map searched, never
// shrunk, and validated by stamp so a search does not clear them.
struct SearchArrays {
  std::vector<float> cost;
  // Flat index x + y * w of the previous tile, -1 at the start. It depends on the width of the map
  // searched, so it means something only under the current stamp.
  std::vector<int> parent;
  std::vector<std::uint32_t> stamp;
  std::uint32_t generation = 0;
};

SearchArrays& arrays() {
  static SearchArrays a;
  return a;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  WalkPath::state() = WalkPathState{};
  arrays() = SearchArrays{};
});

// A negative size becomes 0, which makes every search on that map return empty. The upper limit
// also keeps coordinates well inside WalkTile's 16 bits.
int grid_w(const CMapData& map) { return std::clamp<int>(map.map_size_x, 0, WalkPath::kGridLimit); }
int grid_h(const CMapData& map) { return std::clamp<int>(map.map_size_y, 0, WalkPath::kGridLimit); }

// Cost of the way on an empty grid, diagonals first. For 3 by 5 tiles it is 0.4142 * 3 + 5 =
// 6.2426, the same as three diagonal steps of 1.4142 and two straight ones, so it matches the step
// costs in find_path.
float heuristic(int x, int y, int gx, int gy) {
  const int dx = std::abs(x - gx);
  const int dy = std::abs(y - gy);
  return 0.4142f * static_cast<float>(std::min(dx, dy)) + static_cast<float>(std::max(dx, dy));
}

struct OpenEntry {
  float f;
  int index;
  // With std::greater this puts the lowest f on top of the queue; equal f falls back to the lower
  // index, so the same map and ends give the same route.
  bool operator>(const OpenEntry& o) const { return f != o.f ? f > o.f : index > o.index; }
};

int chebyshev(int ax, int ay, int bx, int by) { return std::max(std::abs(ax - bx), std::abs(ay - by)); }

// The player record's own walking state: a walk or run command in hand.
bool player_moving(const CGame& game) {
  return game.player != nullptr && (game.player->action == 1 || game.player->action == 2);
}

}  // namespace

namespace WalkPath {

WalkPathState& state() {
  static WalkPathState s;
  return s;
}

std::uint32_t search_generation() { return arrays().generation; }
void set_search_generation(std::uint32_t generation) { arrays().generation = generation; }
void clear_search_arrays() {
  SearchArrays& a = arrays();
  std::fill(a.cost.begin(), a.cost.end(), std::numeric_limits<float>::infinity());
  std::fill(a.parent.begin(), a.parent.end(), -1);
  std::fill(a.stamp.begin(), a.stamp.end(), 0U);
}
bool any_stamp_equals(std::uint32_t value) {
  const auto& st = arrays().stamp;
  return std::find(st.begin(), st.end(), value) != st.end();
}

// Footprint and stuck times are all stamped with this clock, so the `now` handed to
// update_footprints and footprint_alpha has to come from it too.
float now_s() { return static_cast<float>(static_cast<double>(qm::shared::get_time_ms()) / 1000.0); }

// Teleport tiles count as blocked, so a route does not lead across one on its way elsewhere.
bool tile_passable(const CMapData& map, int x, int y) {
  if (x < 0 || y < 0 || x >= grid_w(map) || y >= grid_h(map)) return false;
  const MapTile* tile = map.tile_at(x, y);
  return tile != nullptr && tile->walkable != 0 && tile->teleport == 0;
}

std::vector<WalkTile> find_path(const CMapData& map, int sx, int sy, int gx, int gy) {
  const int w = grid_w(map);
  const int h = grid_h(map);
  if (sx < 0 || sy < 0 || gx < 0 || gy < 0 || sx >= w || sy >= h || gx >= w || gy >= h) return {};
  SearchArrays& a = arrays();
  const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // New cells get stamp 0, which no search uses because the generation is at least 1 by then.
  // Leftovers of a map with another width are ignored for the same reason.
  if (a.stamp.size() < cells) {
    a.cost.resize(cells, 0.0f);
    a.parent.resize(cells, -1);
    a.stamp.resize(cells, 0);
  }
  // Unsigned on purpose: a wrap clears every stamp, so an old stamp can never
  // pass for the new generation.
  if (++a.generation == 0) {
    std::fill(a.stamp.begin(), a.stamp.end(), 0U);
    a.generation = 1;
  }
  const std::uint32_t gen = a.generation;
  const int start = sx + sy * w;
  const int goal = gx + gy * w;
  std::priority_queue<OpenEntry, std::vector<OpenEntry>, std::greater<>> open;
  a.cost[start] = 0.0f;
  a.parent[start] = -1;
  a.stamp[start] = gen;
  open.push({heuristic(sx, sy, gx, gy), start});
  int expanded = 0;
  // The limit counts expanded tiles, not queue entries. The largest grid has 752 * 752 = 565504
  // cells, so a long search there can end without a route although one exists.
  while (!open.empty() && expanded < kExpansionLimit) {
    const OpenEntry top = open.top();
    open.pop();
    const int cx = top.index % w;
    const int cy = top.index / w;
    if (top.index == goal) {
      std::vector<WalkTile> path;
      for (int i = goal; i != -1; i = a.parent[i]) {
        path.push_back({static_cast<std::int16_t>(i % w), static_cast<std::int16_t>(i / w)});
      }
      std::reverse(path.begin(), path.end());
      return path;
    }
    const float g = a.cost[top.index];
    // The queue cannot lower an entry's cost, so a cheaper way to a tile pushes a second entry.
    // The older one then has an f above the tile's present cost and is skipped here; the 0.001
    // absorbs float rounding.
    if (top.f > heuristic(cx, cy, gx, gy) + g + 0.001f) continue;
    ++expanded;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        const int nx = cx + dx;
        const int ny = cy + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const int n = nx + ny * w;
        // The goal is exempt, so a search may end on a blocked or teleport tile but not pass
        // through one.
        if (n != goal && !tile_passable(map, nx, ny)) continue;
        const float step = (dx != 0 && dy != 0) ? 1.4142f : 1.0f;
        const float known = a.stamp[n] == gen ? a.cost[n] : std::numeric_limits<float>::infinity();
        if (g + step < known) {
          a.cost[n] = g + step;
          a.parent[n] = top.index;
          a.stamp[n] = gen;
          open.push({g + step + heuristic(nx, ny, gx, gy), n});
        }
      }
    }
  }
  return {};
}

// Appends the cells after a up to and including b, so that legs can be chained without doubling
// their joints. From (0,0) to (5,2), diagonal first gives (1,1) (2,2) (3,2) (4,2) (5,2); straight
// first gives (1,0) (2,0) (3,0) (4,1) (5,2).
void line_cells(int ax, int ay, int bx, int by, bool diagonal_first, std::vector<WalkTile>& out) {
  const int sx = (bx > ax) - (bx < ax);
  const int sy = (by > ay) - (by < ay);
  const int adx = std::abs(bx - ax);
  const int ady = std::abs(by - ay);
  const int diag = std::min(adx, ady);
  const int straight = std::max(adx, ady) - diag;
  const int tx = ady < adx ? sx : 0;
  const int ty = ady < adx ? 0 : sy;
  int x = ax;
  int y = ay;
  const auto walk = [&](int steps, int stx, int sty) {
    for (int i = 0; i < steps; ++i) {
      x += stx;
      y += sty;
      out.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
    }
  };
  if (diagonal_first) {
    walk(diag, sx, sy);
    walk(straight, tx, ty);
  } else {
    walk(straight, tx, ty);
    walk(diag, sx, sy);
  }
}

bool line_clear(const CMapData& map, int ax, int ay, int bx, int by, bool diagonal_first,
                WalkTile goal) {
  std::vector<WalkTile> cells;
  line_cells(ax, ay, bx, by, diagonal_first, cells);
  for (const WalkTile& c : cells) {
    if (!(c == goal) && !tile_passable(map, c.x, c.y)) return false;
  }
  return true;
}

// Greedy: from tile i it tries the farthest tile within kLookAhead and steps back until one of the
// two bent lines is clear. The result still lists every tile walked, not just the corners, and is
// no longer than the input.
std::vector<WalkTile> simplify(const CMapData& map, const std::vector<WalkTile>& tiles,
                               std::vector<std::size_t>* leg_ends) {
  if (tiles.empty()) return {};
  const std::size_t n = tiles.size();
  std::vector<WalkTile> result{tiles[0]};
  const WalkTile goal = tiles[n - 1];
  std::size_t i = 0;
  while (i + 1 < n) {
    std::size_t j = std::min(i + kLookAhead, n - 1);
    bool diagonal_first = true;
    for (;;) {
      // Neighbours on the searched path are accepted untested, which guarantees that each round
      // advances at least one tile.
      if (j <= i + 1) {
        j = i + 1;
        break;
      }
      const WalkTile& a = tiles[i];
      const WalkTile& b = tiles[j];
      if (line_clear(map, a.x, a.y, b.x, b.y, true, goal)) break;
      if (line_clear(map, a.x, a.y, b.x, b.y, false, goal)) {
        diagonal_first = false;
        break;
      }
      --j;
    }
    line_cells(tiles[i].x, tiles[i].y, tiles[j].x, tiles[j].y, diagonal_first, result);
    // The index refers to tiles, not to the result, whose positions can differ after a leg was
    // shortened.
    if (leg_ends != nullptr) leg_ends->push_back(j);
    i = j;
  }
  return result;
}

bool compute(CGame& game, int from_x, int from_y, int to_x, int to_y) {
  if (game.map_data == nullptr) return false;
  std::vector<WalkTile> tiles = find_path(*game.map_data, from_x, from_y, to_x, to_y);
  // Covers both no route and a start equal to the goal, which gives a single tile. State is
  // untouched up to here, so a failed plan leaves the previous route as it was.
  if (tiles.size() < 2) return false;
  WalkPathState& s = state();
  s.route = simplify(*game.map_data, tiles);
  s.route_index = 0;
  // Must go back to 0 with the new route; the old distance would make the new prints count as
  // passed and fade at once.
  s.progress = 0.0f;
  s.waypoint_origin = {-1, -1};
  build_footprints();
  return true;
}

// Takes the first of the next three route tiles that can be entered now, which steps past
// something standing in the way. At index 10 it tests 11, 12 and 13 and settles for 14 untested if
// all refuse; near the end it settles for the last tile.
void pick_waypoint(CGame& game, int origin_x, int origin_y) {
  WalkPathState& s = state();
  if (s.route.empty() || game.player == nullptr) return;
  const std::size_t last = s.route.size() - 1;
  std::size_t i = std::min<std::size_t>(s.route_index + 1, last);
  while (i < last && i < s.route_index + 4) {
    if (game.map_data != nullptr && game.map_data->can_move_to(s.route[i].x, s.route[i].y)) break;
    ++i;
  }
  s.waypoint = s.route[i];
  s.waypoint_origin = {static_cast<std::int16_t>(origin_x), static_cast<std::int16_t>(origin_y)};
  game.player->dest_x = s.waypoint.x;
  game.player->dest_y = s.waypoint.y;
}

bool start(CGame& game, int target_x, int target_y) {
  if (game.player == nullptr || game.map_data == nullptr) return false;
  const CMapData& map = *game.map_data;
  CPlayer& p = *game.player;
  int tx = target_x;
  int ty = target_y;
  if (!tile_passable(map, tx, ty)) {
    bool found = false;
    // Searches square rings outward up to 8 tiles, so the nearest ring with a passable tile wins;
    // within a ring it is the first in row order.
    for (int r = 1; r <= 8 && !found; ++r) {
      for (int dy = -r; dy <= r && !found; ++dy) {
        for (int dx = -r; dx <= r && !found; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
          if (tile_passable(map, target_x + dx, target_y + dy)) {
            tx = target_x + dx;
            ty = target_y + dy;
            found = true;
          }
        }
      }
    }
    if (!found) return false;
  }
  if (tx == p.x && ty == p.y) return false;
  if (!compute(game, p.x, p.y, tx, ty)) {
    if (qm::logger::is_enabled(qm::logger::log)) {
      qm::logger::write(0, qm::logger::log,
                        "[WalkPath] sin camino de (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                            ") a (" + std::to_string(tx) + ", " + std::to_string(ty) + ")");
    }
    return false;
  }
  WalkPathState& s = state();
  s.active = true;
  s.route_map = game.map_index;
  // One instant for both: the trail's unrolling and the stuck timer begin together.
  s.start_time = s.stuck_time = now_s();
  s.stuck_tile = {p.x, p.y};
  pick_waypoint(game, p.x, p.y);
  p.set_action(kWalk);
  p.step_toward(p.x, p.y, *game.map_data);
  return true;
}

void follow(CGame& game) {
  WalkPathState& s = state();
  if (!s.active) return;
  if (game.player == nullptr || game.map_data == nullptr || game.map_index != s.route_map ||
      game.player->hp <= 0 || s.route.size() < 2) {
    finish();
    return;
  }
  CPlayer& p = *game.player;
  const WalkTile here{p.x, p.y};
  bool on_track = false;
  // Three cases: the destination is our waypoint; it is some other tile, so another order took
  // over and is left alone; or it is the player's own tile, and the route is picked up again below
  // with on_track false.
  if (p.dest_x == s.waypoint.x && p.dest_y == s.waypoint.y) {
    on_track = true;
  } else if (p.dest_x != p.x || p.dest_y != p.y) {
    finish();
    return;
  }
  const float now = now_s();
  if (!(here == s.stuck_tile)) {
    s.stuck_tile = here;
    s.stuck_time = now;
  } else if (now - s.stuck_time > kStuckSeconds) {
    // Also what ends a step the server keeps refusing.
    finish();
    p.dest_x = p.x;
    p.dest_y = p.y;
    return;
  }
  const WalkTile goal = s.route.back();
  const bool moving = player_moving(game);
  if (here == goal) {
    finish();
    return;
  }
  // Standing next to the goal counts as arrival, so a goal that cannot be entered does not hold
  // the walk open until the stuck timer runs out.
  if (chebyshev(here.x, here.y, goal.x, goal.y) <= 1 && !moving) {
    finish();
    return;
  }
  update_progress({static_cast<float>(p.x) * 32.0f, static_cast<float>(p.y) * 32.0f});
  int best = std::numeric_limits<int>::max();
  std::size_t best_index = s.route_index;
  // Looks at up to 24 tiles from the current index and none behind it, so the index does not move
  // back while this route lasts.
  const std::size_t end = std::min<std::size_t>(s.route.size(), s.route_index + kNearWindow + 1);
  for (std::size_t i = s.route_index; i < end; ++i) {
    const int d = chebyshev(here.x, here.y, s.route[i].x, s.route[i].y);
    // Among equally near tiles the first wins, except on an exact hit, where the last one wins and
    // cuts out a loop that returns to this tile.
    if (d < best || (d == 0 && best == 0)) {
      best = d;
      best_index = i;
    }
  }
  if (best < kStrayTiles) {
    // A new waypoint is chosen only when the player has moved or lost the destination; otherwise
    // the order in hand stands.
    if (best_index != s.route_index || !(here == s.waypoint_origin) || !on_track) {
      s.route_index = static_cast<unsigned>(best_index);
      pick_waypoint(game, p.x, p.y);
    }
    if (!moving) p.set_action(kWalk);
    return;
  }
  // Four or more tiles off the route: plan again to the same goal. start_time restarts so that the
  // new prints unroll from the player's position.
  if (compute(game, p.x, p.y, goal.x, goal.y)) {
    s.start_time = now;
    s.route_index = 0;
    pick_waypoint(game, p.x, p.y);
    if (!moving) p.set_action(kWalk);
  } else {
    finish();
  }
}

void finish() {
  WalkPathState& s = state();
  s.active = false;
  const float now = now_s();
  for (Footprint& f : s.footprints) {
    // Only prints already visible get a fade time, and one that is fading keeps its own. The
    // others stay hidden, since an inactive walk shows no new prints.
    if (f.shown >= 0.0f && f.fade < 0.0f) f.fade = now;
  }
}

void cancel() {
  if (state().active) finish();
}

// One entry per point, starting at 0 and not decreasing. The points (0,0) (3,4) (3,10) give 0, 5,
// 11.
std::vector<float> arc_lengths(const std::vector<WalkPoint>& polyline) {
  std::vector<float> out;
  if (polyline.empty()) return out;
  out.reserve(polyline.size());
  out.push_back(0.0f);
  for (std::size_t i = 1; i < polyline.size(); ++i) {
    out.push_back(out.back() + std::hypot(polyline[i].x - polyline[i - 1].x,
                                          polyline[i].y - polyline[i - 1].y));
  }
  return out;
}

// With lengths 0, 5, 11 a distance of 5 falls in segment 1, the one that begins there. The clamp
// keeps distances below 0 in segment 0 and those at or past 11 in segment 1, so index + 1 is valid
// for two or more entries.
std::size_t segment_index(const std::vector<float>& lengths, float distance) {
  if (lengths.size() < 2) return 0;
  const auto it = std::upper_bound(lengths.begin(), lengths.end(), distance);
  const std::size_t k = std::clamp<std::size_t>(static_cast<std::size_t>(it - lengths.begin()), 1,
                                                lengths.size() - 1);
  return k - 1;
}

WalkPoint point_at(const std::vector<WalkPoint>& polyline, const std::vector<float>& lengths,
                   float distance, float* angle) {
  if (polyline.size() < 2 || lengths.size() != polyline.size()) {
    if (angle != nullptr) *angle = 0.0f;
    return polyline.empty() ? WalkPoint{} : polyline[0];
  }
  const float d = std::clamp(distance, 0.0f, lengths.back());
  const std::size_t i = segment_index(lengths, d);
  // The lower bound on the divisor covers repeated points, whose segment has length 0. On 0, 5, 11
  // a distance of 8 gives t = 3 / 6 = 0.5, the point (3,7).
  const float t = (d - lengths[i]) / std::max(lengths[i + 1] - lengths[i], 0.000001f);
  const WalkPoint& a = polyline[i];
  const WalkPoint& b = polyline[i + 1];
  if (angle != nullptr) *angle = std::atan2(b.y - a.y, b.x - a.x);
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

void build_footprints() {
  WalkPathState& s = state();
  std::vector<WalkPoint> pts;
  pts.reserve(s.route.size());
  for (const WalkTile& t : s.route) {
    pts.push_back({static_cast<float>(t.x) * 32.0f, static_cast<float>(t.y) * 32.0f});
  }
  // Corner cutting: each pass replaces the line between two points by its quarter and
  // three-quarter points and keeps both ends. The count doubles each time, so 100 tiles become 800
  // points; two points are already straight and are left alone.
  for (int pass = 0; pass < 3 && pts.size() >= 3; ++pass) {
    std::vector<WalkPoint> next;
    next.reserve(pts.size() * 2);
    next.push_back(pts.front());
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
      const WalkPoint& p = pts[i];
      const WalkPoint& q = pts[i + 1];
      next.push_back({0.75f * p.x + 0.25f * q.x, 0.75f * p.y + 0.25f * q.y});
      next.push_back({0.25f * p.x + 0.75f * q.x, 0.25f * p.y + 0.75f * q.y});
    }
    next.push_back(pts.back());
    pts = std::move(next);
  }
  s.polyline = std::move(pts);
  s.lengths = arc_lengths(s.polyline);
  s.footprints.clear();
  const float total = s.lengths.empty() ? 0.0f : s.lengths.back();
  float side = 1.0f;
  // A straight route of 64 px gets prints at 14, 29, 44 and 59. They alternate 3.5 px to either
  // side of the line, each turned by 0.1 radians.
  for (float d = 14.0f; d < total - 4.0f; d += 15.0f) {
    float angle = 0.0f;
    const WalkPoint p = point_at(s.polyline, s.lengths, d, &angle);
    Footprint f;
    f.distance = d;
    f.x = p.x - std::sin(angle) * side * 3.5f;
    f.y = p.y + std::cos(angle) * side * 3.5f;
    f.angle = angle + 0.1f * side;
    s.footprints.push_back(f);
    side = -side;
  }
}

void update_footprints(float now) {
  WalkPathState& s = state();
  bool alive = false;
  for (Footprint& f : s.footprints) {
    if (s.active) {
      if (f.fade < 0.0f && s.progress >= f.distance) f.fade = now;
      // The trail unrolls at 800 px a second and never more than 448 px ahead.
      if (f.shown < 0.0f && now - s.start_time >= f.distance / 800.0f &&
          f.distance - s.progress <= 448.0f) {
        f.shown = now;
      }
    }
    if (f.shown < 0.0f) continue;
    // The 0.4 s must agree with the fade in footprint_alpha, or the list would be emptied while
    // prints are still visible. Prints that were not shown do not keep it alive.
    if (f.fade < 0.0f || now - f.fade < 0.4f) alive = true;
  }
  if (!s.active && !alive) s.footprints.clear();
}

// Rises over 0.18 s and falls over 0.4 s, the two multiplied. Shown at 10.0 and fading from 11.0,
// a print has 1 - 0.1 / 0.4 = 0.75 at 11.1.
float footprint_alpha(const Footprint& f, float now) {
  if (f.shown < 0.0f) return 0.0f;
  float alpha = std::clamp((now - f.shown) / 0.18f, 0.0f, 1.0f);
  if (f.fade >= 0.0f) alpha *= 1.0f - std::clamp((now - f.fade) / 0.4f, 0.0f, 1.0f);
  return alpha;
}

void update_progress(WalkPoint p) {
  WalkPathState& s = state();
  const std::size_t m = s.polyline.size();
  if (m < 2 || s.lengths.size() != m) return;
  const auto it = std::upper_bound(s.lengths.begin(), s.lengths.end(), s.progress);
  const std::size_t k =
      std::clamp<std::size_t>(static_cast<std::size_t>(it - s.lengths.begin()), 1, m - 1);
  float best = std::numeric_limits<float>::infinity();
  float candidate = s.progress;
  // Projects the player onto at most 48 segments from the current one, about six tiles of smoothed
  // line. A later stretch of the route that passes close by therefore does not pull progress far
  // ahead.
  for (std::size_t j = k - 1; j < std::min(k + 47, m - 1); ++j) {
    const WalkPoint& a = s.polyline[j];
    const WalkPoint& b = s.polyline[j + 1];
    const float ex = b.x - a.x;
    const float ey = b.y - a.y;
    const float len2 = ex * ex + ey * ey;
    float u = 0.0f;
    // A segment of length 0 keeps u at 0, which avoids dividing by zero.
    if (len2 > 0.0f) u = std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / len2, 0.0f, 1.0f);
    const float qx = a.x + u * ex - p.x;
    const float qy = a.y + u * ey - p.y;
    const float d2 = qx * qx + qy * qy;
    if (d2 < best) {
      best = d2;
      candidate = s.lengths[j] + u * std::sqrt(len2);
    }
  }
  // Progress only grows along a route, so stepping back does not undo which prints count as
  // passed.
  s.progress = std::max(s.progress, candidate);
}

}  // namespace WalkPath
