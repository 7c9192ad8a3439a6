// Finds the connected teleport tiles in a window around the view, once per
// frame, and names each group from the place names or the server's table.
#include "client/world/teleport/teleport_areas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/world_fx/portal_fx.h"
#include "client/effects/lighting/view_ground.h"
#include "client/render/screen_layout.h"
#include "client/render/view_projection.h"
#include "client/world/map/map_data.h"
#include "client/world/teleport/teleport_destinations.h"

namespace qm::client::teleport_labels {
namespace {

constexpr int kTilePixels = 32;
// Map files hold at most 752 x 752 tiles.
constexpr int kMapTileLimit = 752;
// Tiles kept around the view on every side, so that glows at the edge fade in
// before they show.
constexpr int kWindowMargin = 8;
// Ground rays of the tilted view are cut this far from the camera.
constexpr float kGroundRayLimit = 4000.0f;
// A squared distance in pixels, which spares a square root per place: 600 x 600, so a place must
// lie closer than 600 pixels (18.75 tiles) to name an area.
constexpr double kNearPlaceSquared = 360000.0;
constexpr float kYawSnapRadians = 0.20943952f;
// Keeps the x part of a label's fade key from going negative for tiles up to 2000 left of the
// map's origin.
constexpr int kLabelKeyOffset = 2000;
// Areas whose larger side passes this many tiles are drawn in blocks.
constexpr int kSplitAbove = 5;
constexpr int kBlockTiles = 4;

constexpr std::int32_t kNoTeleport = -1;
// Below the area ids, which start at 0, so a teleport cell still waiting for its flood can be told
// from one already taken.
constexpr std::int32_t kUnassigned = -2;

// Everything compared to decide whether the last forced result still holds. The table counts by
// its number of entries, so a tile added between two passes makes the keys differ.
struct ReuseKey {
  std::string map_key;
  std::int32_t camera_x = 0;
  std::int32_t camera_y = 0;
  std::array<float, 4> footprint{};
  std::size_t table_size = 0;

  bool operator==(const ReuseKey&) const = default;
};

struct ReuseRecord {
  ReuseKey key;
  bool previous_force = false;
};

ReuseRecord& reuse() {
  static ReuseRecord record;
  return record;
}

// The three scratch lists keep their memory between calls. push_area sets their size anew before
// reading them, so nothing carries over from one area to the next.
std::vector<std::int32_t>& block_scratch() {
  static std::vector<std::int32_t> scratch;
  return scratch;
}

std::vector<std::int32_t>& sorted_scratch() {
  static std::vector<std::int32_t> scratch;
  return scratch;
}

std::vector<std::int32_t>& next_scratch() {
  static std::vector<std::int32_t> scratch;
  return scratch;
}

// Clears the results together with the reuse record; a record left behind could match the next key
// and make find_areas keep an emptied list.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  area_window() = AreaWindow{};
  areas().clear();
  labels().clear();
  reuse() = ReuseRecord{};
});

// min x, min y, max x, max y of the ground the view shows, camera-relative.
std::array<float, 4> view_footprint() {
  const auto& layout = qm::shared::render::get_screen_layout();
  const float w = static_cast<float>(layout.logical_width);
  const float h = static_cast<float>(layout.logical_height);
  const std::array<float, 4> flat{0.0f, 0.0f, w, h};
  // Without the tilted view the ground shown is just the screen rectangle; the same rectangle
  // serves as fallback when the projection gives no usable corners.
  if (!qm::shared::render::hd_sprites_enabled()) return flat;
  float xs[4] = {};
  float ys[4] = {};
  if (!project_view3d(0.0f, 0.0f, w, h, xs, ys, kGroundRayLimit)) return flat;
  std::array<float, 4> box{xs[0], ys[0], xs[0], ys[0]};
  for (int i = 0; i < 4; ++i) {
    // tile_of turns these values into integers, and converting an infinite or NaN float to an
    // integer is undefined.
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) return flat;
    box[0] = std::min(box[0], xs[i]);
    box[1] = std::min(box[1], ys[i]);
    box[2] = std::max(box[2], xs[i]);
    box[3] = std::max(box[3], ys[i]);
  }
  return box;
}

// Tile centres lie on multiples of 32, hence the half tile added: pixel 47 gives tile 1, pixel 48
// gives tile 2. The floor keeps this right left of zero, where -17 gives tile -1.
std::int32_t tile_of(float pixel) {
  return static_cast<std::int32_t>(std::floor((pixel + 16.0f) / kTilePixels));
}

