// Which pixels of a ground tile sheet are canal water, ice, lava or water:
// masks of the sheet's own size built from its RGBA pixels. Pure functions
// of their arguments, safe on a worker thread. A size of 0 or less, one past
// kMaskMaxSide, or fewer pixels than width x height x 4 gives an empty mask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qm::client {

using Pixels = std::span<const std::uint8_t>;
using MaskBytes = std::vector<std::uint8_t>;

// The largest sheet side a mask is built for; bounds the working grids.
inline constexpr int kMaskMaxSide = 16384;

// width x height when the sizes are usable and `rgba` holds that many
// pixels, else 0.
std::size_t mask_pixel_count(Pixels rgba, int width, int height);
// clamp01(value) x 255, to the nearest, halves away from zero.
std::uint8_t mask_byte(float value);
// t^2 (3 - 2t), the smooth step on 0..1.
inline float smooth01(float t) { return t * t * (3.0f - 2.0f * t); }

namespace canal_effect {
// Four bytes a pixel: red the water weight, green how many water pixels lie
// above it down from the stone, blue 0, alpha 255.
MaskBytes build_mask(Pixels rgba, int width, int height);
// Per tile: an opening of radius 1, then a closing of radius 2. `in` may be `out`.
void clean_mask_tiles(const float* in, float* out, int width, int height);
}  // namespace canal_effect

namespace ice_effect {
// One weight byte a pixel, 255 = ice.
MaskBytes build_mask(Pixels rgba, int width, int height);
// Per tile: an opening of radius 1. `in` may be `out`.
void clean_mask_tiles(const float* in, float* out, int width, int height);
}  // namespace ice_effect

namespace lava_effect {
// One weight byte a pixel, 255 = lava.
MaskBytes build_lava_mask(Pixels rgba, int width, int height);
// How much a pixel looks like lava before the clean-up, 0..1.
float lava_candidate(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// lava_mask_tile on every tile of `candidate`, written into `mask` at the
// same place; `darkness` is the sheet's darkness field.
void lava_mask_tile_pass(const float* candidate, float* mask, int width, int height, const float* darkness);
// The mask of one tile (tile_width x tile_height values of the candidate)
// at (left, top) of a sheet whose darkness field is `darkness_width` wide.
std::vector<float> lava_mask_tile(const float* candidate_tile, int tile_width, int tile_height,
                                  const float* darkness, int darkness_width, int left, int top);
}  // namespace lava_effect

namespace water_effect {
// One weight byte a pixel of the sheet, 255 = water, by matching its tiles
// against the reference sheet's water tiles; `self` when the sheet is the
// reference.
MaskBytes build_water_mask(Pixels sheet, int width, int height, Pixels reference, int reference_width,
                           int reference_height, bool self);
// The top-left pixel of every whole reference tile that may show water (in
// the first six tile columns or from the ninth tile row on) and is not
// black, row by row. Empty for an unusable reference.
std::vector<const std::uint8_t*> reference_tiles(Pixels reference, int width, int height);
// The reference tile matching most pixels of the sheet tile (each channel
// within `tolerance`; the first on ties): `grid` (1024 values) becomes its
// match grid and the answer is the matching share, 0 for an empty list.
float best_reference_tile(const std::uint8_t* sheet_tile, int sheet_width,
                          const std::vector<const std::uint8_t*>& tiles, int reference_width, int tolerance,
                          float* grid);
}  // namespace water_effect

}  // namespace qm::client
