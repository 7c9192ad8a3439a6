// The Viderid's rise out of the ground where the server says: the rise is
// kept here until the effect layer plays its sequence.
#pragma once

#include <cstdint>

namespace qm::client::viderid_fx {

struct Rise {
  bool pending = false;
  std::uint8_t kind = 0;
  int tile_x = 0;
  int tile_y = 0;
  // 1..8.
  std::uint8_t direction = 5;
};

// Directions outside 1..8 face 5.
void start_rise(std::uint8_t kind, int tile_x, int tile_y, std::uint8_t direction);
const Rise& current_rise();

}  // namespace qm::client::viderid_fx
