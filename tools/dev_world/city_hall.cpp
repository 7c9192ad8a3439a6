// The city hall's walls for the server, from the same rule the generator
// draws them by.
#include "tools/dev_world/city_hall.h"

namespace qm::dev_world {

DemoMap city_hall_map() {
  DemoMap map = DemoMap::open_field(kCityHallMapSize, kCityHallMapSize);
  for (int y = 0; y < kCityHallMapSize; ++y) {
    for (int x = 0; x < kCityHallMapSize; ++x) map.set_blocked(x, y, city_hall_tile_blocked(x, y));
  }
  return map;
}

}  // namespace qm::dev_world
