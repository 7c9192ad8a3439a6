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

// A tile's position in the relief list from the hash map, or -1.
std::int64_t indexed_position(const ground_t& g, std::uint32_t key);

// One byte per sample, read at `stride` bytes a sample, blended over the cell.
inline float blend(const std::uint8_t* bytes, std::size_t stride, std::size_t channel, const cell_t& c) {
  const auto at = [&](std::size_t sample) { return static_cast<float>(bytes[sample * stride + channel]); };
  return (at(c.s00 + 1) * c.s * (1.0f - c.t) + at(c.s00) * (1.0f - c.s) * (1.0f - c.t) +
          at(c.s01) * (1.0f - c.s) * c.t + at(c.s01 + 1) * c.s * c.t) /
         255.0f;
}

// The channels one at a time, in the order the height sums them; 0 when the
// cell's samples are not all in the array.
[[gnu::noinline]] inline float plain_blended_height(const ground_t& g, const cell_t& c, bool mountain) {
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

#else

inline float blended_height(const ground_t& g, const cell_t& c, bool mountain) {
  return plain_blended_height(g, c, mountain);
}

#endif

}  // namespace heightfield_detail

// The relief ground's height at (x, y) metres, in metres. Inline, as the
// occlusion march and the ground queries ask it in loops of thousands: the
// scene's fields then stay in registers across the calls.
[[gnu::always_inline]] inline float heightfield_height(const scene_t& scene, float x, float y) {
  const ground_t& g = scene.ground;
  const std::int32_t a = g.relief_subdiv;
  if (a <= 0 || g.ground_tile_index.empty()) return 0.0f;
  const float px = x / scene.scale + 16.0f;
  const float py = y / scene.scale + 16.0f;
  // Scaling by a power of two is exact, and below the grid's width the
  // floor of a value not below 0 is its truncation.
  const float qx = px * 0.03125f;
  const float qy = py * 0.03125f;
  if (!(qx >= 0.0f && qy >= 0.0f && qx < static_cast<float>(scene.grid_width) &&
        qy < static_cast<float>(scene.grid_height))) {
    return g.outside_level_on ? g.outside_level : 0.0f;
  }
  const auto tx = static_cast<std::int32_t>(qx);
  const auto ty = static_cast<std::int32_t>(qy);
  // The tile's position in the relief list: from the slots when the build
  // made them for this grid, else from the hash map.
  const auto key = static_cast<std::uint32_t>(tx + ty * scene.grid_width);
  std::int64_t position = -1;
  const std::size_t cells = static_cast<std::size_t>(scene.grid_width) * static_cast<std::size_t>(scene.grid_height);
  if (g.ground_tile_slots.size() == cells) {
    position = g.ground_tile_slots[key];
  } else {
    position = heightfield_detail::indexed_position(g, key);
  }
  if (position < 0) return abyss_adjusted(g, 0.0f);
  // px is not below tx * 32, so fx and fy are not below 0 either.
  const float fx = (px - static_cast<float>(tx) * 32.0f) * 0.03125f * static_cast<float>(a);
  const float fy = (py - static_cast<float>(ty) * 32.0f) * 0.03125f * static_cast<float>(a);
  const std::int32_t u = std::min(static_cast<std::int32_t>(fx), a - 1);
  const std::int32_t v = std::min(static_cast<std::int32_t>(fy), a - 1);
  const auto side = static_cast<std::size_t>(a) + 1;
  heightfield_detail::cell_t c;
  c.s = fx - static_cast<float>(u);
  c.t = fy - static_cast<float>(v);
  c.s00 = static_cast<std::size_t>(position) * side * side + static_cast<std::size_t>(v) * side +
          static_cast<std::size_t>(u);
  c.s01 = c.s00 + side;
  const std::size_t last = c.s01 + 1;
  const bool mountain = !g.mountain_heights.empty() && last < g.mountain_heights.size();
  return abyss_adjusted(g, heightfield_detail::blended_height(g, c, mountain));
}

}  // namespace map3d
