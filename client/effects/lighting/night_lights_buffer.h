// The half-resolution picture of the world light list the night composite
// samples: rebuilt only when the list changed since the last frame, clearing
// only the boxes the old lights covered.
#pragma once

#include <cstdint>
#include <vector>

#include "client/effects/lighting/world_lights.h"

class NightLightsBuffer {
 public:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 300;

  NightLightsBuffer() : pixels_(static_cast<std::size_t>(kWidth) * kHeight * 4, 0) {}

  // True when the picture changed and must be uploaded again.
  bool update(const std::vector<WorldLight>& lights);
  const std::uint8_t* pixels() const { return pixels_.data(); }
  const std::vector<WorldLight>& last_lights() const { return last_; }

 private:
  std::vector<std::uint8_t> pixels_;
  std::vector<WorldLight> last_;
};

// Field by field: the integers exactly, softness and vertical scale as floats.
bool same_lights(const std::vector<WorldLight>& a, const std::vector<WorldLight>& b);
