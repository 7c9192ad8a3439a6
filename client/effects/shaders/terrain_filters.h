// Filters over the float fields the ground masks are built in (row-major,
// width x height). Ground tiles are 32 pixels, so the tile-wise forms run
// each 32 x 32 tile on its own (the last column and row may be narrower) and
// nothing bleeds into the neighbouring tile of a sheet. Pure functions.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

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

// One tile of a field: where it sits and its (possibly narrower) size.
struct MaskTileRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Calls visit(rect) for every tile of a width x height field, row by row.
template <typename Visit>
void for_each_mask_tile(int width, int height, Visit&& visit) {
  for (int top = 0; top < height; top += kMaskTile) {
    for (int left = 0; left < width; left += kMaskTile) {
      visit(MaskTileRect{left, top, std::min(kMaskTile, width - left), std::min(kMaskTile, height - top)});
    }
  }
}

// Copies a tile of `field` (row stride `width`) into `tile` (stride rect.width).
void copy_tile_out(const float* field, int width, const MaskTileRect& rect, float* tile);
// The reverse: writes `tile` back into `field` at the rect.
void copy_tile_in(const float* tile, float* field, int width, const MaskTileRect& rect);

// Each tile of `in` copied out, handed to filter(tile, tile width, tile
// height, rect) and written to `out` (may be the same field as `in`).
template <typename Filter>
void filter_mask_tiles(const float* in, float* out, int width, int height, Filter&& filter) {
  std::vector<float> tile(static_cast<std::size_t>(kMaskTile) * kMaskTile);
  for_each_mask_tile(width, height, [&](const MaskTileRect& rect) {
    copy_tile_out(in, width, rect, tile.data());
    filter(tile.data(), rect.width, rect.height, rect);
    copy_tile_in(tile.data(), out, width, rect);
  });
}

// Which regions fill_small_regions turns into 1. A region always qualifies
// under max_pixels; with `luminance` (a width x height field) it also does
// under dark_max_pixels when its mean luminance is below dark_mean.
struct RegionFillRule {
  int max_pixels = 0;
  const float* luminance = nullptr;
  int dark_max_pixels = 0;
  float dark_mean = 0.0f;
};

// Sets to 1 every 4-connected region of values below 0.5 that the rule
// accepts. Regions are found in pixel order, each by a flood fill; a pixel
// belongs to the first region reaching it. Crosses tile borders.
void fill_small_regions(float* field, int width, int height, const RegionFillRule& rule);

}  // namespace qm::client
