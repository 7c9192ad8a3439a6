// The water mask: no sheet stores where its water is, so each tile of a
// sheet is matched against the reference sheet's water tiles and the pixels
// that agree with the best of them are water.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "client/effects/shaders/terrain_filters.h"
#include "client/effects/shaders/terrain_masks.h"

namespace qm::client::water_effect {

namespace {

// 1024, the length every `grid` buffer here must have.
constexpr int kTilePixels = kMaskTile * kMaskTile;
// On the reference sheet, water tiles lie left of this x or from this y down.
constexpr int kWaterColumnsEnd = 6 * kMaskTile;
constexpr int kWaterRowsStart = 8 * kMaskTile;
// Exclusive: a pixel of 8, 8, 8 still counts as black, and a 9 in one channel makes it coloured.
constexpr int kBlackLevel = 8;
constexpr int kTolerance = 12;
// Of 1024 pixels at least 154 have to match, as 153 give just under 0.15.
constexpr float kMinScore = 0.15f;

// Either condition is enough: (160, 0) qualifies by column and (192, 256) by row, while (192, 224)
// does not.
bool in_water_region(int left, int top) { return left < kWaterColumnsEnd || top >= kWaterRowsStart; }

// Whether any pixel of the tile at `tile` (row stride `width` pixels) has a
// colour channel above the black level.
bool has_colour(const std::uint8_t* tile, int width) {
  // Stops at the first coloured pixel, so only a black tile is read in full. Alpha is not looked
  // at.
  for (int y = 0; y < kMaskTile; ++y) {
    const std::uint8_t* row = tile + static_cast<std::size_t>(y) * width * 4;
    for (int x = 0; x < kMaskTile; ++x) {
      const std::uint8_t* p = row + 4 * x;
      if (p[0] > kBlackLevel || p[1] > kBlackLevel || p[2] > kBlackLevel) return true;
    }
  }
  return false;
}

// Must apply the same test as count_row_matches, so that the ones in the grid add up to the
// winning count. The bytes promote to int, which lets the differences go negative before std::abs.
bool close(const std::uint8_t* a, const std::uint8_t* b, int tolerance) {
  return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance &&
         std::abs(a[2] - b[2]) <= tolerance;
}

// Fixed-length loops over a tile row's bytes, which the compiler vectorises.
int count_row_matches(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t tolerance) {
  constexpr int kRowBytes = kMaskTile * 4;
  std::uint8_t near[kRowBytes];
  for (int i = 0; i < kRowBytes; ++i) {
    // Subtracting the smaller from the larger keeps the result within a byte: 10 against 250 gives
    // 240, where 10 - 250 would wrap to 16 and look close.
    const std::uint8_t d = a[i] > b[i] ? static_cast<std::uint8_t>(a[i] - b[i]) : static_cast<std::uint8_t>(b[i] - a[i]);
    near[i] = d <= tolerance ? 1 : 0;
  }
  int matches = 0;
  // The flags are 0 or 1, so the & is 1 only if red, green and blue all agree; the alpha flag is
  // left out.
  for (int x = 0; x < kMaskTile; ++x) matches += near[4 * x] & near[4 * x + 1] & near[4 * x + 2];
  return matches;
}

// `tolerance` is 0..255.
int count_matches(const std::uint8_t* sheet_tile, int sheet_width, const std::uint8_t* reference_tile,
                  int reference_width, int tolerance) {
  // A value of 256 would wrap to 0 here, which is why best_reference_tile clamps first.
  const auto limit = static_cast<std::uint8_t>(tolerance);
  int matches = 0;
  for (int y = 0; y < kMaskTile; ++y) {
    matches += count_row_matches(sheet_tile + static_cast<std::size_t>(y) * sheet_width * 4,
                                 reference_tile + static_cast<std::size_t>(y) * reference_width * 4, limit);
  }
  return matches;
}

}  // namespace

// The pointers lead into the pixels of `reference`, so they last no longer than those do, and
// stepping down a row takes the reference's width.
std::vector<const std::uint8_t*> reference_tiles(Pixels reference, int width, int height) {
  std::vector<const std::uint8_t*> tiles;
  if (mask_pixel_count(reference, width, height) == 0) return tiles;
  // Only whole tiles are taken: a width of 100 gives columns 0, 32 and 64, since 96 + 32 passes
  // the edge.
  for (int top = 0; top + kMaskTile <= height; top += kMaskTile) {
    for (int left = 0; left + kMaskTile <= width; left += kMaskTile) {
      if (!in_water_region(left, top)) continue;
      const std::uint8_t* tile = reference.data() + (static_cast<std::size_t>(top) * width + left) * 4;
      if (has_colour(tile, width)) tiles.push_back(tile);
    }
  }
  return tiles;
}

float best_reference_tile(const std::uint8_t* sheet_tile, int sheet_width,
                          const std::vector<const std::uint8_t*>& tiles, int reference_width, int tolerance,
                          float* grid) {
  // Cleared first, so an empty list still leaves a defined grid.
  std::fill(grid, grid + kTilePixels, 0.0f);
  tolerance = std::clamp(tolerance, 0, 255);
  const std::uint8_t* best = nullptr;
  // Starting below 0 lets the first tile win even with no matches, and the strict comparison below
  // keeps the earlier tile on ties.
  int best_count = -1;
  for (const std::uint8_t* tile : tiles) {
    const int matches = count_matches(sheet_tile, sheet_width, tile, reference_width, tolerance);
    if (matches > best_count) {
      best_count = matches;
      best = tile;
    }
  }
  if (best == nullptr) return 0.0f;
  // The grid is written once, for the winner; the candidates are only counted.
  for (int y = 0; y < kMaskTile; ++y) {
    const std::uint8_t* a = sheet_tile + static_cast<std::size_t>(y) * sheet_width * 4;
    const std::uint8_t* b = best + static_cast<std::size_t>(y) * reference_width * 4;
    for (int x = 0; x < kMaskTile; ++x) grid[y * kMaskTile + x] = close(a + 4 * x, b + 4 * x, tolerance) ? 1.0f : 0.0f;
  }
  return static_cast<float>(best_count) / static_cast<float>(kTilePixels);
}

MaskBytes build_water_mask(Pixels sheet, int width, int height, Pixels reference, int reference_width,
                           int reference_height, bool self) {
  const std::size_t count = mask_pixel_count(sheet, width, height);
  if (count == 0) return {};
  // May be empty. Tiles that need matching then score 0 and stay dry.
  const std::vector<const std::uint8_t*> references = reference_tiles(reference, reference_width, reference_height);
  std::vector<float> field(count, 0.0f);
  std::vector<float> grid(kTilePixels);
  std::vector<float> opened(kTilePixels);
  // Partial tiles at the right and bottom are not visited and keep the field's 0.
  for (int top = 0; top + kMaskTile <= height; top += kMaskTile) {
    for (int left = 0; left + kMaskTile <= width; left += kMaskTile) {
      const std::uint8_t* tile = sheet.data() + (static_cast<std::size_t>(top) * width + left) * 4;
      if (!has_colour(tile, width)) continue;
      // Such a tile is in the reference list itself and would match in full, so the search is
      // skipped.
      if (self && in_water_region(left, top)) {
        std::fill(grid.begin(), grid.end(), 1.0f);
      } else {
        const float score = best_reference_tile(tile, width, references, reference_width, kTolerance, grid.data());
        if (!(score >= kMinScore) || score <= 0.0f) continue;
        // Shrinking and then growing by 1 removes specks that hold no full 3 x 3 block. At the
        // tile's edge the window is cut off, so a 2 x 2 speck survives in a corner but not inside.
        opened = grid;
        mask_morph_pass(opened.data(), kMaskTile, kMaskTile, 1, false);
        mask_morph_pass(opened.data(), kMaskTile, kMaskTile, 1, true);
        for (int i = 0; i < kTilePixels; ++i) grid[i] = std::min(grid[i], opened[i]);
        // Growing before shrinking closes gaps: one 4 pixels wide is filled from both sides, while
        // one of 5 keeps a dry pixel and opens up again. The reverse order would eat thin water
        // instead.
        mask_morph_pass(grid.data(), kMaskTile, kMaskTile, 2, true);
        mask_morph_pass(grid.data(), kMaskTile, kMaskTile, 2, false);
      }
      // Runs on the tile alone with repeated edges, so a tile full of water keeps 1 right up to
      // its border.
      mask_box_blur(grid.data(), kMaskTile, kMaskTile);
      copy_tile_in(grid.data(), field.data(), width, MaskTileRect{left, top, kMaskTile, kMaskTile});
    }
  }
  MaskBytes bytes(count);
  // A straight shore inside a tile has been blurred to 2/3 and 1/3, which become 170 and 85.
  for (std::size_t i = 0; i < count; ++i) bytes[i] = mask_byte(field[i]);
  return bytes;
}

}  // namespace qm::client::water_effect
