// The mask filters. Rows are processed in fixed blocks of lanes so the
// compiler turns the inner loops into vector code even at -O2.
#include "client/effects/shaders/terrain_filters.h"

#include <cstdint>
#include <cstring>

namespace qm::client {

namespace {

// Lanes per block in both window functions; a width of 32 runs as four full blocks, and 35 leaves
// three values to the scalar tail loops.
constexpr int kLanes = 8;

// Keeps `a` on ties and whenever the comparison is false, so a NaN in `b` is ignored while one
// already in `a` stays.
template <bool Max>
inline float pick(float a, float b) {
  if constexpr (Max) {
    return a < b ? b : a;
  } else {
    return b < a ? b : a;
  }
}

// Both sides are widened before the multiplication, so the product is not formed in int.
std::size_t area(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// `row` copied into `padded` with `pad` repeats of each edge value on its side.
void pad_row(const float* row, int width, int pad, float* padded) {
  // `padded` must hold width + 2 pad values and width must be at least 1. The row 3 5 9 with a pad
  // of 2 becomes 3 3 3 5 9 9 9.
  for (int i = 0; i < pad; ++i) padded[i] = row[0];
  std::memcpy(padded + pad, row, sizeof(float) * static_cast<std::size_t>(width));
  for (int i = 0; i < pad; ++i) padded[pad + width + i] = row[width - 1];
}

// out[x] = the max (min) of in[x .. x + span], for x < count.
template <bool Max>
void window_along(const float* __restrict in, float* __restrict out, int count, int span) {
  // Reads in[0] to in[count + span - 1], so the caller has to supply `span` extra values. The
  // buffers must not overlap, as __restrict promises the compiler.
  int x = 0;
  for (; x + kLanes <= count; x += kLanes) {
    float acc[kLanes];
    for (int i = 0; i < kLanes; ++i) acc[i] = in[x + i];
    // Moves the whole block one step along the window at a time, which keeps the inner loop a
    // fixed kLanes long.
    for (int k = 1; k <= span; ++k) {
      for (int i = 0; i < kLanes; ++i) acc[i] = pick<Max>(acc[i], in[x + k + i]);
    }
    for (int i = 0; i < kLanes; ++i) out[x + i] = acc[i];
  }
  for (; x < count; ++x) {
    float acc = in[x];
    for (int k = 1; k <= span; ++k) acc = pick<Max>(acc, in[x + k]);
    out[x] = acc;
  }
}

// out[x] = the max (min) over the rows, for x < count.
template <bool Max>
void window_across(const float* const* rows, int row_count, float* __restrict out, int count) {
  // Needs at least one row, because rows[0] seeds the result. The same row may appear more than
  // once, since a repeat changes neither a maximum nor a minimum.
  int x = 0;
  for (; x + kLanes <= count; x += kLanes) {
    float acc[kLanes];
    for (int i = 0; i < kLanes; ++i) acc[i] = rows[0][x + i];
    for (int k = 1; k < row_count; ++k) {
      const float* __restrict row = rows[k];
      for (int i = 0; i < kLanes; ++i) acc[i] = pick<Max>(acc[i], row[x + i]);
    }
    for (int i = 0; i < kLanes; ++i) out[x + i] = acc[i];
  }
  for (; x < count; ++x) {
    float acc = rows[0][x];
    for (int k = 1; k < row_count; ++k) acc = pick<Max>(acc, rows[k][x]);
    out[x] = acc;
  }
}

// The extreme of a square is the extreme of its row extremes, so two line passes replace the full
// square. The first pass goes from `field` to `scratch` and the second back again, so no window
// reads a value that its own pass has already overwritten.
template <bool Max>
void morph(float* field, int width, int height, int radius) {
  // A window wider than the field covers all of it from every position.
  const int across = std::min(radius, width - 1);
  // Also bounds the buffers: a height of 4 with radius 10 gives 3, hence 7 row pointers instead of
  // 21, and each window still reaches every row.
  const int down = std::min(radius, height - 1);
  std::vector<float> scratch(area(width, height));
  std::vector<float> padded(static_cast<std::size_t>(width) + 2 * static_cast<std::size_t>(across));
  for (int y = 0; y < height; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    pad_row(field + at, width, across, padded.data());
    // Padding shifts the row right by `across`, so the window starting at padded[x] is centred on
    // field column x.
    window_along<Max>(padded.data(), scratch.data() + at, width, 2 * across);
  }
  std::vector<const float*> rows(2 * static_cast<std::size_t>(down) + 1);
  for (int y = 0; y < height; ++y) {
    // Rows past the edge repeat the edge row: with y = 0 and down = 2 the list is rows 0, 0, 0, 1,
    // 2.
    for (int k = -down; k <= down; ++k) {
      const int source = std::clamp(y + k, 0, height - 1);
      rows[static_cast<std::size_t>(k + down)] =
          scratch.data() + static_cast<std::size_t>(source) * static_cast<std::size_t>(width);
    }
    window_across<Max>(rows.data(), static_cast<int>(rows.size()),
                       field + static_cast<std::size_t>(y) * static_cast<std::size_t>(width), width);
  }
}

}  // namespace

void mask_morph_pass(float* field, int width, int height, int radius, bool dilate) {
  // A radius of 0 would be a window of one pixel, so returning early leaves the field as it should
  // be.
  if (field == nullptr || width <= 0 || height <= 0 || radius <= 0) return;
  if (dilate) {
    morph<true>(field, width, height, radius);
  } else {
    morph<false>(field, width, height, radius);
  }
}

void mask_box_blur(float* field, int width, int height) {
  if (field == nullptr || width <= 0 || height <= 0) return;
  std::vector<float> scratch(area(width, height));
  std::vector<float> padded(static_cast<std::size_t>(width) + 2);
  for (int y = 0; y < height; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    pad_row(field + at, width, 1, padded.data());
    float* out = scratch.data() + at;
    // padded[x + 1] is the pixel itself. After both passes a lone 1 away from the edges has become
    // 1/9 on each of 3 x 3 pixels.
    for (int x = 0; x < width; ++x) out[x] = (padded[x] + padded[x + 1] + padded[x + 2]) / 3.0f;
  }
  for (int y = 0; y < height; ++y) {
    // At y = 0 `up` and `mid` are the same row, which then weighs 2/3 against 1/3 for the row
    // below.
    const float* up = scratch.data() + static_cast<std::size_t>(std::max(y - 1, 0)) * width;
    const float* mid = scratch.data() + static_cast<std::size_t>(y) * width;
    const float* low = scratch.data() + static_cast<std::size_t>(std::min(y + 1, height - 1)) * width;
    float* out = field + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) out[x] = (up[x] + mid[x] + low[x]) / 3.0f;
  }
}

void mask_blur_tiles(const float* in, float* out, int width, int height) {
  if (in == nullptr || out == nullptr || width <= 0 || height <= 0) return;
  // Each tile is blurred in its own copy, so the repeated edges are the tile's and not the
  // neighbour's pixels.
  filter_mask_tiles(in, out, width, height,
                    [](float* tile, int tile_width, int tile_height, const MaskTileRect&) {
                      mask_box_blur(tile, tile_width, tile_height);
                    });
}

void copy_tile_out(const float* field, int width, const MaskTileRect& rect, float* tile) {
  // The tile is packed: with a rect 20 wide its second row starts at tile[20], not tile[32].
  for (int y = 0; y < rect.height; ++y) {
    std::memcpy(tile + static_cast<std::size_t>(y) * rect.width,
                field + static_cast<std::size_t>(rect.top + y) * width + rect.left,
                sizeof(float) * static_cast<std::size_t>(rect.width));
  }
}

void copy_tile_in(const float* tile, float* field, int width, const MaskTileRect& rect) {
  // Expects the packing copy_tile_out produces, and leaves pixels outside the rect untouched.
  for (int y = 0; y < rect.height; ++y) {
    std::memcpy(field + static_cast<std::size_t>(rect.top + y) * width + rect.left,
                tile + static_cast<std::size_t>(y) * rect.width,
                sizeof(float) * static_cast<std::size_t>(rect.width));
  }
}

void fill_small_regions(float* field, int width, int height, const RegionFillRule& rule) {
  if (field == nullptr || width <= 0 || height <= 0) return;
  const std::size_t count = area(width, height);
  std::vector<std::uint8_t> seen(count, 0);
  std::vector<std::size_t> stack;
  std::vector<std::size_t> region;
  // Marks a pixel when it is pushed, not when popped, so it enters the stack once and
  // region.size() is a true pixel count.
  const auto reach = [&](std::size_t at) {
    if (seen[at] == 0 && field[at] < 0.5f) {
      seen[at] = 1;
      stack.push_back(at);
    }
  };
  const std::size_t w = static_cast<std::size_t>(width);
  for (std::size_t start = 0; start < count; ++start) {
    if (seen[start] != 0 || !(field[start] < 0.5f)) continue;
    region.clear();
    seen[start] = 1;
    stack.push_back(start);
    while (!stack.empty()) {
      const std::size_t at = stack.back();
      stack.pop_back();
      region.push_back(at);
      // The column check stops a region from wrapping between rows: with a width of 4, index 4 has
      // x = 0 and so does not reach index 3.
      const std::size_t x = at % w;
      if (x > 0) reach(at - 1);
      if (x + 1 < w) reach(at + 1);
      if (at >= w) reach(at - w);
      if (at + w < count) reach(at + w);
    }
    const std::size_t size = region.size();
    // The limit is exclusive, so a max_pixels of 5 fills regions of up to 4. Negative limits are
    // raised to 0 before the cast, which would otherwise turn them into huge sizes.
    bool fill = size < static_cast<std::size_t>(std::max(rule.max_pixels, 0));
    if (!fill && rule.luminance != nullptr && size < static_cast<std::size_t>(std::max(rule.dark_max_pixels, 0))) {
      double sum = 0.0;
      for (const std::size_t at : region) sum += rule.luminance[at];
      // `size` is at least 1, because the region holds its start pixel.
      fill = sum / static_cast<double>(size) < rule.dark_mean;
    }
    if (fill) {
      for (const std::size_t at : region) field[at] = 1.0f;
    }
  }
}

}  // namespace qm::client
