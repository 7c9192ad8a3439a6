// What the world effects (ground fissures, lightning, the fire ring, burning
// windows) share: their clock, the colour and curve helpers, the small
// process-wide state the world effect pass leaves behind, and the batch the
// 3D world queue takes from them. Main thread only, nothing locked.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "client/map3d/map3d.h"

namespace sf {
struct BlendMode;
}  // namespace sf

namespace qm::shared::effects {

// Whole milliseconds since this clock's first call, which answers 0. Its
// epoch is the effects' own, not that of qm::shared::get_time_ms; callers
// keep it in 32 bits and take differences modulo 2^32.
std::int64_t get_time_ms();

struct WorldFxState {
  // Above 0 the burning windows of 3D buildings are on.
  std::int32_t burning_level = 0;
  // World pixel of the view's top-left corner, copied at the start of each
  // world effect pass; flat effects draw at world position minus this.
  float view_origin_x = 0.0f;
  float view_origin_y = 0.0f;
  // The last world effect pass drew in the 3D world.
  bool effects_in_3d = false;
  // get_time_ms of the last map object seen burning.
  std::uint32_t fire_activity_ms = 0;
};

WorldFxState& world_fx_state();

// Stamps the fire activity with the effect clock.
void note_fire_activity();
// While true, the flat fire sprites and overlays leave the place to the 3D
// effects.
bool world_effects_in_3d();

// Colour and alpha: source alpha times source plus destination.
const sf::BlendMode& additive_blend();

// What the effects hand the 3D world queue, and its 24-byte vertex. The key
// (kind) tells the renderer how to draw: 0 cut the depth to the far plane,
// 1 opaque, 2 alpha decal, 3 multiplying decal, 4 additive, 5 and 6 the
// masked 0 and 1, 7 alpha decal of the second pass.
using WorldBatch = map3d::WorldBatch;
using WorldVertex = map3d::world_vertex;

// The serial a rebuilt batch takes (never 0; 0 means not cached). One
// counter for every effect, so the renderer can tell unchanged batches apart.
std::uint64_t next_batch_serial();

struct Color4 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Color4&) const = default;
};

// r, g, b clamped to 0..255, alpha (0..1) scaled to 0..255 and clamped, each
// rounded half up. NaN counts as 0. Inline: the 3D meshes take one per vertex.
inline std::uint8_t color_channel(float v) {
#if defined(__SSE2__)
  // Without a branch: the processor's max gives its second operand, 0, for
  // a NaN, and 0 for anything not above 0.
  const __m128 clamped = _mm_min_ss(_mm_max_ss(_mm_set_ss(v), _mm_setzero_ps()), _mm_set_ss(255.0f));
  return static_cast<std::uint8_t>(_mm_cvtss_f32(clamped) + 0.5f);
#else
  if (!(v > 0.0f)) return 0;  // NaN too
  return static_cast<std::uint8_t>(std::min(v, 255.0f) + 0.5f);
#endif
}
inline Color4 make_color(float red, float green, float blue, float alpha) {
  return {color_channel(red), color_channel(green), color_channel(blue), color_channel(alpha * 255.0f)};
}

inline WorldVertex world_vertex(float x, float y, float z, float u, float v, const Color4& c) {
  WorldVertex out;
  out.x = x;
  out.y = y;
  out.z = z;
  out.u = u;
  out.v = v;
  out.r = c.r;
  out.g = c.g;
  out.b = c.b;
  out.a = c.a;
  return out;
}

struct CurveKey {
  float x = 0.0f;
  float value = 0.0f;
  float tangent_in = 0.0f;
  float tangent_out = 0.0f;
};

// Cubic Hermite spline through keys sorted by strictly increasing x; held at
// the first and last values outside them. 0 for an empty table.
float interpolate_curve(const CurveKey* keys, std::size_t count, float x);

}  // namespace qm::shared::effects
