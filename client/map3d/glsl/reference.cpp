// CPU twins of the library pieces' encode, depth unpacking and tile layer
// choice.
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
