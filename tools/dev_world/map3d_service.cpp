// The 3D map trips of the development world: which map each chat line
// names, and a walkable tile to stand on there.
#include "tools/dev_world/map3d_service.h"

#include <algorithm>

#include "tools/dev_world/dev_commands.h"
#include "tools/dev_world/portal_line.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

namespace {

constexpr std::string_view kMap3dWord = "map3d";
constexpr std::string_view kChasmWord = "chasm";
constexpr std::string_view kBackWord = "back";
constexpr std::string_view kHillWord = "hill";
constexpr std::string_view kQuarryWord = "quarry";
constexpr std::string_view kFrostWord = "frost";
constexpr std::string_view kBoardWord = "board";

// Gives "map3d", the map key and the arrival tile, so it can be built only once both are set.
std::string record_of(const Map3dTrip& trip) {
  return std::string(kMap3dWord) + " " + trip.map_key + " " + std::to_string(trip.tile.x) + " " +
         std::to_string(trip.tile.y);
}

}  // namespace

// Picks the map and a starting tile from the word, then settles the arrival. Nothing is returned
// for another line, an unknown word, a missing hill or quarry, or when no open tile is found.
std::optional<Map3dTrip> map3d_trip(std::string_view line, Tile here, const DemoMap& demo_map) {
  if (line.substr(0, kDevPrefix.size()) != kDevPrefix) return std::nullopt;
  // The prefix test above ensures the line is long enough; on a shorter one this substr would
  // throw.
  std::string_view rest = line.substr(kDevPrefix.size());
  if (rest.substr(0, kMap3dWord.size()) != kMap3dWord) return std::nullopt;
  rest.remove_prefix(kMap3dWord.size());
  Map3dTrip trip;
  Tile from = here;
  // The plain line and "back" keep `from` at the player's own tile, so both arrive as near to it
  // as the demo map allows.
  if (rest.empty()) {
    trip.map_key = kDemo3dMapKey;
  } else if (rest == " " + std::string(kHillWord)) {
    const std::optional<MapHillTop>& top = demo_map.hill_top();
    Tile watch;
    // The watch tile is the open tile nearest the top, while the player arrives some rows below
    // it.
    if (!top || !nearest_open_tile(demo_map, {top->x, top->y}, watch)) return std::nullopt;
    trip.map_key = kDemo3dMapKey;
    trip.hill_watch = watch;
    // Capped at the map's last row, so a hill near the edge still gives a tile inside.
    from = {top->x, std::min(top->y + kHillArrivalRows, demo_map.height() - 1)};
  } else if (rest == " " + std::string(kQuarryWord)) {
    const std::optional<MapHillTop>& middle = demo_map.quarry();
    if (!middle) return std::nullopt;
    trip.map_key = kDemo3dMapKey;
    from = {middle->x, std::min(middle->y + kQuarryArrivalRows, demo_map.height() - 1)};
  } else if (rest == " " + std::string(kChasmWord)) {
    trip.map_key = kChasmMapKey;
  } else if (rest == " " + std::string(kFrostWord)) {
    trip.map_key = kFrostMapKey;
  } else if (rest == " " + std::string(kBoardWord)) {
    trip.map_key = kMiddleLandMapKey;
  } else if (rest == " " + std::string(kBackWord)) {
    trip.map_key = kDemoMapKey;
  } else {
    return std::nullopt;
  }
  // These three maps have fixed arrival tiles; only the demo map is searched.
  if (trip.map_key == kChasmMapKey) {
    trip.tile = kChasmArrival;
  } else if (trip.map_key == kFrostMapKey) {
    trip.tile = kFrostArrival;
  } else if (trip.map_key == kMiddleLandMapKey) {
    trip.tile = kBoardArrival;
  } else if (!nearest_open_tile(demo_map, from, trip.tile) || trip.hill_watch == trip.tile) {
    return std::nullopt;
  }
  trip.record = record_of(trip);
  return trip;
}

// Finds the gate through the same quarry_plan call as quarry_gate_notice, so the tile announced is
// the tile that answers. Any other tile gives no trip.
std::optional<Map3dTrip> quarry_gate_trip(Tile at, const DemoMap& demo_map) {
  const std::optional<MapHillTop>& middle = demo_map.quarry();
  if (!middle || quarry_plan({middle->x, middle->y}).gate != at) return std::nullopt;
  Map3dTrip trip;
  trip.map_key = kFrostMapKey;
  trip.tile = kFrostArrival;
  trip.record = record_of(trip);
  return trip;
}

std::optional<Bytes> quarry_gate_notice(const DemoMap& demo_map) {
  const std::optional<MapHillTop>& middle = demo_map.quarry();
  if (!middle) return std::nullopt;
  return gate_tiles_notice({quarry_plan({middle->x, middle->y}).gate}, kFrostMapKey);
}

DemoMap frost_map() {
  DemoMap map = DemoMap::open_field(kFrostMapSize, kFrostMapSize);
  for (int y = 0; y < kFrostMapSize; ++y) {
    for (int x = 0; x < kFrostMapSize; ++x) map.set_blocked(x, y, frost_tile_blocked(x, y));
  }
  return map;
}

// A tile is blocked when either map blocks it, and tiles beyond the demo map follow
// middle_land_tile_blocked alone.
DemoMap middle_land_map(const DemoMap& demo) {
  DemoMap map = DemoMap::open_field(kMiddleLandWidth, kMiddleLandHeight);
  for (int y = 0; y < kMiddleLandHeight; ++y) {
    for (int x = 0; x < kMiddleLandWidth; ++x) {
      // inside comes first, so walkable is asked only about tiles the demo map has.
      const bool demo_blocked = demo.inside(x, y) && !demo.walkable(x, y);
      map.set_blocked(x, y, middle_land_tile_blocked(x, y) || demo_blocked);
    }
  }
  return map;
}

// Every tile is set from chasm_tile_blocked, so the open field supplies only the size.
DemoMap chasm_map() {
  DemoMap map = DemoMap::open_field(kChasmMapSize, kChasmMapSize);
  for (int y = 0; y < kChasmMapSize; ++y) {
    for (int x = 0; x < kChasmMapSize; ++x) map.set_blocked(x, y, chasm_tile_blocked(x, y));
  }
  return map;
}

}  // namespace qm::dev_world
