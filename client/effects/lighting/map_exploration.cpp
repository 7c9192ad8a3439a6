// The per-map exploration records, the fill that finds the ground the player
// can reach, the reveal it decides and the guide map's darkening layer.
#include "client/effects/lighting/map_exploration.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/weather/weather_fx.h"
#include "client/render/renderer.h"
#include "client/world/map/map_data.h"

namespace {

// The tile grid of the map data ends here; larger maps count as blocked beyond.
constexpr int kGridTiles = 752;
// Seeing reaches 25 tiles; everything within 60 % of that is seen fully.
constexpr int kSightTiles = 25;
constexpr float kSightClear = 0.6f;
// A tile counts as seen from this explored value on.
constexpr int kSeenValue = 200;
constexpr std::uint32_t kRevealFadeMs = 1800;
constexpr float kDayChangeSeconds = 5.0f;
// The multiply mode of the renderer's pixel drawing.
constexpr int kMultiply = 2;

// Compared without regard to case. A listed map gets no guide overlay, but its exploration is
// still recorded and can still be revealed.
constexpr std::array<std::string_view, 6> kOverlayOffMaps = {
    "zazuvi", "vuzariv", "ziraz", "default", "2ndmiddle", "middleland"};

// What belongs to the selected map or the running frame, while the lasting data sits in records().
// The record pointer refers to an element of that map, whose address stays valid while other maps
// are added, but not once the map is cleared.
struct ExplorationState {
  std::string name;
  MapExploration* record = nullptr;
  bool overlay_off = false;
  bool dark_map = false;
  float day_level = 1.0f;
  std::int64_t last_step_ms = 0;
  bool stepped = false;
  std::vector<std::uint8_t> buffer;
  int buffer_w = 0;
  int buffer_h = 0;
};

ExplorationState& state() {
  static ExplorationState s;
  return s;
}

// Records and state are reset together, because state().record would otherwise point into the
// emptied map.
[[maybe_unused]] const bool kExplorationReset = qm::shared::register_static_reset([] {
  MapExploration::records().clear();
  state() = ExplorationState{};
});

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool overlay_off_map(const std::string& name) {
  return std::any_of(kOverlayOffMaps.begin(), kOverlayOffMaps.end(),
                     [&](std::string_view off) { return same_ignoring_case(name, off); });
}

bool inside(const MapExploration& r, int x, int y) {
  return x >= 0 && y >= 0 && x < r.width && y < r.height;
}

std::size_t index_of(const MapExploration& r, int x, int y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width) +
         static_cast<std::size_t>(x);
}

// Moves day_level toward its target by elapsed time, so the speed does not depend on the frame
// rate: a 16 ms frame changes it by 0.016 / 5 = 0.0032. The min and max stop it at the target
// instead of swinging past. The first step, or one after a gap of a second or more, jumps straight
// to the target.
void step_day_level(ExplorationState& s) {
  const std::int64_t now = qm::shared::get_time_ms();
  const float dt = s.stepped ? static_cast<float>(now - s.last_step_ms) / 1000.0f : 0.0f;
  s.last_step_ms = now;
  s.stepped = true;
  const float target = WeatherFx::instance().day_phase() == 2 ? 0.0f : 1.0f;
  if (dt > 0.0f && dt < 1.0f) {
    const float step = dt / kDayChangeSeconds;
    if (s.day_level < target) {
      s.day_level = std::min(target, s.day_level + step);
    } else {
      s.day_level = std::max(target, s.day_level - step);
    }
  } else {
    s.day_level = target;
  }
}

// Raises the explored values in a disc around the tile. Values only grow, so walking away does not
// dim ground that was seen better before.
void see_around(MapExploration& r, int x, int y) {
  for (int ty = y - kSightTiles; ty <= y + kSightTiles; ++ty) {
    for (int tx = x - kSightTiles; tx <= x + kSightTiles; ++tx) {
      if (!inside(r, tx, ty)) continue;
      const float dx = static_cast<float>(tx - x);
      const float dy = static_cast<float>(ty - y);
      const float d = std::sqrt(dx * dx + dy * dy) / static_cast<float>(kSightTiles);
      if (d > 1.0f) continue;
      // Beyond 60 % of the range the value falls in a straight line to 0 at the rim. At 20 tiles d
      // is 0.8, which gives (1 - 0.2 / 0.4) * 255 = 127. At 17 tiles it is about 204 and still
      // counts as seen, at 18 about 178 and does not.
      const int v = d <= kSightClear
                        ? 255
                        : static_cast<int>((1.0f - (d - kSightClear) / (1.0f - kSightClear)) * 255.0f);
      const std::size_t i = index_of(r, tx, ty);
      const int old = r.explored[i];
      if (old >= v) continue;
      r.explored[i] = static_cast<std::uint8_t>(v);
      // Keeps reached_seen current without recounting the map. A tile is added only as it crosses
      // the threshold, so seeing it again does not count it twice, and only tiles marked by a fill
      // count.
      if (old < kSeenValue && v >= kSeenValue && i < r.visited.size() && r.visited[i] != 0) {
        ++r.reached_seen;
      }
    }
  }
}

}  // namespace

