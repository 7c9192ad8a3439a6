// Heights straight from a map's relief samples, without the mesh: what the
// ground queries, grass placement and the occlusion march ask for a point.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "client/map3d/scene/scene.h"

namespace map3d {

// A relief height in metres as the abyss setting lowers it: everything sinks
// by the level, and only what stays above 0 is stretched by the factor.
inline float abyss_adjusted(const ground_t& ground, float metres) {
  if (!ground.abyss_on) return metres;
  const float h = metres - ground.abyss_level;
  return h > 0.0f ? h * ground.abyss_scale : h;
}

namespace heightfield_detail {

// The samples at two corners of a point's cell (their neighbours across
// follow each) and its place in the cell, s across and t down.
struct cell_t {
  std::size_t s00 = 0;
  std::size_t s01 = 0;  // the row below s00
  float s = 0.0f;
  float t = 0.0f;
};

// A tile's position in the relief list from the hash map, or -1. Pure, as
// is the one-channel blend, so loops of reads keep the scene's fields in
// registers across the rare calls.
[[gnu::pure]] std::int64_t indexed_position(const ground_t& g, std::uint32_t key);

// The height of cell (u, v) of tile (tx, ty), at (s, t) in it, through the
// tile index: for grids kept without cells and tiles the cells do not hold.
[[gnu::pure]] float indexed_height(const scene_t& scene, std::int32_t tx, std::int32_t ty, std::int32_t u,
                                   std::int32_t v, float s, float t);

// One byte per sample, read at `stride` bytes a sample, blended over the cell.
inline float blend(const std::uint8_t* bytes, std::size_t stride, std::size_t channel, const cell_t& c) {
  const auto at = [&](std::size_t sample) { return static_cast<float>(bytes[sample * stride + channel]); };
  return (at(c.s00 + 1) * c.s * (1.0f - c.t) + at(c.s00) * (1.0f - c.s) * (1.0f - c.t) +
          at(c.s01) * (1.0f - c.s) * c.t + at(c.s01 + 1) * c.s * c.t) /
         255.0f;
}

// The channels one at a time, in the order the height sums them; 0 when the
// cell's samples are not all in the array.
[[gnu::noinline, gnu::pure]] inline float plain_blended_height(const ground_t& g, const cell_t& c, bool mountain) {
  if (3 * (c.s01 + 1) + 3 > g.relief_weights.size()) return 0.0f;
  const std::uint8_t* w = g.relief_weights.data();
  const float relief = blend(w, 3, 1, c) * g.relief_gain[1] + blend(w, 3, 0, c) * g.relief_gain[0] +
                       blend(w, 3, 2, c) * g.relief_gain[2];
  return mountain ? relief + blend(g.mountain_heights.data(), 1, 0, c) * g.mountain_gain : relief;
}

#if defined(__SSE2__)

// Lanes of a sample's channels: c0, an unused lane, c1, c2. The eight bytes
// from `p` hold two neighbouring samples' channels and two bytes more.
inline void sample_pair(const std::uint8_t* p, __m128& first, __m128& second) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i words = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
  const __m128 low = _mm_cvtepi32_ps(_mm_unpacklo_epi16(words, zero));   // a0 a1 a2 b0
  const __m128 high = _mm_cvtepi32_ps(_mm_unpackhi_epi16(words, zero));  // b1 b2 - -
  first = _mm_shuffle_ps(low, low, _MM_SHUFFLE(2, 1, 3, 0));
  second = _mm_shuffle_ps(low, high, _MM_SHUFFLE(1, 0, 0, 3));
}

// The three channels blended at once, one lane each: every lane takes the
// same operations in the same order as the one-channel blend, so each is
// bit for bit the value that blend gives. The mountain byte is blended on
// its own.
[[gnu::always_inline]] inline float blended_height(const ground_t& g, const cell_t& c, bool mountain) {
  const std::uint8_t* w = g.relief_weights.data();
  // The last samples of the array have fewer than eight bytes from their
  // row's first: read one at a time, or not at all past the array's end.
  if (3 * c.s01 + 8 > g.relief_weights.size()) return plain_blended_height(g, c, mountain);
  __m128 b00, b10, b01, b11;
  sample_pair(w + 3 * c.s00, b00, b10);
  sample_pair(w + 3 * c.s01, b01, b11);
  const __m128 s = _mm_set1_ps(c.s);
  const __m128 t = _mm_set1_ps(c.t);
  const __m128 os = _mm_set1_ps(1.0f - c.s);
  const __m128 ot = _mm_set1_ps(1.0f - c.t);
  __m128 sum = _mm_mul_ps(_mm_mul_ps(b10, s), ot);
  sum = _mm_add_ps(sum, _mm_mul_ps(_mm_mul_ps(b00, os), ot));
  sum = _mm_add_ps(sum, _mm_mul_ps(_mm_mul_ps(b01, os), t));
  sum = _mm_add_ps(sum, _mm_mul_ps(_mm_mul_ps(b11, s), t));
  const __m128 gains = _mm_setr_ps(g.relief_gain[0], 0.0f, g.relief_gain[1], g.relief_gain[2]);
  const __m128 lanes = _mm_mul_ps(_mm_div_ps(sum, _mm_set1_ps(255.0f)), gains);
  const float relief = _mm_cvtss_f32(_mm_movehl_ps(lanes, lanes)) + _mm_cvtss_f32(lanes) +
                       _mm_cvtss_f32(_mm_shuffle_ps(lanes, lanes, _MM_SHUFFLE(3, 3, 3, 3)));
  return mountain ? relief + blend(g.mountain_heights.data(), 1, 0, c) * g.mountain_gain : relief;
}

// The relief gains and the mountain gain in the cells' lane order.
using lane_gains = __m128;

inline lane_gains gains_of(const ground_t& g) {
  return _mm_setr_ps(g.relief_gain[0], g.relief_gain[1], g.relief_gain[2], g.mountain_gain);
}

// The same blend over the cells' four-byte samples: `p` is the cell's first
// sample, the row below `row_bytes` on. The mountain byte rides in the
// fourth lane, blended with the same operations as the others. `gains` holds
// the three relief gains and the mountain gain, in the lanes' order.
[[gnu::always_inline]] inline float cells_height(__m128 gains, const std::uint8_t* p, std::size_t row_bytes,
                                                 __m128 st, bool mountain) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
  const __m128i bottom = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + row_bytes)), zero);
  const __m128 b00 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(top, zero));
  const __m128 b10 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(top, zero));
  const __m128 b01 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(bottom, zero));
  const __m128 b11 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(bottom, zero));
  // s, t and their complements, each in every lane, from the one vector.
  const __m128 ost = _mm_sub_ps(_mm_set1_ps(1.0f), st);
  const __m128 s = _mm_shuffle_ps(st, st, _MM_SHUFFLE(0, 0, 0, 0));
  const __m128 t = _mm_shuffle_ps(st, st, _MM_SHUFFLE(1, 1, 1, 1));
  const __m128 os = _mm_shuffle_ps(ost, ost, _MM_SHUFFLE(0, 0, 0, 0));
  const __m128 ot = _mm_shuffle_ps(ost, ost, _MM_SHUFFLE(1, 1, 1, 1));
  __m128 sum = _mm_mul_ps(_mm_mul_ps(b10, s), ot);
  sum = _mm_add_ps(sum, _mm_mul_ps(_mm_mul_ps(b00, os), ot));
  sum = _mm_add_ps(sum, _mm_mul_ps(_mm_mul_ps(b01, os), t));
  sum = _mm_add_ps(sum, _mm_mul_ps(_mm_mul_ps(b11, s), t));
  const __m128 lanes = _mm_mul_ps(_mm_div_ps(sum, _mm_set1_ps(255.0f)), gains);
  const float relief = _mm_cvtss_f32(_mm_shuffle_ps(lanes, lanes, _MM_SHUFFLE(1, 1, 1, 1))) + _mm_cvtss_f32(lanes) +
                       _mm_cvtss_f32(_mm_movehl_ps(lanes, lanes));
  return mountain ? relief + _mm_cvtss_f32(_mm_shuffle_ps(lanes, lanes, _MM_SHUFFLE(3, 3, 3, 3))) : relief;
}

