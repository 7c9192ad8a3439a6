// Floor layers on the loading thread: the GL thread gets every level of
// every layer ready to copy, and a cell map with the opaque layers marked.
#include "client/map3d/build/floor_layers.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "client/map3d/build/builders.h"
#include "client/map3d/build/worker_pools.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

constexpr std::size_t kRowBytes = kFloorLayerSide * 4;
constexpr std::size_t kLayerBytes = kRowBytes * kFloorLayerSide;
constexpr std::uint8_t kOpaqueAlpha = 128;
constexpr std::size_t kEncodeBins = 4096;

std::size_t level_side(int level) { return static_cast<std::size_t>(kFloorLayerSide >> level); }

// Layer n is read from column n % columns and row n / columns of the atlas: with 8 columns, layer
// 10 starts at pixel x 64, y 32. The caller has checked that columns is above zero and that a full
// row of them fits the atlas width, so a copied row can't run over the right edge.
void cut_layers(scene_t& scene, const sf::Image& atlas, std::size_t layers) {
  std::vector<std::uint8_t>& level0 = scene.floor_layer_mips[0];
  level0.assign(layers * kLayerBytes, 0);
  const sf::Vector2u size = atlas.getSize();
  const std::uint8_t* pixels = atlas.getPixelsPtr();
  const std::uint64_t total = std::uint64_t{size.x} * size.y * 4;
  const auto columns = static_cast<std::size_t>(scene.atlas_columns);
  for (std::size_t n = 0; n < layers; ++n) {
    const std::uint64_t x = (n % columns) * kFloorLayerSide;
    const std::uint64_t y0 = (n / columns) * kFloorLayerSide;
    for (std::size_t row = 0; row < static_cast<std::size_t>(kFloorLayerSide); ++row) {
      const std::uint64_t start = ((y0 + row) * size.x + x) * 4;
      // An atlas too short for its layer count ends the copy here. The rows left out keep the
      // zeros from the assign, so their alpha is 0 and the layer later counts as not opaque.
      if (start + kRowBytes > total) break;
      std::memcpy(level0.data() + n * kLayerBytes + row * kRowBytes, pixels + start, kRowBytes);
    }
  }
}

std::vector<bool> opaque_layers(const scene_t& scene, std::size_t layers) {
  std::vector<bool> opaque(layers, true);
  const std::uint8_t* level0 = scene.floor_layer_mips[0].data();
  for (std::size_t n = 0; n < layers; ++n) {
    const std::uint8_t* layer = level0 + n * kLayerBytes;
    // Starts at byte 3 and steps by 4 to visit alpha alone; a single texel below the limit settles
    // the layer.
    for (std::size_t i = 3; i < kLayerBytes; i += 4) {
      if (layer[i] < kOpaqueAlpha) {
        opaque[n] = false;
        break;
      }
    }
  }
  return opaque;
}

void build_cell_map(scene_t& scene, const std::vector<bool>& opaque) {
  const auto width = static_cast<std::size_t>(scene.grid_width);
  const auto height = static_cast<std::size_t>(scene.grid_height);
  std::vector<std::uint8_t> pixels(width * height * 4);
  for (std::size_t i = 0; i < width * height; ++i) {
    // A cell the file did not give names no layer.
    const std::uint32_t t = i < scene.cells.size() ? scene.cells[i] : static_cast<std::uint32_t>(opaque.size());
    std::uint8_t* p = pixels.data() + i * 4;
    // The layer number is split over two channels, low byte first: layer 300 is stored as 44 and
    // 1. The counts allowed by kMaxFloorLayers fit in these 16 bits.
    p[0] = static_cast<std::uint8_t>(t & 255u);
    p[1] = static_cast<std::uint8_t>(t >> 8);
    // The size test comes first because t may name no layer, and opaque[t] would then read past
    // the end.
    p[2] = t < opaque.size() && opaque[t] ? 255 : 0;
    p[3] = 255;
  }
  scene.cell_map_image.get().create(static_cast<unsigned>(width), static_cast<unsigned>(height), pixels.data());
}

}  // namespace

const std::array<float, 256>& srgb_to_linear() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const double c = i / 255.0;
      // Codes 0 to 10 take the straight segment, since 10 / 255 is about 0.0392; code 11, about
      // 0.0431, is the first on the power curve.
      t[i] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return t;
  }();
  return table;
}

const std::array<float, 255>& linear_to_srgb_thresholds() {
  static const std::array<float, 255> table = [] {
    const std::array<float, 256>& linear = srgb_to_linear();
    std::array<float, 255> t{};
    for (int i = 0; i < 255; ++i) t[i] = (linear[i] + linear[i + 1]) / 2.0f;
    return t;
  }();
  return table;
}

