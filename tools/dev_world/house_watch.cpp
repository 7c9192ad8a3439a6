// Placing the house watch from the houses the map file anchors.
#include "tools/dev_world/house_watch.h"

#include <algorithm>
#include <cstdlib>

#include "tools/dev_world/demo_buildings.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

// The first of the demo NPC kinds.
constexpr std::size_t kSlimeKind = 0;

struct HouseTiles {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

HouseTiles tiles_of(const MapHouse& house) {
  const BuildingFootprint fp = building_footprint(house.frame);
  return {house.x - fp.left, house.y - fp.depth, house.x + fp.right, house.y};
}

// Steps from `tile` to the nearest tile the house covers (0 on it).
int distance_to(const HouseTiles& h, Tile tile) {
  return std::max({h.x0 - tile.x, tile.x - h.x1, h.y0 - tile.y, tile.y - h.y1, 0});
}

// The free walkable tile of `row` within the house's columns nearest its
// middle (the left one of two as near).
std::optional<Tile> watch_tile(const DemoMap& map, const HouseTiles& h, int row, Tile arrival,
                               const std::vector<NpcPlace>& taken) {
  std::optional<Tile> best;
  int best_off = 0;
  for (int x = h.x0; x <= h.x1; ++x) {
    const Tile tile{x, row};
    if (!map.walkable(x, row) || tile == arrival) continue;
    if (std::any_of(taken.begin(), taken.end(), [&](const NpcPlace& npc) { return npc.tile == tile; })) continue;
    const int off = std::abs(2 * x - (h.x0 + h.x1));
    if (!best || off < best_off) {
      best = tile;
      best_off = off;
    }
  }
  return best;
}

NpcPlace watcher(std::size_t kind, Tile tile) {
  return {static_cast<std::uint16_t>(kFirstDemoNpcId + kind), kind, tile};
}

}  // namespace

std::optional<HouseWatch> place_house_watch(const DemoMap& map, Tile arrival, const std::vector<NpcPlace>& taken) {
  const std::vector<MapHouse>& houses = map.houses();
  const auto nearest = std::min_element(houses.begin(), houses.end(), [&](const MapHouse& a, const MapHouse& b) {
    return distance_to(tiles_of(a), arrival) < distance_to(tiles_of(b), arrival);
  });
  if (nearest == houses.end()) return std::nullopt;
  const HouseTiles h = tiles_of(*nearest);
  const std::optional<Tile> behind = watch_tile(map, h, h.y0 - 1, arrival, taken);
  const std::optional<Tile> before = watch_tile(map, h, h.y1 + 1, arrival, taken);
  if (!behind || !before) return std::nullopt;
  HouseWatch watch{watcher(kLookoutKind, *behind), watcher(kSentryKind, *before), std::nullopt};
  std::vector<NpcPlace> around = taken;
  around.push_back(watch.lookout);
  around.push_back(watch.sentry);
  if (const std::optional<Tile> lurking = watch_tile(map, h, h.y0 - 1, arrival, around)) {
    watch.lurker = NpcPlace{kLurkerObjectId, kSlimeKind, *lurking};
  }
  return watch;
}

}  // namespace qm::dev_world
