// The order the world pass visits tiles in: what comes later covers what
// came earlier. Rebuilt every frame, relative to the camera tile.
#pragma once

#include <cstdint>
#include <vector>

struct VisitEntry {
  std::int16_t dx = 0;  // column offset from the camera tile
  std::int16_t dy = 0;  // row offset

  bool operator==(const VisitEntry&) const = default;
};

// Flat view: the rectangle row by row. 3D view: the tiles on the ground the
// screen shows, far to near; the column and row arguments are then unused.
// The list stays valid until the next call.
const std::vector<VisitEntry>& build_visible_tile_list(int first_column, int last_column,
                                                       int first_row, int last_row,
                                                       int view_pixel_x, int view_pixel_y);
