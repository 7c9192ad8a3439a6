// The lamps of the map objects that light the scene: registered by the map
// object layer as their tiles are drawn, read by the scene lighting.
#pragma once

#include <cstddef>
#include <vector>

class SceneLighting {
 public:
  struct Lamp {
    int x = 0;  // screen point of the lamp's tile as last drawn
    int y = 0;
    int tile_x = 0;
    int tile_y = 0;
  };

  // One lamp per tile: drawing it again in a later frame moves its point.
  static void add_lamp(int x, int y, int tile_x, int tile_y);
  static std::vector<Lamp> lamps();
  static void clear_lamps();
};
