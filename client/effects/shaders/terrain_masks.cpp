// What the four mask builders share: the input check and the byte rounding.
#include "client/effects/shaders/terrain_masks.h"

#include <algorithm>
#include <cmath>

namespace qm::client {

std::size_t mask_pixel_count(Pixels rgba, int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaskMaxSide || height > kMaskMaxSide) return 0;
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (rgba.size() / 4 < count) return 0;
  return count;
}

std::uint8_t mask_byte(float value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace qm::client