std::map<std::string, MapExploration>& MapExploration::records() {
  static std::map<std::string, MapExploration> all;
  return all;
}

MapExploration* MapExploration::current() { return state().record; }

float MapExploration::day_level() { return state().day_level; }

// Finds or creates the record under this name and builds its walkable grid on first use. Coming
// back to a map of the same size finds its explored ground and reveal as they were left.
void MapExploration::select_map(const std::string& name, const CMapData* map) {
  if (map == nullptr || map->map_size_x <= 0 || map->map_size_y <= 0) return;
  ExplorationState& s = state();
  const int w = map->map_size_x;
  const int h = map->map_size_y;
  // The usual case when called again for the same map. The size is compared too, since a map of
  // the same name with other dimensions needs a new grid.
  if (s.record != nullptr && name == s.name && s.record->width == w && s.record->height == h) return;
  s.name = name;
  s.dark_map = map_darkness_kind(name) == 2;
  s.overlay_off = overlay_off_map(name);
  MapExploration& r = records()[name];
  if (r.explored.empty() || r.width != w || r.height != h) {
    r.width = w;
    r.height = h;
    const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    r.explored.resize(cells, 0);
    r.walkable.resize(cells, 0);
    r.visited.clear();
    r.reached = r.reached_seen = r.walkable_count = 0;
    r.filled = r.revealed = false;
    // Tiles past the grid limit keep walkable 0, so the fill cannot enter them and they do not
    // weigh on walkable_count.
    const int gw = std::min(w, kGridTiles);
    const int gh = std::min(h, kGridTiles);
    for (int x = 0; x < gw; ++x) {
      for (int y = 0; y < gh; ++y) {
        const MapTile* tile = map->tile_at(x, y);
        if (tile == nullptr || tile->walkable == 0) continue;
        r.walkable[index_of(r, x, y)] = 1;
        ++r.walkable_count;
      }
    }
  }
  s.record = &r;
}

// The order matters: the fill has to mark the reachable tiles before see_around can count newly
// seen ones, and the reveal test then uses this frame's counts. The day level moves even when no
// map is selected.
void MapExploration::update(int tile_x, int tile_y) {
  ExplorationState& s = state();
  step_day_level(s);
  MapExploration* r = s.record;
  if (r == nullptr || r->explored.empty()) return;

  if (!r->filled) {
    // A region under a quarter of the walkable ground is taken for a side pocket, such as a closed
    // room. With 10000 walkable tiles, a fill that reached 2400 is repeated once the player stands
    // on walkable ground it did not mark.
    flood_fill(*r, tile_x, tile_y);
  } else if (static_cast<std::int64_t>(r->reached) * 4 < r->walkable_count &&
             inside(*r, tile_x, tile_y)) {
    // The player stands in a region the last fill did not reach.
    const std::size_t i = index_of(*r, tile_x, tile_y);
    if (r->walkable[i] != 0 && (i >= r->visited.size() || r->visited[i] == 0)) {
      flood_fill(*r, tile_x, tile_y);
    }
  }

  see_around(*r, tile_x, tile_y);

  // The reveal needs a region of at least a quarter of the walkable ground, 98 % of it seen. With
  // 10000 walkable tiles and 5000 reached, that means 4900 seen. The test on reached keeps a fill
  // that found nothing from passing as 0 of 0.
  if (!r->revealed && r->reached > 0 &&
      static_cast<std::int64_t>(r->reached) * 4 >= r->walkable_count &&
      static_cast<std::int64_t>(r->reached_seen) * 100 >= static_cast<std::int64_t>(r->reached) * 98) {
    r->revealed = true;
    r->reveal_time = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  }
}

// Marks the ground connected to the start, diagonals included, and counts how much there is and
// how much was already seen. It uses its own stack instead of recursion, as a region can hold
// hundreds of thousands of tiles.
void MapExploration::flood_fill(MapExploration& r, int x, int y) {
  r.visited.resize(r.explored.size(), 0);
  r.reached = r.reached_seen = 0;
  // Set before the early return, so a start outside the map also ends the first attempt. reached
  // is then 0, and update fills again when the player stands on unmarked walkable ground.
  r.filled = true;
  if (!inside(r, x, y) || r.walkable.size() < r.explored.size()) return;

  std::vector<std::pair<int, int>> stack;
  // Tiles are marked when pushed, not when popped, so a tile with several open neighbours enters
  // the stack, and the count, just once. The start is counted even if it is blocked.
  r.visited[index_of(r, x, y)] = 1;
  stack.emplace_back(x, y);
  if (r.walkable[index_of(r, x, y)] == 0) {
    // A fill may start on a doorway or a blocked tile: take the walkable
    // ground around it.
    for (int ny = y - 8; ny <= y + 8; ++ny) {
      for (int nx = x - 8; nx <= x + 8; ++nx) {
        if (!inside(r, nx, ny)) continue;
        const std::size_t i = index_of(r, nx, ny);
        if (r.walkable[i] == 0 || r.visited[i] != 0) continue;
        r.visited[i] = 1;
        stack.emplace_back(nx, ny);
      }
    }
  }
  while (!stack.empty()) {
    const auto [cx, cy] = stack.back();
    stack.pop_back();
    ++r.reached;
    // Ground may have been seen before the fill ran, and see_around counts only tiles that are
    // marked at that moment, so the earlier ones are picked up here.
    if (r.explored[index_of(r, cx, cy)] >= kSeenValue) ++r.reached_seen;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        const int nx = cx + dx;
        const int ny = cy + dy;
        if (!inside(r, nx, ny)) continue;
        const std::size_t i = index_of(r, nx, ny);
        if (r.walkable[i] == 0 || r.visited[i] != 0) continue;
        r.visited[i] = 1;
        stack.emplace_back(nx, ny);
      }
    }
  }
}

