// The floor's texture layers: cut from the atlas, each with a mip chain
// averaged in linear light, and the cell map saying which layer a cell uses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace map3d {

struct scene_t;

inline constexpr int kFloorLayerSide = 32;
// The GPU holds at most four arrays of 2048 layers: more can never be drawn,
// and a file's count must not size the level arrays beyond that.
inline constexpr std::int32_t kMaxFloorLayers = 4 * 2048;

// sRGB code to linear light.
const std::array<float, 256>& srgb_to_linear();
// Midpoints between neighbouring codes in linear light: the number of
// entries not above a linear value is its nearest code.
const std::array<float, 255>& linear_to_srgb_thresholds();
std::uint8_t linear_to_srgb(float linear);

// Levels 1..5 of layers [first, end) from level 0; the level arrays must
// already have their sizes.
void build_layer_mips(scene_t& scene, std::size_t first, std::size_t end);

}  // namespace map3d