#else

struct lane_gains {
  float k[4];
};

inline lane_gains gains_of(const ground_t& g) {
  return {{g.relief_gain[0], g.relief_gain[1], g.relief_gain[2], g.mountain_gain}};
}

inline float blended_height(const ground_t& g, const cell_t& c, bool mountain) {
  return plain_blended_height(g, c, mountain);
}

inline float cells_height(const lane_gains& gains, const std::uint8_t* p, std::size_t row_bytes, float s, float t,
                          bool mountain) {
  const auto lane = [&](std::size_t k) {
    return (static_cast<float>(p[4 + k]) * s * (1.0f - t) + static_cast<float>(p[k]) * (1.0f - s) * (1.0f - t) +
            static_cast<float>(p[row_bytes + k]) * (1.0f - s) * t + static_cast<float>(p[row_bytes + 4 + k]) * s * t) /
           255.0f;
  };
  const float relief = lane(1) * gains.k[1] + lane(0) * gains.k[0] + lane(2) * gains.k[2];
  return mountain ? relief + lane(3) * gains.k[3] : relief;
}

#endif

// The grid a point is placed in: the scale, the grid's size and the cells a
// tile side, as floats.
struct grid_t {
  float scale = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float subdiv = 0.0f;
  float last_cell = 0.0f;  // subdiv - 1
};

