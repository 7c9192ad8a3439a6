// The canal mask: bluish, not dark pixels are water; specks and threads go,
// gaps and small stones inside the water fill, and green tells how far below
// the stone each water pixel lies (where the falling water turns into pool).
#include <algorithm>
#include <vector>

#include "client/effects/shaders/terrain_filters.h"
#include "client/effects/shaders/terrain_masks.h"

namespace qm::client::canal_effect {

namespace {

// Smaller stones and specks inside the water read as water.
constexpr int kIslandPixels = 100;

float water_score(const std::uint8_t* pixel) {
  const float r = pixel[0] / 255.0f;
  const float g = pixel[1] / 255.0f;
  const float b = pixel[2] / 255.0f;
  const float blue = std::clamp(((b - r) / std::max(b, 0.001f) - 0.015f) / 0.045f, 0.0f, 1.0f);
  const float light = std::clamp((0.2126f * r + 0.7152f * g + 0.0722f * b - 0.18f) / 0.12f, 0.0f, 1.0f);
  return smooth01(blue) * smooth01(light);
}

}  // namespace

void clean_mask_tiles(const float* in, float* out, int width, int height) {
  if (in == nullptr || out == nullptr || width <= 0 || height <= 0) return;
  filter_mask_tiles(in, out, width, height, [](float* tile, int w, int h, const MaskTileRect&) {
    mask_morph_pass(tile, w, h, 1, false);
    mask_morph_pass(tile, w, h, 1, true);
    mask_morph_pass(tile, w, h, 2, true);
    mask_morph_pass(tile, w, h, 2, false);
  });
}

MaskBytes build_mask(Pixels rgba, int width, int height) {
  const std::size_t count = mask_pixel_count(rgba, width, height);
  if (count == 0) return {};
  std::vector<float> score(count);
  for (std::size_t i = 0; i < count; ++i) score[i] = water_score(rgba.data() + 4 * i);
  clean_mask_tiles(score.data(), score.data(), width, height);
  fill_small_regions(score.data(), width, height, RegionFillRule{kIslandPixels});

  std::vector<std::uint8_t> below(count);
  const std::size_t w = static_cast<std::size_t>(width);
  for (std::size_t x = 0; x < w; ++x) {
    int run = 0;
    for (std::size_t at = x; at < count; at += w) {
      run = score[at] > 0.5f ? run + 1 : 0;
      below[at] = static_cast<std::uint8_t>(std::min(run, 255));
    }
  }

  mask_blur_tiles(score.data(), score.data(), width, height);
  MaskBytes mask(count * 4);
  for (std::size_t i = 0; i < count; ++i) {
    mask[4 * i] = mask_byte(score[i]);
    mask[4 * i + 1] = below[i];
    mask[4 * i + 2] = 0;
    mask[4 * i + 3] = 255;
  }
  return mask;
}

}  // namespace qm::client::canal_effect
