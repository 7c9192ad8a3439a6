// CPU twins of the library pieces' encode, depth unpacking and tile layer
// choice, and of the program bodies' depth packing, water opacity, sand
// colour and lava colour.
#include "client/map3d/glsl/reference.h"

#include <algorithm>
#include <cmath>

namespace map3d::glsl {

std::uint8_t encode(float linear) {
  const double c = std::clamp(static_cast<double>(linear), 0.0, 1.0);
  const double s = c < 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
  return static_cast<std::uint8_t>(std::lround(std::clamp(s, 0.0, 1.0) * 255.0));
}

// The inverse of pack_depth: a holds the coarsest 1/256 steps and r the finest. The factor k
// cancels the writer's 256/255, so each byte counts as byte/256 of its step: a = 128 with the rest
// 0 gives 0.5.
double unpack_depth(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  const double k = 255.0 / 256.0;
  return k * (r / 255.0 / 16777216.0 + g / 255.0 / 65536.0 + b / 255.0 / 256.0 + a / 255.0);
}

std::array<std::uint8_t, 4> pack_depth(float depth) {
  // In float, as the writer computes it.
  auto fract = [](float x) { return x - std::floor(x); };
  std::array<float, 4> r = {fract(depth * 16777216.0f), fract(depth * 65536.0f), fract(depth * 256.0f), depth};
  // Takes out of each channel the part its finer neighbour carries. It must run from 3 down, while
  // r[i - 1] still holds its full fraction. Depth 128.5/256 ends as bytes 0, 0, 128, 128.
  for (int i = 3; i > 0; --i) r[static_cast<std::size_t>(i)] -= r[static_cast<std::size_t>(i - 1)] / 256.0f;
  std::array<std::uint8_t, 4> bytes{};
  for (std::size_t i = 0; i < 4; ++i) {
    // The clamp matters at depth 1: the three fractions are 0 and the last channel would reach
    // 256/255. It is stored as 255, which unpacks to 255/256 rather than 1.
    const float unit = std::clamp(r[i] * 256.0f / 255.0f, 0.0f, 1.0f);
    bytes[i] = static_cast<std::uint8_t>(std::lround(unit * 255.0f));
  }
  return bytes;
}

namespace {

float smoothstep(float e0, float e1, float x) {
  // The edges must differ, since their distance is the divisor.
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

float mix(float a, float b, float t) { return a + (b - a) * t; }

// Counts from the floor, so -0.25 gives 0.75 and patterns carry on across negative coordinates.
float fract(float x) { return x - std::floor(x); }

float sand_hash(float px, float py) {
  px = fract(px * 123.34f);
  py = fract(py * 456.21f);
  // d is taken from both coordinates before either changes, so the result depends on the pair.
  const float d = px * (px + 45.32f) + py * (py + 45.32f);
  px += d;
  py += d;
  return fract(px * py);
}

// Blends the hashes of the four surrounding lattice points. Neighbouring cells share corners, and
// the smoothed weights flatten out at the borders, so no seam shows.
float sand_noise(float px, float py) {
  const float ix = std::floor(px);
  const float iy = std::floor(py);
  float fx = px - ix;
  float fy = py - iy;
  fx = fx * fx * (3.0f - 2.0f * fx);
  fy = fy * fy * (3.0f - 2.0f * fy);
  const float a = sand_hash(ix, iy);
  const float b = sand_hash(ix + 1.0f, iy);
  const float c = sand_hash(ix, iy + 1.0f);
  const float d = sand_hash(ix + 1.0f, iy + 1.0f);
  return mix(mix(a, b, fx), mix(c, d, fx), fy);
}

}  // namespace

// The larger of a view-angle ramp and a reflection term wins. Looking straight down (cos_t 1)
// gives 0.5 against 0.1345, so 0.5; at grazing angle (cos_t 0) it is 0.97 against 0.95.
float water_alpha(float cos_t) {
  const float c = std::clamp(cos_t, 0.0f, 1.0f);
  const float f = 0.03f + 0.97f * std::pow(1.0f - c, 5.0f);
  const float reflect = std::clamp(1.15f * f + 0.1f, 0.0f, 0.95f);
  return std::max(mix(0.5f, 0.97f, smoothstep(0.0f, 0.85f, 1.0f - c)), reflect);
}

std::array<float, 3> sand_colour(float wx, float wy, float wz, float lum, const std::array<float, 3>& s_col,
                                 float s_grain) {
  // Height shifts the sample position, so the grain also varies up a vertical face, where wx and
  // wy stand still.
  const float gx = wx + 0.71f * wz;
  const float gy = wy + 1.13f * wz;
  const float g = 0.6f * sand_noise(0.85f * gx, 0.85f * gy) + 0.4f * sand_noise(2.3f * gx + 9.1f, 2.3f * gy + 9.1f);
  // Brightness saturates at lum 1/1.8, and relief stays between about 0.85 and 1.15.
  const float relief = mix(1.0f, 0.72f + 0.56f * std::clamp(1.8f * lum, 0.0f, 1.0f), 0.55f);
  // With s_grain 0 the middle factor is 1; with s_grain 1 it runs from 0.7 to 1.3 as g goes from 0
  // to 1.
  const float k = relief * (1.0f - 0.3f * s_grain + 0.6f * s_grain * g) * (0.9f + 0.1f * sand_noise(gx / 7.0f, gy / 7.0f));
  return {s_col[0] * k, s_col[1] * k, s_col[2] * k};
}

// With 100 layers an array, layer 250 drops to 150, then 50, and lands in array 2 as layer 50.
ground_choice layer_in_arrays(int layer, int layers) {
  ground_choice choice;
  for (int array = 0; array < 4; ++array) {
    if (layer < layers) {
      choice.array = array;
      choice.layer = layer;
      return choice;
    }
    layer -= layers;
  }
  // array and layer keep their defaults, so choices for different layers past the end compare
  // equal.
  choice.what = ground_choice::kind::magenta;
  return choice;
}

namespace {

// GLSL's mod: the result takes the divisor's sign.
int glsl_mod(int x, int y) { return x - y * static_cast<int>(std::floor(static_cast<double>(x) / y)); }

}  // namespace

// Stays within 0 to 23 for negative cells too: (-1, -1) gives 3 * 6 + 5 = 23, where C++'s % would
// give a negative index.
int outside_pattern_index(int cx, int cy) { return glsl_mod(cy, 4) * 6 + glsl_mod(cx, 6); }

ground_choice ground_tile_choice(const tile_ground_inputs& in, float wx, float wy) {
  // Cells are centred on multiples of 32: wx from -16 up to just below 16 is cell 0.
  const double qx = (wx + 16.0) / 32.0;
  const double qy = (wy + 16.0) / 32.0;
  const int cx = static_cast<int>(std::floor(qx));
  const int cy = static_cast<int>(std::floor(qy));
  ground_choice hole;
  hole.what = ground_choice::kind::hole;
  if (cx < 0 || cy < 0 || cx > in.map_w - 1 || cy > in.map_h - 1) {
    // The mask is asked before the pattern, so water hides it. The function is tested as well as
    // the flag because calling an empty std::function throws.
    if (in.has_wmask && in.wmask_red) {
      // Clamping makes a point outside read the nearest edge of the mask; an empty map reads 0
      // instead of dividing by zero.
      const float u = in.map_w > 0 ? static_cast<float>(std::clamp(qx / in.map_w, 0.0, 1.0)) : 0.0f;
      const float v = in.map_h > 0 ? static_cast<float>(std::clamp(qy / in.map_h, 0.0, 1.0)) : 0.0f;
      if (in.wmask_red(u, v) > 0.5f) return hole;
    }
    if (in.outside_hole) return hole;
    const int k = outside_pattern_index(cx, cy);
    ground_choice choice = layer_in_arrays(static_cast<int>(in.outside[static_cast<std::size_t>(k)]), in.layers);
    choice.outside_index = k;
    return choice;
  }
  return layer_in_arrays(in.layer_at ? in.layer_at(cx, cy) : 0, in.layers);
}

namespace {

// In float, in the program's order, so a pixel and its twin round alike.
float encode_channel(float linear) {
  const float c = std::clamp(linear, 0.0f, 1.0f);
  return c < 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

struct vec2f {
  float x;
  float y;
};

float lava_hash(vec2f p) {
  float x = fract(p.x * 0.1031f);
  float y = fract(p.y * 0.1031f);
  float z = fract(p.x * 0.1031f);
  const float d = x * (y + 33.33f) + y * (z + 33.33f) + z * (x + 33.33f);
  x += d;
  y += d;
  z += d;
  return fract((x + y) * z);
}

float lava_noise(vec2f p) {
  const vec2f i{std::floor(p.x), std::floor(p.y)};
  const vec2f f{p.x - i.x, p.y - i.y};
  const vec2f u{f.x * f.x * (3.0f - 2.0f * f.x), f.y * f.y * (3.0f - 2.0f * f.y)};
  const float a = lava_hash(i);
  const float b = lava_hash({i.x + 1.0f, i.y});
  const float c = lava_hash({i.x, i.y + 1.0f});
  const float d = lava_hash({i.x + 1.0f, i.y + 1.0f});
  return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

// Each octave is turned, scaled and shifted so the lattices do not line up. The amplitudes 0.5 +
// 0.25 + 0.125 + 0.0625 add up to 0.9375, and dividing by that brings the range back to 0 to 1.
float lava_fbm(vec2f p) {
  float total = 0.0f;
  float amplitude = 0.5f;
  for (int i = 0; i < 4; ++i) {
    total += amplitude * lava_noise(p);
    // Columns (0.8, -0.6) and (0.6, 0.8).
    const vec2f turned{0.8f * p.x + 0.6f * p.y, -0.6f * p.x + 0.8f * p.y};
    p = {turned.x * 2.02f + 13.7f, turned.y * 2.02f + 7.1f};
    amplitude *= 0.5f;
  }
  return total / 0.9375f;
}

constexpr float kLavaSpeed = 14.0f;
constexpr float kLavaScale = 95.0f;
constexpr float kLavaWarp = 1.60f;
constexpr float kLavaArt = 0.35f;
constexpr float kLavaVeins = 0.20f;
constexpr float kLavaCrust = 0.18f;
constexpr float kLavaHeat = 1.00f;
constexpr float kLavaPulse = 0.40f;
// Unit length, so kLavaSpeed alone sets the drift in map pixels a second.
constexpr vec2f kLavaFlow{-0.939693f, -0.342020f};
// Already in encoded values, as lava_art blends it with encoded ground.
constexpr lava_rgb kBareArt{0.55f, 0.12f, 0.04f};

lava_rgb lava_ramp(float h) {
  static const std::array<lava_rgb, 5> kStops = {{{58.0f / 255.0f, 0.0f, 0.0f},
                                                  {101.0f / 255.0f, 6.0f / 255.0f, 2.0f / 255.0f},
                                                  {150.0f / 255.0f, 33.0f / 255.0f, 9.0f / 255.0f},
                                                  {221.0f / 255.0f, 66.0f / 255.0f, 11.0f / 255.0f},
                                                  {1.0f, 196.0f / 255.0f, 65.0f / 255.0f}}};
  const float t = std::clamp(h, 0.0f, 1.0f) * 4.0f;
  // The cap keeps k + 1 inside the table: h = 1 gives t = 4, k = 3, f = 1, exactly the last stop.
  const int k = std::min(static_cast<int>(t), 3);
  const float f = t - static_cast<float>(k);
  const lava_rgb& a = kStops[static_cast<std::size_t>(k)];
  const lava_rgb& b = kStops[static_cast<std::size_t>(k + 1)];
  return {mix(a.r, b.r, f), mix(a.g, b.g, f), mix(a.b, b.b, f)};
}

}  // namespace

lava_rgb lava_art(const lava_rgb& ground, float ground_alpha) {
  // The ramp already reaches 1 at 110/255, so the switch at 0.5 causes no jump; alpha 55/255 gives
  // an even blend.
  const float m = ground_alpha > 0.5f ? 1.0f : std::clamp(ground_alpha * 255.0f / 110.0f, 0.0f, 1.0f);
  return {mix(kBareArt.r, encode_channel(ground.r), m), mix(kBareArt.g, encode_channel(ground.g), m),
          mix(kBareArt.b, encode_channel(ground.b), m)};
}

float lava_cool(float platform_green) { return smoothstep(0.0f, 0.5f, platform_green); }

lava_rgb lava_colour(float wx, float wy, float time, const lava_rgb& art, float cool) {
  const vec2f p{wx / kLavaScale, wy / kLavaScale};
  const float drift = kLavaSpeed * time / kLavaScale;
  const vec2f fl{kLavaFlow.x * drift, kLavaFlow.y * drift};
  // Two noise fields drifting in opposite directions bend the lookups below, so the pattern churns
  // instead of merely sliding.
  const vec2f q{lava_fbm({p.x + 0.5f * fl.x, p.y + 0.5f * fl.y}),
                lava_fbm({p.x + 5.2f - 0.35f * fl.x, p.y + 1.3f - 0.35f * fl.y})};
  const float n =
      std::clamp((lava_fbm({p.x + kLavaWarp * q.x - fl.x, p.y + kLavaWarp * q.y - fl.y}) - 0.28f) / 0.46f, 0.0f, 1.0f);
  // Peaks at 1 where the noise crosses 0.5, which traces thin lines.
  const float ridge = 1.0f - std::fabs(2.0f * lava_fbm({1.8f * p.x + kLavaWarp * 1.4f * q.x - 1.6f * fl.x,
                                                        1.8f * p.y + kLavaWarp * 1.4f * q.y - 1.6f * fl.y}) -
                                       1.0f);
  const float a = std::clamp((art.r - 0.08f) / 0.32f, 0.0f, 1.0f);
  const float r2 = ridge * ridge;
  const float r4 = r2 * r2;
  // The eighth power narrows the veins: a ridge of 0.9 adds only about 0.086.
  float h = mix(n, a, kLavaArt) + r4 * r4 * kLavaVeins;
  // Swings by at most 0.06, with n in the phase so that places pulse at different times.
  h += kLavaPulse * 0.15f * std::sin(1.6f * time + 8.0f * n);
  // Cooling comes before the crust threshold, so heat pushed to 0.18 or less falls to the darkest
  // stop.
  h -= 0.62f * cool;
  h = smoothstep(kLavaCrust, 1.0f, h);
  const lava_rgb c = lava_ramp(std::clamp(h, 0.0f, 1.0f));
  return {c.r * kLavaHeat, c.g * kLavaHeat, c.b * kLavaHeat};
}

}  // namespace map3d::glsl