// Turns the footprint into a tile rectangle with the margin on each side. With the camera at 3200
// and a footprint from 0 to 800, the edges fall on tiles 100 and 125, so the origin is 92 and the
// width 42, covering tiles 92 to 133.
void place_window(AreaWindow& window, std::int32_t camera_x, std::int32_t camera_y,
                  const std::array<float, 4>& footprint) {
  const float cx = static_cast<float>(camera_x);
  const float cy = static_cast<float>(camera_y);
  window.origin_x = tile_of(cx + footprint[0]) - kWindowMargin;
  window.origin_y = tile_of(cy + footprint[1]) - kWindowMargin;
  window.width = tile_of(cx + footprint[2]) - window.origin_x + kWindowMargin + 1;
  window.height = tile_of(cy + footprint[3]) - window.origin_y + kWindowMargin + 1;
  // Too wide a window loses the same amount on both sides and stays centred: 200 tiles become 180
  // and the origin moves 10 to the right.
  if (window.width > kMaxWindowTiles) {
    window.origin_x += (window.width - kMaxWindowTiles) / 2;
    window.width = kMaxWindowTiles;
  }
  if (window.height > kMaxWindowTiles) {
    window.origin_y += (window.height - kMaxWindowTiles) / 2;
    window.height = kMaxWindowTiles;
  }
  window.width = std::max(window.width, 1);
  window.height = std::max(window.height, 1);
  // Wipes the ids of the previous build; a leftover one would pass for a cell of a new area.
  window.cells.assign(static_cast<std::size_t>(window.width) * window.height, kNoTeleport);
}

// The cell of a map tile, or -1 outside the window.
std::int64_t cell_of(const AreaWindow& window, std::int64_t x, std::int64_t y) {
  const std::int64_t lx = x - window.origin_x;
  const std::int64_t ly = y - window.origin_y;
  if (lx < 0 || ly < 0 || lx >= window.width || ly >= window.height) return -1;
  return lx + ly * window.width;
}

void mark_teleport_cells(CGame& game, AreaWindow& window) {
  const TeleportDestinationTable& table = destination_table();
  // A server table that applies to this map replaces the map file's teleport flags altogether; the
  // two are not merged.
  if (table.applies_to(game.map_key)) {
    for (const auto& entry : table.entries) {
      const std::int64_t cell = cell_of(window, entry.first.first, entry.first.second);
      if (cell >= 0) window.cells[static_cast<std::size_t>(cell)] = kUnassigned;
    }
    return;
  }
  const CMapData& map = *game.map_data;
  const int limit_x = std::min<int>(map.map_size_x, kMapTileLimit);
  const int limit_y = std::min<int>(map.map_size_y, kMapTileLimit);
  const int x0 = std::max(window.origin_x, 0);
  const int y0 = std::max(window.origin_y, 0);
  // The window may reach past the map's edge, so the loop runs only over the part both share. The
  // sum is made in 64 bits so that a far origin cannot overflow it.
  const int x1 = static_cast<int>(std::min<std::int64_t>(std::int64_t{window.origin_x} + window.width, limit_x));
  const int y1 = static_cast<int>(std::min<std::int64_t>(std::int64_t{window.origin_y} + window.height, limit_y));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const MapTile* tile = map.tile_at(x, y);
      if (tile == nullptr || tile->teleport == 0) continue;
      window.cells[static_cast<std::size_t>(x - window.origin_x) +
                   static_cast<std::size_t>(y - window.origin_y) * window.width] = kUnassigned;
    }
  }
}

