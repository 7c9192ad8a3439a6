// Ground marks on single map tiles (the glow of the spell-area set) for HUD
// features that point at the map: a tile's mark, or a square of them that
// pulses red while its centre is out of reach.
#pragma once

#include <cstdint>

inline constexpr int kAreaMarkTilePixels = 32;
// RGB of a square whose centre is out of reach.
inline constexpr std::uint32_t kAreaOutOfRangeRgb = 0xFF3228;

// 0.75 + 0.25 sin(22 t), t in seconds.
float area_mark_out_of_range_pulse(double seconds);

// The screen centre of a tile under the view (tile corner and pixel offset).
struct AreaMarkPoint {
  float x = 0;
  float y = 0;
};
AreaMarkPoint area_mark_centre(int tile_x, int tile_y, int view_tile_x, int view_tile_y,
                               int view_pixel_x, int view_pixel_y);

// What a square's tiles get: the colour at full strength when in range,
// otherwise the out-of-range red at the pulse of the moment.
struct AreaMarkTint {
  std::uint32_t rgb = 0;
  float alpha = 1.0f;
};
AreaMarkTint area_square_tint(std::uint32_t rgb, bool in_range, double seconds);