// The tile a point falls in, and the point scaled to tiles.
struct tile_place_t {
  std::int32_t tx = 0, ty = 0;
#if defined(__SSE2__)
  __m128 q;     // x in the first lane, y in the second
  __m128i tile;  // tx, ty likewise
#else
  float qx = 0.0f, qy = 0.0f;
#endif
};

// The cell in the tile and the point's place in it, s across and t down.
struct cell_place_t {
  std::int32_t u = 0, v = 0;
#if defined(__SSE2__)
  __m128 st;  // s, t in the first two lanes
  float s() const { return _mm_cvtss_f32(st); }
  float t() const { return _mm_cvtss_f32(_mm_shuffle_ps(st, st, _MM_SHUFFLE(1, 1, 1, 1))); }
#else
  float s_ = 0.0f, t_ = 0.0f;
  float s() const { return s_; }
  float t() const { return t_; }
#endif
};

#if defined(__SSE2__)

// The point's tile, x in the first lane and y in the second, so each step
// is one instruction for both; each lane takes the scalar steps below.
// False outside the grid.
[[gnu::always_inline]] inline bool locate_tile(const grid_t& grid, float x, float y, tile_place_t& at) {
  const __m128 xy = _mm_unpacklo_ps(_mm_set_ss(x), _mm_set_ss(y));
  const __m128 p = _mm_add_ps(_mm_div_ps(xy, _mm_set1_ps(grid.scale)), _mm_set1_ps(16.0f));
  at.q = _mm_mul_ps(p, _mm_set1_ps(0.03125f));
  const __m128 limit = _mm_unpacklo_ps(_mm_set_ss(grid.width), _mm_set_ss(grid.height));
  const int inside = _mm_movemask_ps(_mm_and_ps(_mm_cmpge_ps(at.q, _mm_setzero_ps()), _mm_cmplt_ps(at.q, limit)));
  if ((inside & 3) != 3) return false;
  at.tile = _mm_cvttps_epi32(at.q);
  at.tx = _mm_cvtsi128_si32(at.tile);
  at.ty = _mm_cvtsi128_si32(_mm_shuffle_epi32(at.tile, _MM_SHUFFLE(1, 1, 1, 1)));
  return true;
}

[[gnu::always_inline]] inline void locate_cell(const grid_t& grid, const tile_place_t& tile, cell_place_t& at) {
  // (p - 32 tile) / 32 is q - tile, both differences exact (p is within a
  // factor of two of 32 tile past the first tile), so one step fewer.
  const __m128 f = _mm_mul_ps(_mm_sub_ps(tile.q, _mm_cvtepi32_ps(tile.tile)), _mm_set1_ps(grid.subdiv));
  // f is not below 0, so clamping before the truncation to a whole a - 1
  // is clamping after it.
  const __m128i cell = _mm_cvttps_epi32(_mm_min_ps(f, _mm_set1_ps(grid.last_cell)));
  at.st = _mm_sub_ps(f, _mm_cvtepi32_ps(cell));
  at.u = _mm_cvtsi128_si32(cell);
  at.v = _mm_cvtsi128_si32(_mm_shuffle_epi32(cell, _MM_SHUFFLE(1, 1, 1, 1)));
}

// Asks for a tile of at most two lines, its first and last byte, while the
// cell in it is still being worked out: the read's line is then on its way
// some steps sooner. In assembly, as the compiler drops the builtin when a
// load from the same tile follows.
[[gnu::always_inline]] inline void prefetch_tile(const std::uint8_t* tile, std::size_t tile_bytes) {
  asm volatile("prefetcht0 %0\n\tprefetcht0 %1" : : "m"(*tile), "m"(tile[tile_bytes - 1]));
}

// The cells' blend from the place in the cell.
[[gnu::always_inline]] inline float cells_height(lane_gains gains, const std::uint8_t* p, std::size_t row_bytes,
                                                 const cell_place_t& at, bool mountain) {
  return cells_height(gains, p, row_bytes, at.st, mountain);
}

#else

inline bool locate_tile(const grid_t& grid, float x, float y, tile_place_t& at) {
  const float px = x / grid.scale + 16.0f;
  const float py = y / grid.scale + 16.0f;
  // Scaling by a power of two is exact, and below the grid's width the
  // floor of a value not below 0 is its truncation.
  at.qx = px * 0.03125f;
  at.qy = py * 0.03125f;
  if (!(at.qx >= 0.0f && at.qy >= 0.0f && at.qx < grid.width && at.qy < grid.height)) return false;
  at.tx = static_cast<std::int32_t>(at.qx);
  at.ty = static_cast<std::int32_t>(at.qy);
  return true;
}