// Floods the area of `start` and returns its record.
TeleportArea fill_area(AreaWindow& window, std::int32_t start, std::int32_t area_id) {
  TeleportArea area;
  area.min_x = window.width;
  area.min_y = window.height;
  // The area's cells will form one unbroken run of cell_list from here on, which is why areas have
  // to be flooded one after another.
  area.first_cell = static_cast<std::int32_t>(window.cell_list.size());
  window.cells[static_cast<std::size_t>(start)] = area_id;
  window.stack.clear();
  window.stack.push_back(start);
  while (!window.stack.empty()) {
    const std::int32_t cell = window.stack.back();
    window.stack.pop_back();
    window.cell_list.push_back(cell);
    const std::int32_t x = cell % window.width;
    const std::int32_t y = cell / window.width;
    area.min_x = std::min(area.min_x, x);
    area.min_y = std::min(area.min_y, y);
    area.max_x = std::max(area.max_x, x);
    area.max_y = std::max(area.max_y, y);
    for (int dy = -1; dy <= 1; ++dy) {
      const std::int32_t ny = y + dy;
      if (ny < 0 || ny >= window.height) continue;
      // Diagonal neighbours count too, so tiles that touch only at a corner form one area.
      for (int dx = -1; dx <= 1; ++dx) {
        const std::int32_t nx = x + dx;
        if (nx < 0 || nx >= window.width) continue;
        const std::int32_t next = nx + ny * window.width;
        if (window.cells[static_cast<std::size_t>(next)] != kUnassigned) continue;
        // Marked when pushed, not when popped; otherwise a cell with several neighbours in the
        // area would be stacked and listed more than once.
        window.cells[static_cast<std::size_t>(next)] = area_id;
        window.stack.push_back(next);
      }
    }
  }
  area.cell_count = static_cast<std::int32_t>(window.cell_list.size()) - area.first_cell;
  return area;
}

// A single portal tile is enough to count the whole area as covered.
bool area_is_covered(const std::string& map_key, const AreaWindow& window,
                     const TeleportArea& area) {
  for (std::int32_t i = 0; i < area.cell_count; ++i) {
    const std::int32_t cell = window.cell_list[static_cast<std::size_t>(area.first_cell + i)];
    if (qm::client::portal_fx::is_portal_tile(map_key, window.origin_x + cell % window.width,
                                               window.origin_y + cell / window.width)) {
      return true;
    }
  }
  return false;
}

// The reading direction of an area without a place name: along the main
// axis of its cells.
void cell_axis(const AreaWindow& window, const TeleportArea& area, double mean_x, double mean_y,
               float& dir_x, float& dir_y) {
  // One cell has no direction, so its label reads horizontally.
  if (area.cell_count < 2) {
    dir_x = 1.0f;
    dir_y = 0.0f;
    return;
  }
  double sxx = 0.0, syy = 0.0, sxy = 0.0;
  for (std::int32_t i = 0; i < area.cell_count; ++i) {
    const std::int32_t cell = window.cell_list[static_cast<std::size_t>(area.first_cell + i)];
    const double dx = cell % window.width - mean_x;
    const double dy = cell / window.width - mean_y;
    sxx += dx * dx;
    syy += dy * dy;
    sxy += dx * dy;
  }
  // Angle of the axis along which the cells spread most. Three cells in a column give sxx 0, syy 2
  // and sxy 0, so atan2 yields pi and half of it points straight down the column. A square block
  // gives 0, a horizontal label.
  const double angle = 0.5 * std::atan2(2.0 * sxy, sxx - syy);
  dir_x = static_cast<float>(std::cos(angle));
  dir_y = static_cast<float>(std::sin(angle));
}

// Quarter turn of the line from the place to the area, snapped to the
// place's own yaw when that lies within 12 degrees.
void place_axis(const PlaceName& place, float cx, float cy, float& dir_x, float& dir_y) {
  const float dx = cx - place.x;
  const float dy = cy - place.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  // Too short a line has no dependable direction and could divide by zero. Written as a negated
  // test so that a NaN distance ends here as well.
  if (!(d > 1.0f)) {
    dir_x = 1.0f;
    dir_y = 0.0f;
    return;
  }
  dir_x = -dy / d;
  dir_y = dx / d;
  if (place.has_yaw == 0) return;
  const float a = place.yaw * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(a);
  const float s = std::sin(a);
  // The place's yaw and its three quarter turns, so the label may settle on whichever of the four
  // lies closest to the computed direction.
  const std::array<std::array<float, 2>, 4> candidates{{{c, -s}, {s, c}, {-c, s}, {-s, -c}}};
  int best = 0;
  float best_dot = -2.0f;
  for (int i = 0; i < 4; ++i) {
    const float dot = candidates[i][0] * dir_x + candidates[i][1] * dir_y;
    if (dot > best_dot) {
      best_dot = dot;
      best = i;
    }
  }
  // Both vectors have length 1, so their dot product is the cosine of the angle between them, and
  // a larger value means a smaller angle. For direction (1, 0) a yaw of 10 gives 0.985, above the
  // limit of about 0.978, and snaps; a yaw of 20 gives 0.940 and does not.
  if (best_dot >= std::cos(kYawSnapRadians)) {
    dir_x = candidates[best][0];
    dir_y = candidates[best][1];
  }
}

}  // namespace

