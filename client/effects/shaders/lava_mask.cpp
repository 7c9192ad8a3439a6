// The lava mask: red-dominated pixels are lava; the clean-up works tile by
// tile, and only very dark crevices between lava blobs join them, while lit
// rock between them stays rock.
#include <algorithm>
#include <vector>

#include "client/effects/shaders/terrain_filters.h"
#include "client/effects/shaders/terrain_masks.h"

namespace qm::client::lava_effect {

namespace {

// The luminance pointer is null here because it belongs to one sheet; build_lava_mask fills it in
// on a copy.
constexpr RegionFillRule kHoleRule{64, nullptr, 400, 0.06f};

// The weights add up to 1, so the result stays within 0 to 1, the scale the darkness ramp expects.
float luminance(const std::uint8_t* pixel) {
  return 0.2126f * (pixel[0] / 255.0f) + 0.7152f * (pixel[1] / 255.0f) + 0.0722f * (pixel[2] / 255.0f);
}

}  // namespace

// Multiplies a brightness ramp by a ramp for red's lead over the stronger of green and blue. The
// lead counts from 45% and is full at 70%. For (200, 60, 20) it is 0.7, so the ramp reaches 1;
// rock at (120, 90, 70) leads by 0.25 and scores on the 0 end.
float lava_candidate(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const float r = red / 255.0f;
  const float other = std::max(green, blue) / 255.0f;
  const float level = std::clamp((r - 0.03f) / 0.07f, 0.0f, 1.0f);
  const float lead = std::clamp(((r - other) / std::max(r, 0.001f) - 0.45f) * 4.0f, 0.0f, 1.0f);
  return smooth01(level) * smooth01(lead);
}

// The candidate is one tile, but darkness covers the whole sheet, so left and top locate the tile
// inside it. A null darkness skips the crevice step; a null or empty tile gives an empty vector.
std::vector<float> lava_mask_tile(const float* candidate_tile, int tile_width, int tile_height,
                                  const float* darkness, int darkness_width, int left, int top) {
  if (candidate_tile == nullptr || tile_width <= 0 || tile_height <= 0) return {};
  const std::size_t count = static_cast<std::size_t>(tile_width) * static_cast<std::size_t>(tile_height);
  std::vector<float> mask(candidate_tile, candidate_tile + count);
  std::vector<float> opened = mask;
  mask_morph_pass(opened.data(), tile_width, tile_height, 1, false);
  mask_morph_pass(opened.data(), tile_width, tile_height, 1, true);
  // Taking the minimum lets the opening remove specks without raising any pixel above its
  // candidate value.
  for (std::size_t i = 0; i < count; ++i) mask[i] = std::min(mask[i], opened[i]);
  std::vector<float> closed = mask;
  // Growing first and shrinking after bridges narrow gaps; the reverse order would remove thin
  // shapes.
  mask_morph_pass(closed.data(), tile_width, tile_height, 3, true);
  mask_morph_pass(closed.data(), tile_width, tile_height, 3, false);
  if (darkness == nullptr) return mask;
  for (int y = 0; y < tile_height; ++y) {
    // Rows are stepped by the sheet's width, not the tile's. With left 64, top 32 and width 256,
    // row 1 starts at 33 * 256 + 64 = 8512.
    const float* dark = darkness + static_cast<std::size_t>(top + y) * darkness_width + left;
    for (int x = 0; x < tile_width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * tile_width + x;
      // Darkness weighs the bridge: at 1 the gap takes the closed value, at 0 lit rock keeps what
      // it had. The maximum means lava already found is never lowered.
      mask[at] = std::max(mask[at], dark[x] * closed[at]);
    }
  }
  return mask;
}

void lava_mask_tile_pass(const float* candidate, float* mask, int width, int height, const float* darkness) {
  if (candidate == nullptr || mask == nullptr || width <= 0 || height <= 0) return;
  filter_mask_tiles(candidate, mask, width, height, [&](float* tile, int w, int h, const MaskTileRect& rect) {
    const std::vector<float> result = lava_mask_tile(tile, w, h, darkness, width, rect.left, rect.top);
    std::copy(result.begin(), result.end(), tile);
  });
}

MaskBytes build_lava_mask(Pixels rgba, int width, int height) {
  const std::size_t count = mask_pixel_count(rgba, width, height);
  if (count == 0) return {};
  std::vector<float> candidate(count);
  std::vector<float> light(count);
  std::vector<float> darkness(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* pixel = rgba.data() + 4 * i;
    candidate[i] = lava_candidate(pixel[0], pixel[1], pixel[2]);
    light[i] = luminance(pixel);
    // Fully dark up to luminance 0.04 and not dark at all from 0.09.
    darkness[i] = 1.0f - smooth01(std::clamp((light[i] - 0.04f) / 0.05f, 0.0f, 1.0f));
  }
  std::vector<float> mask(count);
  lava_mask_tile_pass(candidate.data(), mask.data(), width, height, darkness.data());
  RegionFillRule holes = kHoleRule;
  // The rule only points at light, so that vector has to outlive the fill.
  holes.luminance = light.data();
  fill_small_regions(mask.data(), width, height, holes);
  mask_blur_tiles(mask.data(), mask.data(), width, height);
  MaskBytes bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = mask_byte(mask[i]);
  return bytes;
}

}  // namespace qm::client::lava_effect
