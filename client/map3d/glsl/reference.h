// The library pieces' arithmetic on the CPU: the values a pixel of a program
// should come out with, so tests of the GLSL compare against one source.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace map3d::glsl {

// Linear colour channel to its sRGB byte (clamped to [0, 1] first).
std::uint8_t encode(float linear);

// The depth packed into a colour texel (bytes as the texture holds them).
double unpack_depth(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

// The bytes the depth writer leaves for a fragment depth in [0, 1].
std::array<std::uint8_t, 4> pack_depth(float depth);

// Opacity of open water whose normal makes cos_t with the view direction.
float water_alpha(float cos_t);

// Colour of blown sand at a world point (map pixels) over a texel of
// luminance `lum`, for the storm's linear colour and grain.
std::array<float, 3> sand_colour(float wx, float wy, float wz, float lum, const std::array<float, 3>& s_col,
                                 float s_grain);

// What the tile ground shows in one cell.
struct ground_choice {
  enum class kind { layer, magenta, hole };
  kind what = kind::layer;
  int array = 0;  // 0 to 3: t0 to t3
  int layer = 0;  // within that array
  int outside_index = -1;  // the pattern slot k outside the map, else -1
  bool operator==(const ground_choice& o) const {
    return what == o.what && array == o.array && layer == o.layer && outside_index == o.outside_index;
  }
};

// A layer number spread over four arrays of `layers` each; magenta beyond.
ground_choice layer_in_arrays(int layer, int layers);

// Slot of the 6 x 4 outside pattern for a cell outside the map.
int outside_pattern_index(int cx, int cy);

struct tile_ground_inputs {
  int map_w = 0;
  int map_h = 0;
  int layers = 0;
  std::array<float, 24> outside{};
  bool outside_hole = false;
  bool has_wmask = false;
  // Red channel of the water mask at a map-relative position in [0, 1].
  std::function<float(float u, float v)> wmask_red;
  // Layer number of the tile-index texel of a cell inside the map.
  std::function<int(int cx, int cy)> layer_at;
};

// The choice at a world point (map pixels), as the tile ground makes it.
ground_choice ground_tile_choice(const tile_ground_inputs& in, float wx, float wy);

// The lava program's colour before fog, step by step. Colours are the
// channel values the program computes with (0 to 1).
struct lava_rgb {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
};

// The tile art the lava takes its brightness from: the ground colour
// (linear, as the tile texture holds it) encoded, fading to a bare dark red
// as the tile's alpha falls below 110/255.
lava_rgb lava_art(const lava_rgb& ground, float ground_alpha);

// How much the lava crusts over next to a rock platform (the green of the
// platform mask).
float lava_cool(float platform_green);

// The lava colour at a world point (map pixels) at `time` seconds.
lava_rgb lava_colour(float wx, float wy, float time, const lava_rgb& art, float cool);

}  // namespace map3d::glsl
