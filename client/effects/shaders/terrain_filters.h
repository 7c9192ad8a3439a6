// Filters over the float fields the ground masks are built in (row-major,
// width x height). Ground tiles are 32 pixels, so the tile-wise forms run
// each 32 x 32 tile on its own (the last column and row may be narrower) and
// nothing bleeds into the neighbouring tile of a sheet. Pure functions.
#pragma once

#include <cstddef>

namespace qm::client {

inline constexpr int kMaskTile = 32;

// A square window of side 2 radius + 1 over the whole field, a horizontal
// pass and a vertical one, edges clamped: the maximum (dilate) or minimum.
void mask_morph_pass(float* field, int width, int height, int radius, bool dilate);
// The 3-tap mean across, then down, edges repeated.
void mask_box_blur(float* field, int width, int height);
// mask_box_blur on each tile of `in`, written to `out` (may be the same).
void mask_blur_tiles(const float* in, float* out, int width, int height);

// The same filters under their other names.
inline void morph_square(float* grid, int width, int height, int radius, bool max) {
  mask_morph_pass(grid, width, height, radius, max);
}
inline void box_blur_3x3(float* grid, int width, int height) { mask_box_blur(grid, width, height); }
inline void box_blur_3x3_tiled(const float* in, float* out, int width, int height) {
  mask_blur_tiles(in, out, width, height);
}

}  // namespace qm::client
