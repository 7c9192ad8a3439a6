// Heights straight from a map's relief samples, without the mesh: what the
// ground queries and the occlusion march ask for a point, and grass placement
// and the sand's heaps for many points at once.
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

namespace heightfield_detail {

// Every field of the scene a height read may need, read at once: in a loop
// of reads the compiler then keeps them in registers, and tests whether the
// cells fit once for the loop rather than once a point.
struct reader_t {
  const scene_t& scene;
  const ground_t& g;
  std::int32_t a;
  bool indexed;
  float outside;
  grid_t grid;
  bool fits;
  const std::uint8_t* bytes;
  std::size_t tile_bytes;
  std::size_t tile_row_bytes;
  bool small_tiles;
  std::size_t row_bytes;
  const std::uint32_t* rows;
  lane_gains gains;
  bool abyss_on;
  float abyss_level;
  float abyss_scale;

  [[gnu::always_inline]] explicit reader_t(const scene_t& s)
      : scene(s),
        g(s.ground),
        a(g.relief_subdiv),
        indexed(!g.ground_tile_index.empty()),
        outside(g.outside_level_on ? g.outside_level : 0.0f),
        grid{s.scale, static_cast<float>(s.grid_width), static_cast<float>(s.grid_height), static_cast<float>(a),
             static_cast<float>(a - 1)},
        // The cells, while they were built for this grid and these arrays.
        // Bitwise, so there is no branch to keep the tests inside the loop.
        fits((g.relief_cells.subdiv == a) & (g.relief_cells.width == s.grid_width) &
             (g.relief_cells.height == s.grid_height) & (g.relief_cells.weights_bytes == g.relief_weights.size()) &
             (g.relief_cells.mountain_bytes == g.mountain_heights.size()) & !g.relief_cells.bytes.empty()),
        bytes(g.relief_cells.data()),
        tile_bytes(g.relief_cells.tile_bytes),
        // A tile row's bytes, so the row and the tile in it are two products
        // side by side rather than one after the other.
        tile_row_bytes(static_cast<std::size_t>(g.relief_cells.width) * tile_bytes),
        small_tiles(tile_bytes <= 128),
        row_bytes(g.relief_cells.row_bytes),
        rows(g.relief_cells.rows.data()),
        gains(gains_of(g)),
        abyss_on(g.abyss_on),
        abyss_level(g.abyss_level),
        abyss_scale(g.abyss_scale) {}

  // False when no point has relief: no subdivision or no tile index.
  bool any() const { return a > 0 && indexed; }

  // As abyss_adjusted, from the values read above.
  [[gnu::always_inline]] float adjusted(float metres) const {
    if (!abyss_on) return metres;
    const float h = metres - abyss_level;
    return h > 0.0f ? h * abyss_scale : h;
  }

  // A point's read up to the load of its tile: where it falls, and where the
  // cells hold, its tile asked for and its cell's row found. False outside
  // the grid.
  struct place_t {
    tile_place_t tile_at;
    cell_place_t at;
    const std::uint8_t* tile = nullptr;  // null when the cells do not fit
    const std::uint32_t* row = nullptr;
  };

  [[gnu::always_inline]] bool place(float x, float y, place_t& p) const {
    if (!locate_tile(grid, x, y, p.tile_at)) return false;
    if (fits) {
      // The tile by arithmetic, its flag and the cell's samples in one line.
      p.tile = bytes + static_cast<std::size_t>(p.tile_at.ty) * tile_row_bytes +
               static_cast<std::size_t>(p.tile_at.tx) * tile_bytes;
      if (small_tiles) prefetch_tile(p.tile, tile_bytes);
      locate_cell(grid, p.tile_at, p.at);
      p.row = rows + 2 * static_cast<std::size_t>(p.at.v);
    } else {
      locate_cell(grid, p.tile_at, p.at);
    }
    return true;
  }

  // The height of a placed point.
  [[gnu::always_inline]] float finish(const place_t& p) const {
    if (fits) {
      const std::uint8_t flag = p.tile[p.row[0]];
      if (flag == kReliefHole) return adjusted(0.0f);
      if (flag != kReliefIrregular) {
        return adjusted(cells_height(gains, p.tile + p.row[1] + 4 * static_cast<std::size_t>(p.at.u), row_bytes, p.at,
                                     flag == kReliefMountain));
      }
    }
    return indexed_height(scene, p.tile_at.tx, p.tile_at.ty, p.at.u, p.at.v, p.at.s(), p.at.t());
  }

  [[gnu::always_inline]] float height(float x, float y) const {
    if (!any()) return 0.0f;
    place_t p;
    if (!place(x, y, p)) return outside;
    return finish(p);
  }
};

}  // namespace heightfield_detail

// The relief ground's height at (x, y) metres, in metres. Inline, as the
// occlusion march and the ground queries ask it in loops of thousands.
[[gnu::always_inline]] inline float heightfield_height(const scene_t& scene, float x, float y) {
  return heightfield_detail::reader_t(scene).height(x, y);
}

// The heights at `count` points, x and y in metres side by side in `xy`,
// into `heights`: each bit for bit what heightfield_height gives its point.
// A few points' tiles are asked for before the first of them is read, so the
// waits for memory overlap; for callers with many points at once.
void heightfield_heights(const scene_t& scene, const float* xy, std::size_t count, float* heights);

}  // namespace map3d
