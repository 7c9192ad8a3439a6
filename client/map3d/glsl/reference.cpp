// CPU twins of the library pieces' encode, depth unpacking and tile layer
// choice, and of the depth packing, water opacity and sand colour of the
// program bodies.
#include "client/map3d/glsl/reference.h"

#include <algorithm>
#include <cmath>

namespace map3d::glsl {

std::uint8_t encode(float linear) {
  const double c = std::clamp(static_cast<double>(linear), 0.0, 1.0);
  const double s = c < 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
  return static_cast<std::uint8_t>(std::lround(std::clamp(s, 0.0, 1.0) * 255.0));
}

double unpack_depth(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  const double k = 255.0 / 256.0;
  return k * (r / 255.0 / 16777216.0 + g / 255.0 / 65536.0 + b / 255.0 / 256.0 + a / 255.0);
}

std::array<std::uint8_t, 4> pack_depth(float depth) {
  // In float, as the writer computes it.
  auto fract = [](float x) { return x - std::floor(x); };
  std::array<float, 4> r = {fract(depth * 16777216.0f), fract(depth * 65536.0f), fract(depth * 256.0f), depth};
  for (int i = 3; i > 0; --i) r[static_cast<std::size_t>(i)] -= r[static_cast<std::size_t>(i - 1)] / 256.0f;
  std::array<std::uint8_t, 4> bytes{};
  for (std::size_t i = 0; i < 4; ++i) {
    const float unit = std::clamp(r[i] * 256.0f / 255.0f, 0.0f, 1.0f);
    bytes[i] = static_cast<std::uint8_t>(std::lround(unit * 255.0f));
  }
  return bytes;
}

namespace {

float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

float mix(float a, float b, float t) { return a + (b - a) * t; }

float fract(float x) { return x - std::floor(x); }

float sand_hash(float px, float py) {
  px = fract(px * 123.34f);
  py = fract(py * 456.21f);
  const float d = px * (px + 45.32f) + py * (py + 45.32f);
  px += d;
  py += d;
  return fract(px * py);
}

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

float water_alpha(float cos_t) {
  const float c = std::clamp(cos_t, 0.0f, 1.0f);
  const float f = 0.03f + 0.97f * std::pow(1.0f - c, 5.0f);
  const float reflect = std::clamp(1.15f * f + 0.1f, 0.0f, 0.95f);
  return std::max(mix(0.5f, 0.97f, smoothstep(0.0f, 0.85f, 1.0f - c)), reflect);
}

std::array<float, 3> sand_colour(float wx, float wy, float wz, float lum, const std::array<float, 3>& s_col,
                                 float s_grain) {
  const float gx = wx + 0.71f * wz;
  const float gy = wy + 1.13f * wz;
  const float g = 0.6f * sand_noise(0.85f * gx, 0.85f * gy) + 0.4f * sand_noise(2.3f * gx + 9.1f, 2.3f * gy + 9.1f);
  const float relief = mix(1.0f, 0.72f + 0.56f * std::clamp(1.8f * lum, 0.0f, 1.0f), 0.55f);
  const float k = relief * (1.0f - 0.3f * s_grain + 0.6f * s_grain * g) * (0.9f + 0.1f * sand_noise(gx / 7.0f, gy / 7.0f));
  return {s_col[0] * k, s_col[1] * k, s_col[2] * k};
}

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
  choice.what = ground_choice::kind::magenta;
  return choice;
}

namespace {

// GLSL's mod: the result takes the divisor's sign.
int glsl_mod(int x, int y) { return x - y * static_cast<int>(std::floor(static_cast<double>(x) / y)); }

}  // namespace

int outside_pattern_index(int cx, int cy) { return glsl_mod(cy, 4) * 6 + glsl_mod(cx, 6); }

ground_choice ground_tile_choice(const tile_ground_inputs& in, float wx, float wy) {
  const double qx = (wx + 16.0) / 32.0;
  const double qy = (wy + 16.0) / 32.0;
  const int cx = static_cast<int>(std::floor(qx));
  const int cy = static_cast<int>(std::floor(qy));
  ground_choice hole;
  hole.what = ground_choice::kind::hole;
  if (cx < 0 || cy < 0 || cx > in.map_w - 1 || cy > in.map_h - 1) {
    if (in.has_wmask && in.wmask_red) {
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

}  // namespace map3d::glsl