namespace {

// The count of thresholds not above each bin's lower edge. Neighbouring
// thresholds lie at least 1 / (255 * 12.92) apart, more than a bin, so a bin
// holds at most one and a single comparison finishes the count: the same
// answer as a binary search over the 255, without its unpredictable branches.
const std::array<std::uint8_t, kEncodeBins>& codes_below_bins() {
  static const std::array<std::uint8_t, kEncodeBins> table = [] {
    const std::array<float, 255>& t = linear_to_srgb_thresholds();
    std::array<std::uint8_t, kEncodeBins> bins{};
    // Kept across bins rather than reset: both the edges and the thresholds rise, so one pass
    // fills the table. It stops at 255 at the latest, which still fits a byte.
    std::size_t code = 0;
    for (std::size_t bin = 0; bin < kEncodeBins; ++bin) {
      const float edge = static_cast<float>(bin) / static_cast<float>(kEncodeBins);
      while (code < t.size() && t[code] <= edge) ++code;
      bins[bin] = static_cast<std::uint8_t>(code);
    }
    return bins;
  }();
  return table;
}

}  // namespace

std::uint8_t linear_to_srgb(float linear) {
  const float* t = linear_to_srgb_thresholds().data();
  const std::uint8_t* below = codes_below_bins().data();
  const float scaled = linear * static_cast<float>(kEncodeBins);
  // Light of 1.0 scales to 4096, one past the last bin, so it is clamped to 4095; zero and
  // negative light use bin 0.
  const std::size_t bin = scaled <= 0.0f ? 0 : std::min(static_cast<std::size_t>(scaled), kEncodeBins - 1);
  const unsigned code = below[bin];
  // Adds the one threshold that may lie inside the bin. For 0.0002 the bin is 0 with count 0, and
  // the first threshold, about 0.00015, is not above it, so the code is 1. The test against 255
  // keeps t[code] within its 255 entries.
  return static_cast<std::uint8_t>(code + static_cast<unsigned>(code < 255 && t[code] <= linear));
}

void build_layer_mips(scene_t& scene, std::size_t first, std::size_t end) {
  const float* lin = srgb_to_linear().data();
  // Levels must run in rising order because each one is averaged from the level before it. Layers
  // never read each other, so separate layer ranges can be built independently.
  for (int level = 1; level < kFloorMipLevels; ++level) {
    const std::size_t s = level_side(level);
    const std::size_t from_side = s * 2;
    const std::uint8_t* source = scene.floor_layer_mips[static_cast<std::size_t>(level - 1)].data();
    std::uint8_t* target = scene.floor_layer_mips[static_cast<std::size_t>(level)].data();
    for (std::size_t n = first; n < end; ++n) {
      const std::uint8_t* from = source + n * from_side * from_side * 4;
      std::uint8_t* to = target + n * s * s * 4;
      for (std::size_t y = 0; y < s; ++y) {
        for (std::size_t x = 0; x < s; ++x) {
          const std::uint8_t* a = from + ((2 * y) * from_side + 2 * x) * 4;
          const std::uint8_t* b = a + 4;
          const std::uint8_t* c = a + from_side * 4;
          const std::uint8_t* d = c + 4;
          std::uint8_t* out = to + (y * s + x) * 4;
          for (int k = 0; k < 3; ++k) {
            // Two black and two white texels average to 0.5 in linear light, which encodes as 188;
            // averaging the codes themselves would give about 128 and darken distant floor.
            const float v = (((lin[b[k]] + lin[a[k]]) + lin[c[k]]) + lin[d[k]]) * 0.25f;
            out[k] = linear_to_srgb(v);
          }
          // Alpha is already linear, so it is averaged directly, with 2 added to round to nearest:
          // 255, 255, 0, 0 gives 512 >> 2 = 128.
          out[3] = static_cast<std::uint8_t>((a[3] + b[3] + c[3] + d[3] + 2) >> 2);
        }
      }
    }
  }
}

void build_floor_layers(scene_t& scene, const sf::Image& atlas) {
  const sf::Vector2u size = atlas.getSize();
  // Each of these early returns leaves the layer arrays and the cell map as they were.
  if (size.x == 0 || size.y == 0 || atlas.getPixelsPtr() == nullptr) return;
  if (scene.atlas_layers <= 0 || scene.atlas_layers > kMaxFloorLayers || scene.atlas_columns <= 0) return;
  if (std::uint64_t{size.x} < std::uint64_t{static_cast<std::uint32_t>(scene.atlas_columns)} * kFloorLayerSide) return;
  const auto layers = static_cast<std::size_t>(scene.atlas_layers);
  cut_layers(scene, atlas, layers);
  // The tables exist before any worker reads them.
  srgb_to_linear();
  linear_to_srgb_thresholds();
  // Called only for its side effect of filling the bin table; the result is dropped.
  linear_to_srgb(0.0f);
  for (int level = 1; level < kFloorMipLevels; ++level) {
    const std::size_t s = level_side(level);
    // Sized before the ranges run, because build_layer_mips takes raw pointers into these arrays
    // and a later resize could move them.
    scene.floor_layer_mips[static_cast<std::size_t>(level)].assign(layers * s * s * 4, 0);
  }
  run_layer_ranges(layers, [&scene](std::size_t first, std::size_t end) { build_layer_mips(scene, first, end); });
  // Needs only level 0, which the mip ranges read but do not change.
  build_cell_map(scene, opaque_layers(scene, layers));
}

}  // namespace map3d
