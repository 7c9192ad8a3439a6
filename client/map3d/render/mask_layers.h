// The abyss haze's fixed layer table and the seam its tests watch the draws
// through. The pass itself is `draw_mask_layers` (later_passes.h).
#pragma once

#include <array>
#include <functional>

namespace map3d {

struct mask_layer_row {
  float depth_m = 0.0f;  // below the ground
  float sc = 0.0f;  // noise cells a metre
  std::array<float, 2> alpha{};  // opacity at no and at full density
  std::array<float, 2> lohi{};  // the density ramp over the noise
  std::array<float, 3> c0{};  // linear colours at no and at full density
  std::array<float, 3> c1{};
};

inline constexpr int kMaskLayers = 7;

// Shallowest first; the pass draws them the other way round.
const std::array<mask_layer_row, kMaskLayers>& mask_layer_table();

// Called right before each layer's plane is drawn, with the layer number and
// the plane's height (map pixels); the program is bound then. Tests only;
// an empty function removes it.
using mask_layer_hook = std::function<void(int layer, float z)>;
void set_mask_layer_hook_for_tests(mask_layer_hook hook);

}  // namespace map3d
