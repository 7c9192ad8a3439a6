// The ice mask: blue-dominated pixels that are not black are ice; specks go
// and small non-ice islands inside the ice fill.
#include <algorithm>
#include <vector>

#include "client/effects/shaders/terrain_filters.h"
#include "client/effects/shaders/terrain_masks.h"

namespace qm::client::ice_effect {

namespace {

// Size limit, in pixels, for the islands that fill_small_regions closes inside the ice.
constexpr int kIslandPixels = 64;

// Multiplies two ramps, so a pixel must pass both. The brightness ramp runs from blue 0.08 to
// 0.16, and the other from a 16% to a 30% lead of blue over red. For (60, 120, 200) the lead is
// 0.7 and both ramps reach 1; a grey pixel has no lead and its ramp is 0. Green is not read, and
// the max avoids dividing by zero on black.
float ice_score(const std::uint8_t* pixel) {
  const float r = pixel[0] / 255.0f;
  const float b = pixel[2] / 255.0f;
  const float level = std::clamp((b - 0.08f) / 0.08f, 0.0f, 1.0f);
  const float blue = std::clamp(((b - r) / std::max(b, 0.001f) - 0.16f) / 0.14f, 0.0f, 1.0f);
  return smooth01(blue) * smooth01(level);
}

}  // namespace

void clean_mask_tiles(const float* in, float* out, int width, int height) {
  if (in == nullptr || out == nullptr || width <= 0 || height <= 0) return;
  filter_mask_tiles(in, out, width, height, [](float* tile, int w, int h, const MaskTileRect&) {
    // The order matters: this pass removes specks and the next gives the surviving shapes their
    // size back. Swapped, the pair would close gaps instead.
    mask_morph_pass(tile, w, h, 1, false);
    mask_morph_pass(tile, w, h, 1, true);
  });
}

MaskBytes build_mask(Pixels rgba, int width, int height) {
  const std::size_t count = mask_pixel_count(rgba, width, height);
  if (count == 0) return {};
  std::vector<float> score(count);
  for (std::size_t i = 0; i < count; ++i) score[i] = ice_score(rgba.data() + 4 * i);
  clean_mask_tiles(score.data(), score.data(), width, height);
  fill_small_regions(score.data(), width, height, RegionFillRule{kIslandPixels});
  // Blurring comes last, so the speck and island steps see the unsoftened score.
  mask_blur_tiles(score.data(), score.data(), width, height);
  MaskBytes mask(count);
  for (std::size_t i = 0; i < count; ++i) mask[i] = mask_byte(score[i]);
  return mask;
}

}  // namespace qm::client::ice_effect
