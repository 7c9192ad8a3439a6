// The sun's shadow map: the process-wide generation every build moves on
// (the frame cache keys on it) and the seams through which a test plays a
// driver that refuses sizes or gives no depth buffer. The build itself is
// scene_t::build_shadow_map.
#pragma once

#include <cstdint>
#include <functional>

namespace sf {
class RenderTexture;
}

namespace map3d {

// The value of the last build's generation, 0 before the first.
std::uint64_t shadow_map_generation();

// The side of a new shadow target at a shadow setting and a largest texture
// size: 2048 below setting 2, else 4096, never above the largest size.
std::uint32_t shadow_map_side(int setting, std::uint32_t max_texture_size);

// How shadow targets are made. Empty members take the real ones: the
// driver's largest texture size, a colour target with a 24-bit depth buffer.
struct shadow_target_maker {
  std::function<std::uint32_t()> max_texture_size;
  std::function<bool(sf::RenderTexture& target, std::uint32_t side)> create;
};
void set_shadow_target_maker_for_tests(const shadow_target_maker& maker);

}  // namespace map3d