AreaWindow& area_window() {
  static AreaWindow window;
  return window;
}

std::vector<TeleportArea>& areas() {
  static std::vector<TeleportArea> list;
  return list;
}

std::vector<TeleportLabel>& labels() {
  static std::vector<TeleportLabel> list;
  return list;
}

// Rebuilds window, areas and labels in one go: place the window, mark teleport cells, then flood,
// label and store each group. A forced call does the full work and records its key; an unforced
// call right after it with an equal key keeps that result.
void find_areas(CGame& game, bool force) {
  ReuseRecord& record = reuse();
  const bool previous_force = record.previous_force;
  // Stored on every call, so only the first unforced call after a forced one can reuse the result;
  // a second one in a row rebuilds.
  record.previous_force = force;
  if (!game.map_data) return;

  const std::array<float, 4> footprint = view_footprint();
  ReuseKey key{game.map_key, game.camera.x, game.camera.y, footprint,
               destination_table().entries.size()};
  if (force) {
    record.key = std::move(key);
  } else if (previous_force && key == record.key) {
    return;
  }

  AreaWindow& window = area_window();
  place_window(window, game.camera.x, game.camera.y, footprint);
  mark_teleport_cells(game, window);

  areas().clear();
  window.cell_list.clear();
  labels().clear();
  // Has to come before the loop, since label_area reads the place names for each area.
  refresh_place_names(game);

  const std::int32_t cell_total = window.width * window.height;
  for (std::int32_t cell = 0; cell < cell_total; ++cell) {
    if (window.cells[static_cast<std::size_t>(cell)] != kUnassigned) continue;
    // Taken before push_area, which may store several blocks for one area. Ids therefore stay
    // distinct but can skip numbers: an area split into 3 blocks as id 0 is followed by id 3.
    const auto area_id = static_cast<std::int32_t>(areas().size());
    TeleportArea area = fill_area(window, cell, area_id);
    area.covered = area_is_covered(game.map_key, window, area) ? 1 : 0;
    // Labels the area while it is still whole, so a large one gets one name plate and not one for
    // each block.
    label_area(game, area, area_id);
    push_area(area);
  }
}

void label_area(CGame& game, const TeleportArea& area, std::int32_t area_id) {
  const AreaWindow& window = area_window();
  if (area.cell_count <= 0 || window.width <= 0) return;
  double sum_x = 0.0, sum_y = 0.0;
  for (std::int32_t i = 0; i < area.cell_count; ++i) {
    const std::int32_t cell = window.cell_list[static_cast<std::size_t>(area.first_cell + i)];
    sum_x += cell % window.width;
    sum_y += cell / window.width;
  }
  const double mean_x = sum_x / area.cell_count;
  const double mean_y = sum_y / area.cell_count;
  // Window cells become map pixels: add the origin, then scale to the tile centre.
  const float cx = static_cast<float>((mean_x + window.origin_x) * kTilePixels);
  const float cy = static_cast<float>((mean_y + window.origin_y) * kTilePixels);

  std::string text;
  const PlaceNameList& places = place_names();
  const PlaceName* nearest = nullptr;
  // The list may still belong to another map, whose coordinates would mean nothing here.
  if (places.map_key == game.map_key) {
    double best = kNearPlaceSquared;
    for (const PlaceName& place : places.entries) {
      const double dx = static_cast<double>(place.x) - cx;
      const double dy = static_cast<double>(place.y) - cy;
      const double distance = dx * dx + dy * dy;
      if (distance < best) {
        best = distance;
        nearest = &place;
      }
    }
    if (nearest != nullptr) text = nearest->name;
  }

  const TeleportDestinationTable& table = destination_table();
  // Without a place name, each tile of the area votes for its destination and the most frequent
  // one names the area.
  if (text.empty() && table.applies_to(game.map_key)) {
    std::map<std::string, int> votes;
    for (const auto& [tile, destination] : table.entries) {
      const std::int64_t cell = cell_of(window, tile.first, tile.second);
      if (cell >= 0 && window.cells[static_cast<std::size_t>(cell)] == area_id) votes[destination] += 1;
    }
    auto best = votes.begin();
    for (auto it = votes.begin(); it != votes.end(); ++it) {
      // The strict comparison keeps the first of equals, and the map is sorted by name, so a tie
      // always goes to the same destination and the label does not flicker.
      if (it->second > best->second) best = it;
    }
    if (best != votes.end()) text = destination_text(game, best->first);
  }
  if (text.empty()) return;

  TeleportLabel label;
  label.x = cx;
  label.y = cy;
  if (nearest != nullptr) {
    place_axis(*nearest, cx, cy, label.dir_x, label.dir_y);
  } else {
    cell_axis(window, area, mean_x, mean_y, label.dir_x, label.dir_y);
  }
  // Built in 64 bits: a wild camera must not overflow the key.
  label.fade_key = static_cast<std::int32_t>(
      (std::int64_t{area.min_x} + window.origin_x + kLabelKeyOffset) * 1000 + area.min_y +
      window.origin_y);
  label.text = std::move(text);
  labels().push_back(std::move(label));
}

