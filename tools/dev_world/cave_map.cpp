// The cave's walls for the server, from the same rule the generator draws
// them by.
#include "tools/dev_world/cave_map.h"

namespace qm::dev_world {

DemoMap cave_map() {
  DemoMap map = DemoMap::open_field(kCaveMapSize, kCaveMapSize);
  for (int y = 0; y < kCaveMapSize; ++y) {
    for (int x = 0; x < kCaveMapSize; ++x) map.set_blocked(x, y, cave_tile_blocked(x, y));
  }
  return map;
}

}  // namespace qm::dev_world