float MapExploration::reveal_progress() {
  const MapExploration* r = state().record;
  if (r == nullptr || !r->revealed) return 0.0f;
  // Unsigned subtraction gives the right time span even when the 32-bit clock wraps between the
  // two readings.
  const std::uint32_t since = static_cast<std::uint32_t>(qm::shared::get_time_ms()) - r->reveal_time;
  return std::clamp(static_cast<float>(since) / static_cast<float>(kRevealFadeMs), 0.0f, 1.0f);
}

// The pointer is dropped along with the records it points into, which also makes the next
// select_map start afresh. The day level and the pixel buffer do not belong to a map and stay.
void MapExploration::clear_all() {
  ExplorationState& s = state();
  records().clear();
  s.name.clear();
  s.record = nullptr;
}

void MapExploration::draw_guide_overlay(qm::shared::render::IRenderer* renderer, int x, int y, int w,
                                        int h, float first_tile_x, float first_tile_y,
                                        float tiles_per_px_x, float tiles_per_px_y) {
  ExplorationState& s = state();
  const MapExploration* r = s.record;
  if (renderer == nullptr || r == nullptr || r->explored.empty()) return;
  // Written as a negated comparison so that a NaN scale is turned away as well.
  if (w < 1 || h < 1 || !(tiles_per_px_x > 0.0f) || !(tiles_per_px_y > 0.0f) || s.overlay_off) {
    return;
  }

  const float g = s.day_level;
  const float half_w = static_cast<float>(w) / 2.0f;
  const float half_h = static_cast<float>(h) / 2.0f;
  const float o = std::sqrt(half_w * half_w + half_h * half_h);
  const float soft = o * 0.18f;
  // Radius of the daylight circle on maps that are not dark. By day t equals the half diagonal and
  // the circle covers the picture, at night it is -soft and the circle is gone. For 200 by 150
  // pixels o is 125 and soft 22.5, so at g = 0.5 it is clear to 51.25 pixels and fades out by
  // 73.75.
  const float t = (o + soft) * g - soft;
  const bool circle = !s.dark_map && t + soft > 0.0f;

  const float u = reveal_progress();
  const float v = s.dark_map ? 1.0f : g * 0.5f + 0.5f;
  // Every pixel would come out as 255, and multiplying by that changes nothing, so the whole loop
  // is skipped.
  if (v >= 0.999f && (u >= 1.0f || (!s.dark_map && g >= 1.0f))) return;

  if (s.buffer_w != w || s.buffer_h != h) {
    s.buffer.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
    s.buffer_w = w;
    s.buffer_h = h;
  }

  // The reveal lifts all tiles from below: halfway through, unseen ground stands at 127 while
  // better explored ground keeps its own value.
  const int floor_value = static_cast<int>(u * 255.0f);
  std::uint8_t* out = s.buffer.data();
  for (int i = 0; i < h; ++i) {
    const int ty = static_cast<int>(static_cast<float>(i) * tiles_per_px_y + first_tile_y);
    for (int j = 0; j < w; ++j) {
      const int tx = static_cast<int>(static_cast<float>(j) * tiles_per_px_x + first_tile_x);
      const int e = inside(*r, tx, ty) ? r->explored[index_of(*r, tx, ty)] : 0;
      int level = std::max(e, floor_value);
      if (circle) {
        const float px = static_cast<float>(j) - half_w;
        const float py = static_cast<float>(i) - half_h;
        const float dist = std::sqrt(px * px + py * py);
        int clear = 0;
        if (dist <= t) {
          clear = 255;
        } else if (dist < t + soft) {
          clear = static_cast<int>((1.0f - (dist - t) / soft) * 255.0f);
        }
        level = std::max(level, clear);
      }
      // Unseen ground keeps some brightness: level 0 gives 42 and level 255 gives 255. At full
      // night on a map that is not dark v is 0.5, which makes them 21 and 127.
      const int f = std::clamp(static_cast<int>(static_cast<float>(level * 213 / 255 + 42) * v), 0, 255);
      const std::size_t at = (static_cast<std::size_t>(i) * static_cast<std::size_t>(w) +
                              static_cast<std::size_t>(j)) * 4;
      out[at] = out[at + 1] = out[at + 2] = static_cast<std::uint8_t>(f);
      out[at + 3] = 255;
    }
  }
  renderer->draw_pixels(x, y, w, h, out, w, h, kMultiply);
}