void push_area(const TeleportArea& area) {
  const std::int32_t w = area.max_x - area.min_x + 1;
  const std::int32_t h = area.max_y - area.min_y + 1;
  if (std::max(w, h) <= kSplitAbove || area.cell_count <= 0) {
    areas().push_back(area);
    return;
  }
  AreaWindow& window = area_window();
  // Rounds up, so a side of 6 tiles makes 2 blocks, one of 10 makes 3, and a side of 2 still makes
  // 1.
  const std::int32_t nx = (w + kBlockTiles - 1) / kBlockTiles;
  const std::int32_t ny = (h + kBlockTiles - 1) / kBlockTiles;
  const std::int32_t blocks = nx * ny;
  const auto first = window.cell_list.begin() + area.first_cell;
  const std::size_t count = static_cast<std::size_t>(area.cell_count);

  // A counting sort keeps cells of one block in their flood order.
  std::vector<std::int32_t>& starts = block_scratch();
  starts.assign(static_cast<std::size_t>(blocks) + 1, 0);
  // Spreads the tiles evenly over the blocks. For a width of 10 in 3 blocks, columns 0 to 3 go to
  // the first, 4 to 6 to the second and 7 to 9 to the third.
  const auto block_of = [&](std::int32_t cell) {
    const std::int32_t x = cell % window.width;
    const std::int32_t y = cell / window.width;
    return ((y - area.min_y) * ny / h) * nx + (x - area.min_x) * nx / w;
  };
  // Counts go one place to the right, so the running sum below turns them into start positions:
  // counts of 3, 0 and 2 become 0, 3, 3, 5. Block b then spans starts[b] up to starts[b + 1].
  for (std::size_t i = 0; i < count; ++i) ++starts[static_cast<std::size_t>(block_of(first[i])) + 1];
  for (std::int32_t b = 0; b < blocks; ++b) starts[b + 1] += starts[b];
  std::vector<std::int32_t>& sorted = sorted_scratch();
  sorted.resize(count);
  {
    std::vector<std::int32_t>& next = next_scratch();
    // A copy to advance while placing cells; the loop over the blocks still needs the untouched
    // starts.
    next.assign(starts.begin(), starts.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
      sorted[static_cast<std::size_t>(next[static_cast<std::size_t>(block_of(first[i]))]++)] = first[i];
    }
  }
  // Written back in place, so each block is again an unbroken run inside the area's old range and
  // the other areas keep their positions.
  std::copy(sorted.begin(), sorted.end(), first);

  for (std::int32_t b = 0; b < blocks; ++b) {
    const std::int32_t begin = starts[static_cast<std::size_t>(b)];
    const std::int32_t end = starts[static_cast<std::size_t>(b) + 1];
    // A bent or hollow area can leave a block without cells, and it gets no record.
    if (begin == end) continue;
    TeleportArea block;
    // The bounds are taken afresh from the block's own cells, so they fit those and not the whole
    // grid square.
    block.min_x = window.width;
    block.min_y = window.height;
    block.first_cell = area.first_cell + begin;
    block.cell_count = end - begin;
    block.covered = area.covered;
    for (std::int32_t i = begin; i < end; ++i) {
      const std::int32_t cell = sorted[static_cast<std::size_t>(i)];
      block.min_x = std::min(block.min_x, cell % window.width);
      block.min_y = std::min(block.min_y, cell / window.width);
      block.max_x = std::max(block.max_x, cell % window.width);
      block.max_y = std::max(block.max_y, cell / window.width);
    }
    areas().push_back(block);
  }
}

}  // namespace qm::client::teleport_labels