inline void locate_cell(const grid_t& grid, const tile_place_t& tile, cell_place_t& at) {
  // q - tile is exact, as (p - 32 tile) / 32 is; neither is below 0.
  const float fx = (tile.qx - static_cast<float>(tile.tx)) * grid.subdiv;
  const float fy = (tile.qy - static_cast<float>(tile.ty)) * grid.subdiv;
  at.u = static_cast<std::int32_t>(std::min(fx, grid.last_cell));
  at.v = static_cast<std::int32_t>(std::min(fy, grid.last_cell));
  at.s_ = fx - static_cast<float>(at.u);
  at.t_ = fy - static_cast<float>(at.v);
}

inline float cells_height(const lane_gains& gains, const std::uint8_t* p, std::size_t row_bytes,
                          const cell_place_t& at, bool mountain) {
  return cells_height(gains, p, row_bytes, at.s(), at.t(), mountain);
}

inline void prefetch_tile(const std::uint8_t*, std::size_t) {}

#endif

}  // namespace heightfield_detail

// The relief ground's height at (x, y) metres, in metres. Inline, as the
// occlusion march and the ground queries ask it in loops of thousands. Every
// field the read may need is read before the first branch, so that in such
// a loop the compiler reads them, and tests whether the cells fit, once for
// the loop rather than once a point.
[[gnu::always_inline]] inline float heightfield_height(const scene_t& scene, float x, float y) {
  const ground_t& g = scene.ground;
  const relief_cells_t& cells = g.relief_cells;
  const std::int32_t a = g.relief_subdiv;
  const bool indexed = !g.ground_tile_index.empty();
  const float outside_level = g.outside_level;
  const float outside = g.outside_level_on ? outside_level : 0.0f;
  const heightfield_detail::grid_t grid{scene.scale, static_cast<float>(scene.grid_width),
                                        static_cast<float>(scene.grid_height), static_cast<float>(a),
                                        static_cast<float>(a - 1)};
  // The cells, while they were built for this grid and these arrays.
  // Bitwise, so there is no branch to keep the tests inside the loop.
  const bool fits = (cells.subdiv == a) & (cells.width == scene.grid_width) & (cells.height == scene.grid_height) &
                    (cells.weights_bytes == g.relief_weights.size()) &
                    (cells.mountain_bytes == g.mountain_heights.size()) & !cells.bytes.empty();
  const std::uint8_t* bytes = cells.data();
  const std::size_t tile_bytes = cells.tile_bytes;
  // A tile row's bytes, so the row and the tile in it are two products side
  // by side rather than one after the other.
  const std::size_t tile_row_bytes = static_cast<std::size_t>(cells.width) * tile_bytes;
  const bool small_tiles = tile_bytes <= 128;
  const std::size_t row_bytes = cells.row_bytes;
  const std::uint32_t* rows = cells.rows.data();
  const heightfield_detail::lane_gains gains = heightfield_detail::gains_of(g);
  const bool abyss_on = g.abyss_on;
  const float abyss_level = g.abyss_level;
  const float abyss_scale = g.abyss_scale;
  // As abyss_adjusted, from the values read above.
  const auto adjusted = [&](float metres) {
    if (!abyss_on) return metres;
    const float h = metres - abyss_level;
    return h > 0.0f ? h * abyss_scale : h;
  };

  if (a <= 0 || !indexed) return 0.0f;
  heightfield_detail::tile_place_t tile_at;
  if (!heightfield_detail::locate_tile(grid, x, y, tile_at)) return outside;
  heightfield_detail::cell_place_t at;
  if (fits) {
    // The tile by arithmetic, its flag and the cell's samples in one line.
    const std::uint8_t* tile = bytes + static_cast<std::size_t>(tile_at.ty) * tile_row_bytes +
                               static_cast<std::size_t>(tile_at.tx) * tile_bytes;
    if (small_tiles) heightfield_detail::prefetch_tile(tile, tile_bytes);
    heightfield_detail::locate_cell(grid, tile_at, at);
    const std::uint32_t* row = rows + 2 * static_cast<std::size_t>(at.v);
    const std::uint8_t flag = tile[row[0]];
    if (flag == kReliefHole) return adjusted(0.0f);
    if (flag != kReliefIrregular) {
      return adjusted(heightfield_detail::cells_height(gains, tile + row[1] + 4 * static_cast<std::size_t>(at.u),
                                                       row_bytes, at, flag == kReliefMountain));
    }
  } else {
    heightfield_detail::locate_cell(grid, tile_at, at);
  }
  return heightfield_detail::indexed_height(scene, tile_at.tx, tile_at.ty, at.u, at.v, at.s(), at.t());
}

}  // namespace map3d
